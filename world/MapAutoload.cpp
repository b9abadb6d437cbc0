/*
 * Turns the scene's map setting into a console command once the scene starts, and keeps the
 * running component reachable for the static preview call.
 */
#include "world/MapAutoload.h"

#include "core/Console.h"
#include "core/EngineSettings.h"
#include "world/Map.h"

MapAutoload* MapAutoload::m_Instance = nullptr;

static engine::ComponentType<MapAutoload> kMapAutoloadType(
    "MapAutoload", {
                       engine::Field("m_MapName", &MapAutoload::m_MapName),
                       engine::Field("m_SkipMapLoading", &MapAutoload::m_SkipMapLoading),
                   });

void MapAutoload::Awake() {
    m_Instance = this;
}

void MapAutoload::Start() {
    if (EngineSettings::Battleroyale) {
        // Overwrites the scene setting itself, so later readers of m_MapName see "null" too.
        if (m_SkipMapLoading) m_MapName = "null";
        // No console word answers this line: battle maps are loaded by their own reader.
        Console::Command("battlemap " + m_MapName);
        return;
    }
    Console::Command("qvmap " + m_MapName);
}

void MapAutoload::OnDestroy() {
    // The test keeps a newer instance in place when an older one is destroyed after it.
    if (m_Instance == this) m_Instance = nullptr;
}

void MapAutoload::OnMapLoaded() {
    Map::ApplyAmbient();
}

void MapAutoload::SetAtlasPreview(std::shared_ptr<engine::Texture> texture) {
    if (!m_Instance) return;
    m_Instance->m_AtlasTexture = std::move(texture);
}
