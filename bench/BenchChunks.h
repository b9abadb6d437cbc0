// Chunk objects as the voxel world makes them: a mesh filter, a mesh renderer and a mesh collider
// sharing the chunk's own surface mesh, on the level layer, kept across scene loads, under the
// world's container when there is one. A field of them stands 20 chunks wide and deep and up to 10
// high, 16 m a chunk.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace benchchunks {

using namespace engine;

constexpr float kEdge = 16.0f;
constexpr int kQuads = 8;  // a chunk's surface is kQuads x kQuads quads
constexpr int kLevelLayer = 9;

// A bumpy surface across one chunk, different for every chunk.
inline std::shared_ptr<Mesh> Surface(int seed) {
    auto mesh = Mesh::Create();
    std::vector<Vector3> v;
    const float step = kEdge / kQuads;
    for (int z = 0; z <= kQuads; ++z)
        for (int x = 0; x <= kQuads; ++x)
            v.emplace_back(x * step, 2.0f + std::sin(static_cast<float>(seed + x * 3 + z * 7)), z * step);
    mesh->SetVertices(std::move(v));
    std::vector<int> t;
    for (int z = 0; z < kQuads; ++z)
        for (int x = 0; x < kQuads; ++x) {
            int a = z * (kQuads + 1) + x, b = a + 1, d = a + kQuads + 1, c = d + 1;
            t.insert(t.end(), {a, d, b, b, d, c});
        }
    mesh->SetTriangles(std::move(t));
    return mesh;
}

inline GameObject* Chunk(int x, int y, int z, Transform* container) {
    GameObject* go =
        GameObject::Create("chunk_" + std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(z));
    auto* mf = go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    auto* mc = go->AddComponent<MeshCollider>();
    Object::DontDestroyOnLoad(go);
    go->layer = kLevelLayer;
    if (container) go->transform()->SetParent(container, false);
    go->transform()->SetLocalPosition(Vector3(x * kEdge, y * kEdge, z * kEdge));
    mf->sharedMesh = Surface(x * 401 + y * 37 + z);
    mc->sharedMesh = mf->sharedMesh;
    return go;
}

// `count` chunks, column by column (at most 20 x 20 columns of 10).
inline std::vector<GameObject*> Field(int count, Transform* container) {
    std::vector<GameObject*> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(Chunk(i / 10 % 20, i % 10, i / 200, container));
    return out;
}

}  // namespace benchchunks
