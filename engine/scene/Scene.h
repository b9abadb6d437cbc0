// A loaded scene: its name and path, and its root objects in order. The World holds the active
// scene and the scene of objects kept across loads.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/SlotList.h"

namespace engine {

class GameObject;

class Scene {
public:
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool isLoaded = false;

    const std::vector<GameObject*>& GetRootGameObjects() const { return m_roots.items(); }
    int rootCount() const { return static_cast<int>(m_roots.size()); }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    struct RootSlot {
        static int& Of(GameObject* go);
    };
    SlotList<GameObject, RootSlot> m_roots;
};

}  // namespace engine
