// A scripted game server on 127.0.0.1 puts the local player into the yard map; the player falls onto
// the floor, walks forward, looks up and down, turns, and jumps. The server records every position
// message with the real time it came in.
#include <cmath>
#include <cstring>
#include <vector>

#include "match/ControllTouch.h"
#include "match/ExampleCharacterController.h"
#include "net/MessageIds.h"
#include "tests/net/GameClientTestUtil.h"

using gctest::Frame;
using testsupport::ScriptedTcpPeer;

namespace {

struct Pos {
    float t;  // real time since start-up when it arrived
    float x, y, z, pitch, yaw;
    int bits;
};

class ClassicWalk : public gctest::GameClientFixture {
protected:
    // Frames of dt seconds, recording the position messages the server got after each.
    void Run(ScriptedTcpPeer& peer, float seconds, float dt = 1.0f / 120) {
        for (float t = 0; t < seconds; t += dt) {
            Step(1, dt);
            while (auto f = peer.ReceiveFrame(1)) {
                if ((*f)[1] != 1) continue;
                ASSERT_EQ(f->size(), 4u + 5 * 4 + 1);
                float v[5];
                std::memcpy(v, f->data() + 4, sizeof v);
                got.push_back({Time::realtimeSinceStartup(), v[0], v[1], v[2], v[3], v[4], (*f)[24]});
            }
        }
    }
    std::vector<Pos> got;
};

TEST_F(ClassicWalk, PositionMessagesFollowTheWalk) {
    engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_yard"});
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    ASSERT_EQ(ReceiveIds(peer), std::vector<int>{0});
    Step(1, 0.0f);
    ASSERT_TRUE(peer.Send(Frame(0).B(0).B(0).B(2).Z("yard").b));
    ASSERT_TRUE(peer.Send(Frame(2).B(0).Z("Me").B(0).L(4242).B(1).B(2).B(0).b));
    ASSERT_TRUE(peer.Send(Frame(6).B(0).V(0, 0.5f, -8).F(0).b));
    ASSERT_TRUE(
        StepUntil([] { return Controll::active && Controll::isCreated() && Controll::firstspawn; }, 5000));
    auto* ctrl = Controll::goCharacter->GetComponent<ExampleCharacterController>();
    ASSERT_TRUE(ctrl);

    // The spawn resend, the fall onto the floor (in the air), then nothing while standing.
    Run(peer, 1.0f);
    ASSERT_GE(got.size(), 2u);
    EXPECT_FLOAT_EQ(got[0].x, 0);
    EXPECT_FLOAT_EQ(got[0].z, -8);
    EXPECT_NEAR(got[0].y, 0.5f, 0.02f);
    EXPECT_TRUE(got[1].bits & 16) << "falling";
    const Pos landed = got.back();
    EXPECT_EQ(landed.bits, 0);
    EXPECT_NEAR(landed.y, 0, 0.02f);
    const size_t beforeWalk = got.size();
    const float walkStart = Time::realtimeSinceStartup();
    Run(peer, 0.3f);
    EXPECT_EQ(got.size(), beforeWalk) << "standing still sends nothing";

    // Two seconds forward along +z.
    ControllTouch::movex = 1;
    Run(peer, 2.0f);
    ControllTouch::movex = 0;
    const size_t walkEnd = got.size();
    ASSERT_GT(walkEnd, beforeWalk + 30);
    int forward = 0;
    for (size_t i = beforeWalk; i < walkEnd; ++i) {
        const Pos& a = got[i - 1];
        const Pos& b = got[i];
        // Never two within cl_fps; while walking never more than three motor steps (0.02 s) apart.
        EXPECT_GE(b.t - a.t, Controll::cl_fps - 1e-4f) << i;
        if (i > beforeWalk) {
            EXPECT_LE(b.t - a.t, 3 * Time::fixedDeltaTime() + 1e-3f) << i;
        }
        EXPECT_LE(std::hypot(b.x - a.x, b.z - a.z), 0.495f + 1e-4f) << i;
        EXPECT_GE(b.z, a.z) << i;
        EXPECT_FLOAT_EQ(b.x, 0);
        EXPECT_EQ(b.x * 100, std::nearbyint(b.x * 100));
        EXPECT_FLOAT_EQ(b.yaw, 0);
        forward += b.bits == 4;
    }
    EXPECT_GE(forward, static_cast<int>(walkEnd - beforeWalk) - 2);
    // At most 25 a second of real time.
    const float walkTime = got[walkEnd - 1].t - walkStart;
    EXPECT_LE(static_cast<float>(walkEnd - beforeWalk), walkTime * 25 + 1);
    EXPECT_GT(got[walkEnd - 1].z, -8 + 8.0f) << "about 5 units a second";

    // Stop, then look up and down only: nothing is sent.
    Run(peer, 0.5f);
    const size_t stopped = got.size();
    ControllTouch::ty = 1;
    Run(peer, 0.2f);
    ControllTouch::ty = -1;
    Run(peer, 0.2f);
    ControllTouch::ty = 0;
    EXPECT_EQ(got.size(), stopped) << "a pitch change alone sends nothing";

    // A turn sends the new yaw with the pitch, standing.
    ControllTouch::tx = 0.5f;
    Run(peer, 0.2f);
    ControllTouch::tx = 0;
    Run(peer, 0.1f);
    ASSERT_GT(got.size(), stopped);
    EXPECT_NEAR(got.back().yaw, 0.5f * 24, 0.6f);
    EXPECT_NEAR(got.back().pitch, ctrl->lookInputVector.x, 1e-3f);
    EXPECT_EQ(got.back().bits, 0);

    // A held jump: in the air once, then back on the floor.
    const size_t beforeJump = got.size();
    ControllTouch::inJumpKey = true;
    Run(peer, 1.5f);
    int takeoffs = 0;
    for (size_t i = beforeJump; i < got.size(); ++i)
        takeoffs += (got[i].bits & 16) && !(got[i - 1].bits & 16);
    EXPECT_EQ(takeoffs, 1);
    float top = 0;
    for (size_t i = beforeJump; i < got.size(); ++i) top = std::max(top, got[i].y);
    EXPECT_NEAR(top, 7.0f * 7.0f / 60.0f, 0.15f) << "a jump of 7 units a second against 30 of gravity";
    EXPECT_EQ(got.back().bits, 0);
    EXPECT_NEAR(got.back().y, 0, 0.02f);
}

}  // namespace
