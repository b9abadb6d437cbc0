// A navigation surface on a scene object: builds a navigation mesh on request from the physics
// colliders on its layer mask, for the agent it is given, and offers the mesh to queries and agents
// while it is enabled. A surface that holds a mesh has been built; building again replaces it.
#pragma once

#include <memory>

#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    int layerMask = -1;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.75f;
    float agentSlope = 45.0f;

    // Builds from the colliders now; false (and no mesh) when they hold nothing walkable.
    bool BuildNavMesh();
    void RemoveData();

    const std::shared_ptr<NavMeshData>& navMeshData() const { return m_data; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<NavMeshData> m_data;
};

}  // namespace engine
