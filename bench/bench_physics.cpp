// Ray casts: 10,000 rays against a map-sized mesh collider (a 256 x 256 height field of 131,072
// triangles), next to the same rays against one box as the baseline, and among 1,000 small static
// boxes (many colliders, as a map of chunks has). Reported as rays per second.
// Fixed steps: one step with one falling shell above 4,000 static chunk colliders (see
// BenchChunks.h), next to the same step with no chunks; the summary gives their ratio, which stays
// near 1 when the statics cost a step nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/BenchChunks.h"
#include "bench/BenchLoopback.h"
#include "bench/BenchSummary.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

constexpr int kGrid = 256;
constexpr int kRays = 10000;

float Height(int x, int z) {
    return 3.0f * std::sin(x * 0.11f) * std::cos(z * 0.07f) + 0.5f * std::sin(x * z * 0.01f);
}

std::shared_ptr<Mesh> HeightField() {
    auto mesh = Mesh::Create();
    std::vector<Vector3> v;
    v.reserve((kGrid + 1) * (kGrid + 1));
    for (int z = 0; z <= kGrid; ++z)
        for (int x = 0; x <= kGrid; ++x)
            v.emplace_back(static_cast<float>(x), Height(x, z), static_cast<float>(z));
    mesh->SetVertices(std::move(v));
    std::vector<int> t;
    t.reserve(kGrid * kGrid * 6);
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x) {
            int a = z * (kGrid + 1) + x, b = a + 1, d = a + kGrid + 1, c = d + 1;
            t.insert(t.end(), {a, d, b, b, d, c});
        }
    mesh->SetTriangles(std::move(t));
    return mesh;
}

// Shots from 20 units up, aimed down at every angle from steep to grazing, across the whole map.
struct Shot {
    Vector3 origin, direction;
};
const std::vector<Shot>& Shots() {
    static const std::vector<Shot> shots = [] {
        Random r(12345);
        std::vector<Shot> s;
        for (int i = 0; i < kRays; ++i) {
            Vector3 o(r.NextRange(0.0f, static_cast<float>(kGrid)), 20.0f,
                      r.NextRange(0.0f, static_cast<float>(kGrid)));
            Vector3 d(r.NextRange(-1.0f, 1.0f), -r.NextRange(0.05f, 1.0f), r.NextRange(-1.0f, 1.0f));
            s.push_back({o, d.normalized()});
        }
        return s;
    }();
    return shots;
}

void CastAll(benchmark::State& state) {
    int hits = 0;
    for (auto _ : state) {
        for (const Shot& s : Shots()) {
            RaycastHit hit;
            hits += Physics::Raycast(s.origin, s.direction, hit, 500.0f);
            benchmark::DoNotOptimize(hit.distance);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["hit%"] = 100.0 * hits / (static_cast<double>(state.iterations()) * kRays);
}

void BM_RaysAgainstHeightFieldMesh(benchmark::State& state) {
    World::Get().Clear();
    GameObject* go = GameObject::Create("map");
    go->AddComponent<MeshCollider>()->sharedMesh = HeightField();
    Physics::CheckSphere(Vector3::zero(), 0.1f);  // build the collider before timing
    CastAll(state);
    World::Get().Clear();
    Physics::Reset();
}
BENCHMARK(BM_RaysAgainstHeightFieldMesh)->Unit(benchmark::kMillisecond);

void BM_RaysAgainstOneBox(benchmark::State& state) {
    World::Get().Clear();
    GameObject* go = GameObject::Create("floor");
    go->transform()->SetPosition({kGrid * 0.5f, -1.0f, kGrid * 0.5f});
    go->AddComponent<BoxCollider>()->size = {kGrid, 2, kGrid};
    Physics::CheckSphere(Vector3::zero(), 0.1f);
    CastAll(state);
    World::Get().Clear();
    Physics::Reset();
}
BENCHMARK(BM_RaysAgainstOneBox)->Unit(benchmark::kMillisecond);

void BM_RaysAmongThousandBoxes(benchmark::State& state) {
    World::Get().Clear();
    Random r(777);
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("crate");
        go->transform()->SetPosition({r.NextRange(0.0f, static_cast<float>(kGrid)), r.NextRange(0.0f, 4.0f),
                                      r.NextRange(0.0f, static_cast<float>(kGrid))});
        go->AddComponent<BoxCollider>()->size = {2, 2, 2};
    }
    Physics::CheckSphere(Vector3::zero(), 0.1f);
    CastAll(state);
    World::Get().Clear();
    Physics::Reset();
}
BENCHMARK(BM_RaysAmongThousandBoxes)->Unit(benchmark::kMillisecond);

constexpr int kChunks = 4000;
constexpr float kStep = 0.02f;

// Steps a small body falling through open air above the chunk field (when there is one), put back
// at the top every second so that it never lands, sleeps or runs away.
void StepFallingShell(benchmark::State& state, int chunks) {
    World::Get().Clear();
    Physics::Reset();
    benchchunks::Field(chunks, nullptr);
    GameObject* shell = GameObject::Create("shell");
    auto* rb = shell->AddComponent<Rigidbody>();
    shell->AddComponent<BoxCollider>()->size = {0.012f, 0.012f, 0.04f};
    const Vector3 top(160, 200, 160);
    shell->transform()->SetPosition(top);
    physics::PhysicsWorld& world = physics::PhysicsWorld::Get();
    world.Step(kStep);  // every collider built and placed before timing
    float lowest = top.y;
    int n = 0;
    for (auto _ : state) {
        if (++n % 50 == 0) {
            lowest = std::min(lowest, shell->transform()->position().y);
            shell->transform()->SetPosition(top);
            rb->SetVelocity(Vector3::zero());
        }
        world.Step(kStep);
    }
    // A second of falling from rest: about 4.9 m.
    state.counters["fell m"] = top.y - lowest;
    state.counters["statics"] = chunks;
    World::Get().Clear();
    Physics::Reset();
}

void BM_StepShellAboveChunks(benchmark::State& state) {
    StepFallingShell(state, kChunks);
}
BENCHMARK(BM_StepShellAboveChunks)->Unit(benchmark::kMicrosecond)->Repetitions(3);

void BM_StepShellAlone(benchmark::State& state) {
    StepFallingShell(state, 0);
}
BENCHMARK(BM_StepShellAlone)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    benchsummary::Reporter reporter;
    if (!benchsummary::Run(argc, argv, reporter)) return 1;
    const auto* with = reporter.Find("BM_StepShellAboveChunks");
    const auto* none = reporter.Find("BM_StepShellAlone");
    if (with && none && none->seconds > 0)
        std::printf("\nstep with %d static chunks / step with none: %.2f\n", kChunks,
                    with->seconds / none->seconds);
    else
        std::printf("\nstep with %d static chunks / step with none: n/a\n", kChunks);
    return 0;
}
