// Navigation agents stepped by the frame loop: arriving, stopping, warping, teleports while
// disabled or by moving the object, keeping apart from each other, and life without a mesh.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "tests/engine/NavTestUtil.h"

namespace {

using namespace navtest;

class NavMeshAgentTest : public testsupport::EngineFixture {
protected:
    // The floor with a wall across the middle (gaps at both ends), built.
    void SetUp() override {
        EngineFixture::SetUp();
        MakeFloor();
        MakeBlock(0, 0, Vector3(1, 3, 12));
        Build();
    }

    NavMeshAgent* MakeAgent(Vector3 at, const char* name = "agent") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = 5;
        a->acceleration = 100;
        a->angularSpeed = 1000;
        return a;
    }

    static Vector3 Pos(const NavMeshAgent* a) { return a->transform()->position(); }
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationWithinTheStoppingDistance) {
    NavMeshAgent* a = MakeAgent(Vector3(-5, 0, 0));
    a->stoppingDistance = 1.1f;
    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0.5f, 0)));
    EXPECT_NEAR(a->destination().y, 0.0f, 0.2f);  // on the mesh
    EXPECT_TRUE(a->pathPending());
    for (int i = 0; i < 5 && a->pathPending(); ++i) Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 15.0f);  // round the wall, not through it
    StepSeconds(1);
    EXPECT_GT(a->velocity().magnitude(), 4.0f);
    EXPECT_LE(a->velocity().magnitude(), 5.01f);
    // It faces where it goes.
    Vector3 dir = a->velocity();
    dir.y = 0;
    EXPECT_GT(Vector3::Dot(a->transform()->forward(), dir.normalized()), 0.9f);

    StepSeconds(6);
    EXPECT_LE(Flat(Pos(a), Vector3(5, 0, 0)), 1.1f + 0.15f);
    EXPECT_GT(Flat(Pos(a), Vector3(5, 0, 0)), 0.5f);
    EXPECT_LT(a->velocity().magnitude(), 0.05f);
    EXPECT_LE(a->remainingDistance(), 1.1f + 0.15f);
    EXPECT_TRUE(a->hasPath());
}

TEST_F(NavMeshAgentTest, StoppedAgentKeepsItsPathAndHolds) {
    NavMeshAgent* a = MakeAgent(Vector3(-5, 0, -8));
    ASSERT_TRUE(a->SetDestination(Vector3(-5, 0, 8)));
    a->isStopped = true;
    StepSeconds(1);
    EXPECT_LT(Flat(Pos(a), Vector3(-5, 0, -8)), 0.05f);
    EXPECT_TRUE(a->hasPath());
    a->isStopped = false;
    StepSeconds(1);
    EXPECT_GT(Pos(a).z, -4.0f);
    // Speed 0 holds it too (the bots' freeze).
    a->speed = 0;
    StepSeconds(0.2f);
    const Vector3 held = Pos(a);
    StepSeconds(1);
    EXPECT_LT(Flat(Pos(a), held), 0.01f);
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndForgetsThePath) {
    NavMeshAgent* a = MakeAgent(Vector3(-5, 0, 0));
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
    Step();
    ASSERT_TRUE(a->Warp(Vector3(6, 1, 6)));
    EXPECT_LT(Flat(Pos(a), Vector3(6, 0, 6)), 0.01f);
    EXPECT_NEAR(Pos(a).y, 0, 0.2f);
    EXPECT_FALSE(a->hasPath());
    StepSeconds(0.5f);
    EXPECT_LT(Flat(Pos(a), Vector3(6, 0, 6)), 0.01f);

    // Nowhere near the mesh, or while disabled: nothing moves.
    EXPECT_FALSE(a->Warp(Vector3(50, 0, 50)));
    EXPECT_LT(Flat(Pos(a), Vector3(6, 0, 6)), 0.01f);
    a->SetEnabled(false);
    EXPECT_FALSE(a->Warp(Vector3(-6, 0, -6)));
    EXPECT_LT(Flat(Pos(a), Vector3(6, 0, 6)), 0.01f);
}

TEST_F(NavMeshAgentTest, DisabledAgentIsTeleportedByItsObject) {
    NavMeshAgent* a = MakeAgent(Vector3(-5, 0, 0));
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
    StepSeconds(0.5f);
    // Stopped, switched off, placed, switched on: the bots' respawn.
    a->SetVelocity(Vector3::zero());
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->velocity(), Vector3::zero());
    a->transform()->SetPosition(Vector3(7, 0, -7));
    StepSeconds(0.5f);
    EXPECT_EQ(Pos(a), Vector3(7, 0, -7));  // left alone while off
    a->SetEnabled(true);
    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_LT(Flat(Pos(a), Vector3(7, 0, -7)), 0.01f);
    EXPECT_FALSE(a->hasPath());
    ASSERT_TRUE(a->SetDestination(Vector3(7, 0, 7)));
    StepSeconds(5);
    EXPECT_LT(Flat(Pos(a), Vector3(7, 0, 7)), 0.3f);

    // Moving the object of an enabled agent puts the agent there, keeping its destination.
    ASSERT_TRUE(a->SetDestination(Vector3(-7, 0, 7)));
    Step();
    a->transform()->SetPosition(Vector3(-7, 0, -7));
    Step();
    EXPECT_LT(Flat(Pos(a), Vector3(-7, 0, -7)), 0.2f);
    StepSeconds(5);
    EXPECT_LT(Flat(Pos(a), Vector3(-7, 0, 7)), 0.3f);
}

TEST_F(NavMeshAgentTest, AgentsKeepApart) {
    // Two agents swap ends of nearly the same line; they steer round each other before they touch.
    // (Exactly opposite agents are a dead end for velocity-obstacle avoidance: nothing tells
    // them which way to give way.)
    NavMeshAgent* a = MakeAgent(Vector3(3, 0, -6), "a");
    NavMeshAgent* b = MakeAgent(Vector3(3.2f, 0, 6), "b");
    ASSERT_TRUE(a->SetDestination(Vector3(3.2f, 0, 6)));
    ASSERT_TRUE(b->SetDestination(Vector3(3, 0, -6)));
    float closest = 100;
    for (int i = 0; i < 60 * 6; ++i) {
        Step();
        closest = std::min(closest, Flat(Pos(a), Pos(b)));
    }
    EXPECT_GT(closest, 1.0f);  // never touching: two radii are 1
    EXPECT_LT(Flat(Pos(a), Vector3(3.2f, 0, 6)), 0.5f);
    EXPECT_LT(Flat(Pos(b), Vector3(3, 0, -6)), 0.5f);
}

TEST_F(NavMeshAgentTest, AgentOffTheMeshDoesNothingUntilOneIsNear) {
    NavMeshAgent* a = MakeAgent(Vector3(40, 0, 40));
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination(Vector3(0, 0, 0)));
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), Mathf::Infinity);
    EXPECT_EQ(a->velocity(), Vector3::zero());
    StepSeconds(0.2f);
    EXPECT_EQ(Pos(a), Vector3(40, 0, 40));
    // Brought near the mesh, it takes its place there on the next step.
    a->transform()->SetPosition(Vector3(-8, 0.5f, -8));
    Step();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination(Vector3(-8, 0, 8)));
    // The mesh going away takes the agent off it.
    Object::DestroyImmediate(GameObject::Find("surface"));
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    Step();
}

}  // namespace
