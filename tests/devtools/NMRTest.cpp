// The navigation harnesses: a mesh built at run time from the scene's colliders, and an agent sent
// where the held pointer's ray meets the ground.
#include <gtest/gtest.h>

#include "devtools/NMR.h"
#include "engine/render/Screen.h"
#include "tests/engine/NavTestUtil.h"

namespace {

using namespace navtest;

using NMRTest = testsupport::EngineFixture;

TEST_F(NMRTest, BuildsAMeshOfTheSceneAndTheAgentGoesWhereThePointerPoints) {
    MakeFloor();
    NMR::BuildNavMesh();
    ASSERT_TRUE(NMR::csNMS);
    EXPECT_EQ(NMR::csNMS->gameObject()->name, "NMS");
    EXPECT_FLOAT_EQ(NMR::csNMS->agentRadius, 0.25f);
    EXPECT_FLOAT_EQ(NMR::csNMS->agentHeight, 1.0f);
    ASSERT_TRUE(NMR::csNMS->navMeshData());

    GameObject* eye = GameObject::Create("eye");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition(Vector3(0, 10, 0));
    eye->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    eye->AddComponent<engine::Camera>();
    GameObject* bot = GameObject::Create("bot");
    bot->transform()->SetPosition(Vector3(-5, 0, 3));
    auto* agent = bot->AddComponent<NavMeshAgent>();
    auto* player = bot->AddComponent<NavMeshPlayer>();
    EXPECT_EQ(player->cam.get(), engine::Camera::main());
    EXPECT_EQ(player->agent.get(), agent);

    // Pressed and held over the middle of the screen: the ground under the camera.
    const Vector2 middle(static_cast<float>(engine::Screen::width()) / 2,
                         static_cast<float>(engine::Screen::height()) / 2);
    engine::Input::QueueMouseDown(middle, 0);
    Step();
    EXPECT_LT(Flat(agent->destination(), Vector3::zero()), 0.3f);

    // Still held, looking at the sky: the destination stays.
    eye->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
    Step(3);
    EXPECT_LT(Flat(agent->destination(), Vector3::zero()), 0.3f);
    engine::Input::QueueMouseUp(middle, 0);
    Step();
}

}  // namespace
