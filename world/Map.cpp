#include "world/Map.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "match/Controll.h"

std::string Map::mapname;
Map* Map::cs = nullptr;

std::string Map::mapprefix() {
    return Controll::voxelplayer ? "" : "map_";
}

bool Map::isValidMap(std::string_view scenename) {
    if (scenename.empty() || scenename.find_first_of("/\\") != std::string_view::npos) return false;
    for (const auto& path : engine::SceneManager::BuildList()) {
        auto slash = path.rfind('/');
        std::string_view name =
            slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
        if (name == scenename) return true;
    }
    return false;
}

bool Map::Load(std::string_view name) {
    const std::string scene = mapprefix() + std::string(name);
    if (!isValidMap(scene)) {
        engine::Debug::LogWarningf("map '{}' is no scene of this build; not loaded", name);
        return false;
    }
    mapname = std::string(name);
    return engine::SceneManager::LoadScene(scene);
}

// The breakable objects and gibs come with the map components.
void Map::UpdateEnt(int, int) {}
void Map::GibEnt(int, int) {}
