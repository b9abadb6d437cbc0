// Small scenes for the navigation tests: a floor with boxes on it, built into a mesh by a surface.
#pragma once

#include <cmath>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/engine/PhysicsTestUtil.h"

namespace navtest {

using namespace engine;

// A 20 x 20 floor with its top at y = 0, centred on the origin.
inline GameObject* MakeFloor(Vector3 center = Vector3::zero(), Vector3 size = Vector3(20, 1, 20),
                             int layer = 0) {
    return physicstest::MakeBox("floor", center - Vector3(0, size.y * 0.5f, 0), size, layer);
}

// A box standing on y = 0 with its footprint centred on (x, z).
inline GameObject* MakeBlock(float x, float z, Vector3 size, int layer = 0) {
    return physicstest::MakeBox("block", Vector3(x, size.y * 0.5f, z), size, layer);
}

inline NavMeshSurface* Build(int layerMask = -1) {
    GameObject* go = GameObject::Create("surface");
    auto* s = go->AddComponent<NavMeshSurface>();
    s->layerMask = layerMask;
    s->BuildNavMesh();
    return s;
}

inline float PathLength(const NavMeshPath& p) {
    float d = 0;
    for (size_t i = 1; i < p.corners.size(); ++i) d += Vector3::Distance(p.corners[i - 1], p.corners[i]);
    return d;
}

inline float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace navtest
