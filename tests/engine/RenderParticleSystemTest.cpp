// The particle emitter's simulation on game time: bursts, steady emission, lifetimes, the cap, and
// a one-shot system finishing; start values set after creation apply to what it emits.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RenderParticleSystemTest : public testsupport::EngineFixture {};

TEST_F(RenderParticleSystemTest, BurstRateLifetimeAndCap) {
    GameObject* go = GameObject::Create("puff");
    go->transform()->SetPosition({10, 0, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 20}, {0.45f, 5}};
    ps->startLifetime = 0.3f;
    ps->startSpeed = 0;
    ps->startColor = Color::red();
    ps->startSize = 2;
    ps->simulationSpace = ParticleSimulationSpace::World;

    Step(1, 0.1f);  // the first frame (no time passes): Start plays it and the burst at 0 goes out
    EXPECT_TRUE(ps->isPlaying());
    ASSERT_EQ(ps->particleCount(), 20);
    EXPECT_EQ(ps->particles()[0].color, Color::red());
    EXPECT_FLOAT_EQ(ps->particles()[0].size, 2);
    EXPECT_NEAR(ps->particles()[0].position.x, 10, 1.0f + 1e-4f) << "within the shape radius of the object";

    Step(3, 0.1f);  // t = 0.3: the first burst has lived its 0.3 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_NEAR(ps->time(), 0.3f, 1e-4f);
    Step(2, 0.1f);  // t = 0.5: the second burst
    EXPECT_EQ(ps->particleCount(), 5);
    Step(10, 0.1f);  // past the duration, not looping: it stops once the last one is gone
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // Steady emission, capped.
    ps->bursts.clear();
    ps->loop = true;
    ps->rateOverTime = 100;
    ps->startLifetime = 10;
    ps->maxParticles = 30;
    ps->Play();
    Step(1, 0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    Step(5, 0.1f);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->maxParticles = 1 << 30;
    ps->Emit(1 << 30);
    EXPECT_LE(ps->particleCount(), ParticleSystem::kMaxParticles) << "huge requests are capped";
}

}  // namespace
