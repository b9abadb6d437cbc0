// Navigation harnesses outside a match: NMR builds a navigation mesh of the loaded scene's colliders
// at run time; NavMeshPlayer sends its agent to the point the pointer clicks. Nothing in the client
// creates or calls them.
#pragma once

#include "core/EngineNames.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Camera.h"

class NMR {
public:
    // Makes the object "NMS" with a surface over every physics collider, for agents of radius 0.25
    // and height 1, and builds it now.
    static void BuildNavMesh();
    static void ResetStatic() { csNMS = nullptr; }

    static Ref<engine::NavMeshSurface> csNMS;
};

class NavMeshPlayer : public Component {
public:
    void Awake() override;
    void Update() override;

    Ref<engine::Camera> cam;
    Ref<engine::NavMeshAgent> agent;
};
