// Ten character motors stepping in the classic yard map (walls, a ramp, a platform, a pillar,
// crates, breakables), next to the bare capsule sweeps every motor makes at least once a step: one
// down the ground probe and one along its move. Reported as fixed steps of all ten per second.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchLoopback.h"
#include "engine/io/Debug.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace {

using namespace engine;

constexpr int kMotors = 10;
constexpr float kStep = 0.02f;

// Walks at 5 m/s, turning slowly, and falls when off stable ground.
struct Walker : public CharacterController {
    // Filled in by the benchmark after both components exist; UpdateVelocity dereferences it
    // unchecked, so it must be set before the first simulated step.
    Ref<CharacterMotor> motor;
    float heading = 0;
    void UpdateVelocity(Vector3& v, float dt) override {
        // Heading is in degrees: a 0.02 s step adds 0.8, so a full turn takes 450 steps and, on
        // open flat ground at 5 m/s, traces a circle of roughly 7 m radius.
        heading += 40 * dt;
        float a = heading * Mathf::Deg2Rad;
        Vector3 input = Vector3(std::sin(a), 0, std::cos(a)) * 5.0f;
        const CharacterGroundingReport& g = motor->groundingStatus();
        // Off stable ground only the vertical speed carries over, losing 0.6 m/s per 0.02 s step;
        // the horizontal part is replaced by the input each time.
        if (g.isStableOnGround)
            v = motor->GetDirectionTangentToSurface(input, g.groundNormal) * 5.0f;
        else
            v = input + Vector3(0, v.y - 30 * dt, 0);
    }
};

// Spaces the motors 36 degrees apart on a circle of radius 5 centred on x 0, z -2: index 0 gives
// (0, 0.1, 3) and index 5 about (0, 0.1, -7).
Vector3 Start(int i) {
    float a = i * 360.0f / kMotors * Mathf::Deg2Rad;
    return Vector3(std::sin(a) * 5, 0.1f, -2 + std::cos(a) * 5);
}

// Returns null when the scene fails to load or when a ray from height 5 finds nothing within 10
// units below, so callers must check before timing anything.
std::unique_ptr<Engine> YardEngine() {
    EngineOptions options;
    options.headless = true;
    options.noRender = true;
    options.manualClock = true;
    auto eng = std::make_unique<Engine>(options);
    Debug::SetMirrorToStderr(false);
    if (!SceneManager::LoadSceneNow("scenes/map_yard")) return nullptr;
    eng->Frame();
    if (!Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), 10.0f)) return nullptr;
    return eng;
}

void BM_TenMotorsInYard(benchmark::State& state) {
    auto eng = YardEngine();
    if (!eng) {
        state.SkipWithError("the yard map did not load with its level collision");
        return;
    }
    std::vector<CharacterMotor*> motors;
    for (int i = 0; i < kMotors; ++i) {
        GameObject* go = GameObject::Create("walker");
        go->transform()->SetPosition(Start(i));
        auto* m = go->AddComponent<CharacterMotor>();
        auto* w = go->AddComponent<Walker>();
        w->motor = m;
        // Same angle as in Start, so each walker first heads straight out from the circle's
        // centre.
        w->heading = i * 36.0f;
        m->characterController = w;
        motors.push_back(m);
    }
    Physics::SyncTransforms();
    // Positions and headings carry over between iterations, so later steps are timed wherever the
    // walkers have got to.
    for (auto _ : state) CharacterMotor::SimulateAll(kStep);
    int grounded = 0;
    for (CharacterMotor* m : motors) grounded += m->groundingStatus().isStableOnGround ? 1 : 0;
    state.counters["grounded"] = grounded;
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    eng.reset();
}
BENCHMARK(BM_TenMotorsInYard)->Unit(benchmark::kMicrosecond);

void BM_BareCapsuleSweepsInYard(benchmark::State& state) {
    auto eng = YardEngine();
    if (!eng) {
        state.SkipWithError("the yard map did not load with its level collision");
        return;
    }
    std::array<RaycastHit, 16> hits;
    int found = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMotors; ++i) {
            Vector3 p = Start(i);
            // With radius 0.5 these sphere centres make a capsule 2 units tall whose lowest point
            // is p.
            Vector3 p0 = p + Vector3(0, 0.5f, 0), p1 = p + Vector3(0, 1.5f, 0);
            float a = i * 36.0f * Mathf::Deg2Rad;
            found += Physics::CapsuleCastNonAlloc(p0, p1, 0.5f, Vector3::down(), hits, 0.51f,
                                                  Physics::kAllLayers, QueryTriggerInteraction::Ignore);
            // The reach is one step's travel at 5 m/s plus a margin: 5 * 0.02 + 0.01 = 0.11.
            found += Physics::CapsuleCastNonAlloc(p0, p1, 0.5f, Vector3(std::sin(a), 0, std::cos(a)), hits,
                                                  5 * kStep + 0.01f, Physics::kAllLayers,
                                                  QueryTriggerInteraction::Ignore);
        }
    }
    // Using the hit total keeps the sweeps' results observable to the optimiser.
    benchmark::DoNotOptimize(found);
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    eng.reset();
}
BENCHMARK(BM_BareCapsuleSweepsInYard)->Unit(benchmark::kMicrosecond);

}  // namespace
