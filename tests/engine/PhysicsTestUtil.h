// Small builders for the physics tests: objects with colliders, and flat grid meshes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace physicstest {

using namespace engine;

inline GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                           int layer = 0, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
}

// An n x n grid of unit quads on y = 0 from (0, 0, 0) to (n, 0, n), facing up; quad (x, z) is made
// of triangles 2 * (z * n + x) and the one after. With `split`, the quads with x >= n / 2 go into
// sub-mesh 1.
inline std::shared_ptr<Mesh> MakeGrid(int n, bool split = false) {
    auto mesh = Mesh::Create();
    std::vector<Vector3> v;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) v.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
    mesh->SetVertices(std::move(v));
    std::vector<int> left, right;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            int a = z * (n + 1) + x, b = a + 1, d = a + n + 1, c = d + 1;
            auto& list = split && x >= n / 2 ? right : left;
            list.insert(list.end(), {a, d, b, b, d, c});
        }
    mesh->SetTriangles(left, 0);
    if (split) mesh->SetTriangles(right, 1);
    return mesh;
}

// An engine on a manual clock that can run an exact number of fixed steps: frames of a tenth of
// a step each, until the fixed clock has moved on (the float clock may not line whole steps up
// with whole frames).
class PhysicsFixture : public testsupport::EngineFixture {
protected:
    void FixedStep(int n = 1) {
        for (int i = 0; i < n; ++i) {
            float at = Time::fixedTime();
            for (int guard = 0; Time::fixedTime() == at && guard < 100; ++guard)
                Step(1, Time::fixedDeltaTime() * 0.1f);
        }
    }
};

// Counts the physics callbacks its object receives.
struct Recorder : public Component {
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    std::vector<Ref<Collider>> triggerOthers;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider* other) override {
        ++triggerEnter;
        triggerOthers.emplace_back(other);
    }
    void OnTriggerStay(Collider*) override { ++triggerStay; }
    void OnTriggerExit(Collider*) override { ++triggerExit; }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
};

}  // namespace physicstest
