// A scripted game server on 127.0.0.1 breaks a crate of the yard: its gib pieces fly as
// interpolated bodies, each with one puff of impact smoke, and go through the timed clean-up list
// five seconds later.
#include <gtest/gtest.h>

#include <vector>

#include "combat/GOC.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "match/PLH.h"
#include "tests/net/GameClientTestUtil.h"
#include "world/Map.h"

using gctest::Frame;

namespace {

class Gibs : public gctest::GameClientFixture {
protected:
    // The live roots whose names start with `prefix`.
    static std::vector<GameObject*> Roots(const std::string& prefix) {
        std::vector<GameObject*> out;
        for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name.rfind(prefix, 0) == 0 && root->activeSelf() && !root->IsDestroyPending())
                out.push_back(root);
        return out;
    }
};

TEST_F(Gibs, ABrokenCratesPiecesFlySmokeAndGoAfterFiveSeconds) {
    engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_yard"});
    GameObject* bodies = GameObject::Create("Bodies");
    Object::DontDestroyOnLoad(bodies);
    bodies->AddComponent<PLH>();
    bodies->AddComponent<Map>();  // the map loader, which finds the yard's gib templates
    testsupport::ScriptedTcpPeer peer;
    ConnectTo(peer);
    Step(1, 0.0f);
    ASSERT_TRUE(peer.Send(Frame(0).B(0).B(0).B(2).Z("yard").b));
    ASSERT_TRUE(
        StepUntil([] { return Map::cs && !Map::cs->loading() && !Map::cs->objects_gib.empty(); }, 5000));
    GOC::p.clear();

    // Crate 1 broken by nobody in particular: its three crate pieces.
    ASSERT_TRUE(peer.Send(Frame(49).S(1).B(255).b));
    ASSERT_TRUE(StepUntil([] { return !Roots("gib_crate_").empty(); }));
    const float broken = Time::time();
    const auto gibs = Roots("gib_crate_");
    ASSERT_EQ(gibs.size(), 3u);
    EXPECT_EQ(Roots("smoke").size(), gibs.size()) << "one puff per piece";
    for (GameObject* g : gibs) {
        auto* rb = g->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(rb);
        EXPECT_EQ(rb->interpolation, engine::RigidbodyInterpolation::Interpolate);
        int entries = 0;
        for (const auto& e : GOC::p)
            if (e.go.get() == g) {
                ++entries;
                EXPECT_NEAR(e.deathtime, broken + 5.0f, 0.05f);
                EXPECT_EQ(e.layer, 0);
            }
        EXPECT_EQ(entries, 1) << "handed to the timed clean-up";
    }

    StepSeconds(4.9f);
    EXPECT_EQ(Roots("gib_crate_").size(), gibs.size()) << "still flying";
    StepSeconds(0.2f);
    EXPECT_TRUE(Roots("gib_crate_").empty()) << "gone after 5 s, one a frame";
}

}  // namespace
