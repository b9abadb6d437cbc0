// The navigation facility's registry: the meshes that are added, the agents that are enabled, and
// the once-a-frame step of the agents (after the fixed steps), which the engine installs.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Engine;
class NavMeshAgent;
class NavMeshData;

namespace nav {

// Keeps the meshes that are added and the agents that are enabled, and steps the agents once a
// frame (after the fixed steps).
class NavSystem {
public:
    static void Install(Engine& engine);

    static std::vector<std::shared_ptr<NavMeshData>>& Meshes();
    static void AddAgent(NavMeshAgent* a);
    static void RemoveAgent(NavMeshAgent* a);
    // Agents on a mesh that leaves lose their place on it.
    static void MeshRemoved(NavMeshData* data);
    static void Step(float dt);
};

}  // namespace nav
}  // namespace engine
