#include "world/MapAutoload.h"

MapAutoload* MapAutoload::m_Instance = nullptr;

static engine::ComponentType<MapAutoload> kMapAutoloadType("MapAutoload");

void MapAutoload::Awake() {
    m_Instance = this;
}

void MapAutoload::OnDestroy() {
    if (m_Instance == this) m_Instance = nullptr;
}

void MapAutoload::SetAtlasPreview(std::shared_ptr<engine::Texture> texture) {
    if (!m_Instance) return;
    m_Instance->m_AtlasTexture = std::move(texture);
}
