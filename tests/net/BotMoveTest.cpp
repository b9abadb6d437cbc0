// A scripted game server on 127.0.0.1 hands a bot slot of the yard map to this client: the bot's
// agent chases the local character, reports its position (36) and, while it sees the character,
// its attacks (44); it stays still and silent while the round is frozen.
#include <cstring>
#include <vector>

#include "core/Layers.h"
#include "core/PlayerData.h"
#include "engine/physics/BoxCollider.h"
#include "match/Controll.h"
#include "match/NMAMove.h"
#include "match/PLH.h"
#include "net/MessageIds.h"
#include "tests/net/GameClientTestUtil.h"

using gctest::Frame;
using testsupport::ScriptedTcpPeer;

namespace {

constexpr int kBot = 1;

struct Report {
    int id;  // 36 or 44
    int slot;
    Vector3 pos;
    float yaw;
    int bits;  // position reports; the victim for attacks
};

class BotMove : public gctest::GameClientFixture {
protected:
    // Joins the yard in `mode` with the local player at (0, 0.5, -8) and the bot slot spawned at `at`.
    void Join(ScriptedTcpPeer& peer, int mode, Vector3 at) {
        engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_yard"});
        ConnectTo(peer);
        Step(1, 0.0f);
        ASSERT_TRUE(peer.Send(Frame(0).B(0).B(0).B(mode).Z("yard").b));
        ASSERT_TRUE(peer.Send(Frame(2).B(0).Z("Me").B(0).L(4242).B(1).B(2).B(0).b));
        ASSERT_TRUE(peer.Send(Frame(6).B(0).V(0, 0.5f, -8).F(0).b));
        ASSERT_TRUE(StepUntil(
            [] { return Controll::active && Controll::isCreated() && Controll::firstspawn; }, 5000));
        ASSERT_TRUE(peer.Send(Frame(2).B(kBot).Z("Bot").B(1).L(0).B(1).B(1).B(0).b));
        ASSERT_TRUE(peer.Send(Frame(6).B(kBot).V(at.x, at.y, at.z).F(180).b));
        ASSERT_TRUE(peer.Send(Frame(35).B(kBot).b));
        ASSERT_TRUE(StepUntil([] { return PLH::Get(kBot) && PLH::Get(kBot)->botcs; }, 3000));
        mover = PLH::Get(kBot)->botcs.get();
        // Let the character settle on the floor before anything is measured.
        Controll::inFreeze = true;
        Controll::freezetime = 1e9f;
        Run(peer, 0.5f);
        got.clear();
    }

    // Frames of dt game seconds, collecting the bot reports the server gets.
    void Run(ScriptedTcpPeer& peer, float seconds, float dt = 1.0f / 64) {
        for (float t = 0; t < seconds; t += dt) {
            Step(1, dt);
            Drain(peer, 1);
        }
        Drain(peer, 50);
    }
    void Drain(ScriptedTcpPeer& peer, int ms) {
        while (auto f = peer.ReceiveFrame(ms)) {
            const int id = (*f)[1];
            if (id == 36) {
                EXPECT_EQ(f->size(), 4u + 1 + 12 + 4 + 1);
                Report r{id, (*f)[4], {}, 0, (*f)[21]};
                std::memcpy(&r.pos, f->data() + 5, 12);
                std::memcpy(&r.yaw, f->data() + 17, 4);
                got.push_back(r);
            } else if (id == 44) {
                EXPECT_EQ(f->size(), 6u);
                got.push_back({id, (*f)[4], {}, 0, (*f)[5]});
            }
        }
    }
    int Count(int id) const {
        int n = 0;
        for (const Report& r : got) n += r.id == id;
        return n;
    }
    // Position reports between consecutive attacks (one a 0.0625 s update at 64 frames a second).
    std::vector<int> AttackGaps() const {
        std::vector<int> gaps;
        int since = -1;
        for (const Report& r : got) {
            if (r.id == 44) {
                if (since >= 0) gaps.push_back(since);
                since = 0;
            } else if (since >= 0) {
                ++since;
            }
        }
        return gaps;
    }

    NMAMove* mover = nullptr;
    std::vector<Report> got;
};

TEST_F(BotMove, FrozenBotNeitherMovesNorReportsThenReportsAtOnce) {
    ScriptedTcpPeer peer;
    Join(peer, 0, {6, 0, 6});
    ASSERT_TRUE(mover->agent) << "the yard has a navigation mesh";
    EXPECT_EQ(mover->goal.get(), Controll::goCharacter.get());
    const Vector3 before = mover->transform()->position();
    Run(peer, 1.0f);
    EXPECT_TRUE(got.empty());
    EXPECT_LT((mover->transform()->position() - before).magnitude(), 0.05f);

    Controll::inFreeze = false;
    Step(1, 1.0f / 64);
    Drain(peer, 50);
    ASSERT_FALSE(got.empty()) << "the first update after the freeze reports";
    EXPECT_EQ(got.back().id, 36);
    EXPECT_EQ(got.back().slot, kBot);
    Run(peer, 1.0f);
    EXPECT_GT((mover->transform()->position() - before).magnitude(), 2.0f) << "it chases";
}

struct RateCase {
    int mode;
    float x, z;          // the bot's start; the character stands at (0, -8)
    int bits;            // of the first report
    int gapMin, gapMax;  // position reports between attacks
};

class BotRate : public BotMove, public testing::WithParamInterface<RateCase> {};

TEST_P(BotRate, StopDistanceAndAttackRateFollowTheMode) {
    const RateCase& c = GetParam();
    ScriptedTcpPeer peer;
    Join(peer, c.mode, {c.x, 0, c.z});
    ASSERT_TRUE(mover->agent);
    Controll::inFreeze = false;
    Run(peer, 0.1f);
    ASSERT_GE(got.size(), 2u);
    // The attack goes out ahead of the position report of the same update.
    ASSERT_EQ(got[0].id, 44);
    EXPECT_EQ(got[0].slot, kBot);
    EXPECT_EQ(got[0].bits, 0) << "the victim is the local slot";
    ASSERT_EQ(got[1].id, 36);
    EXPECT_EQ(got[1].slot, kBot);
    EXPECT_EQ(got[1].bits, c.bits);
    EXPECT_NEAR(got[1].pos.z, c.z, 0.3f);
    Run(peer, c.mode == 1 ? 5.0f : 2.0f);
    const auto gaps = AttackGaps();
    ASSERT_GE(gaps.size(), 2u);
    for (int g : gaps) {
        EXPECT_GE(g, c.gapMin);
        EXPECT_LE(g, c.gapMax);
    }
    if (c.bits == 0) {
        // Standing, it has turned to face the character (about south, yaw 180).
        const Report& last = got.back().id == 36 ? got.back() : got[got.size() - 2];
        EXPECT_EQ(last.bits, 0);
        EXPECT_NEAR(Mathf::DeltaAngle(last.yaw, 180.0f), 0.0f, 5.0f);
        EXPECT_NEAR(last.pos.z, c.z, 0.3f) << "it stands";
    } else {
        EXPECT_LT(got.back().pos.z, c.z - 0.5f) << "it closes in";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BotRate,
                         testing::Values(RateCase{0, 0, 1, 0, 9, 9},    // 9 m: stands and turns
                                         RateCase{0, 0, 3, 4, 9, 9},    // 11 m: runs on, still attacks
                                         RateCase{1, 1, 10, 0, 33, 33}  // 18 m in sniper mode
                                         ));

TEST_F(BotMove, AWallHidesTheCharacter) {
    ScriptedTcpPeer peer;
    Join(peer, 0, {0, 0, 1});
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->SetPosition(Vector3(0, 1.5f, -4));
    wall->AddComponent<engine::BoxCollider>()->size = Vector3(6, 3, 0.3f);
    Controll::inFreeze = false;
    Run(peer, 0.3f);
    ASSERT_GE(Count(36), 3);
    EXPECT_EQ(Count(44), 0);
    for (const Report& r : got) EXPECT_EQ(r.bits, 4);
}

TEST_F(BotMove, ARespawnPutsTheAgentOnTheGroundThereAndItChasesOn) {
    ScriptedTcpPeer peer;
    Join(peer, 0, {6, 0, 6});
    Controll::inFreeze = false;
    Run(peer, 0.2f);
    ASSERT_TRUE(peer.Send(Frame(6).B(kBot).V(8, 0.8f, 4).F(0).b));
    StepUntil([&] { return (mover->transform()->position() - Vector3(8, 0, 4)).magnitude() < 0.2f; });
    const Vector3 at = mover->transform()->position();
    EXPECT_NEAR(at.x, 8, 0.2f);
    EXPECT_NEAR(at.z, 4, 0.2f);
    EXPECT_NEAR(at.y, 0, 0.05f) << "down on the floor, not 0.8 m above it";
    ASSERT_TRUE(mover->agent && mover->agent->isOnNavMesh());
    EXPECT_EQ(mover->goal.get(), Controll::goCharacter.get());
    got.clear();
    Run(peer, 1.0f);
    ASSERT_FALSE(got.empty());
    EXPECT_LT(Vector3::Distance(got.back().pos, Vector3(0, 0, -8)), Vector3::Distance(at, Vector3(0, 0, -8)));
}

}  // namespace
