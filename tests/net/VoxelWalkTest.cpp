// The voxel player against a scripted game server on 127.0.0.1: the server streams a small map
// with a one-block step and a low ceiling, the player walks up the step, ducks under the ceiling,
// jumps and crouches, and the position messages the server receives are checked step by step.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/EngineSettings.h"
#include "core/PlayerData.h"
#include "engine/net/Gzip.h"
#include "match/ControllTouch.h"
#include "match/VoxelControll.h"
#include "tests/net/GameClientTestUtil.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

using engine::KeyCode;
using gctest::Bytes;
using gctest::Frame;
using testsupport::ScriptedTcpPeer;
using VC = VoxelControll;

namespace {

struct Sent {
    float x, y, z, pitch, yaw;
    int bits;
};

float F32(const Bytes& b, size_t at) {
    float f;
    std::memcpy(&f, b.data() + at, 4);
    return f;
}

// What a step should send, worked out from the drawn position the step starts from.
struct Expect {
    std::vector<Sent> sent;
    float last[3] = {0, 0, 0};
    bool air = false, duck = false;
    void Step(Vector3 drawn, int move) {
        const float p[3] = {std::nearbyint(drawn.x * 100.0f) / 100.0f,
                            std::nearbyint(drawn.y * 100.0f) / 100.0f,
                            std::nearbyint(drawn.z * 100.0f) / 100.0f};
        if (std::equal(p, p + 3, last) && air == VC::inAir && duck == VC::inDuck) return;
        std::copy(p, p + 3, last);
        air = VC::inAir;
        duck = VC::inDuck;
        int bits = move;
        if (air) bits |= GameClass::inair;
        if (duck) bits |= GameClass::induck;
        sent.push_back({p[0], p[1], p[2], 0.0f, 0.0f, bits});
    }
};

// Runs the controller each frame as the weapon's frame step does, noting what each step should send.
class Driver : public Component {
public:
    static Expect* expect;
    static int move;
    void Update() override {
        const Vector3 drawn = VC::currPos;
        const float before = VC::fnextFrame;
        VoxelControll::Frame();
        if (expect && VC::fnextFrame != before) expect->Step(drawn, move);
    }
};
Expect* Driver::expect = nullptr;
int Driver::move = 0;

class VoxelWalk : public gctest::GameClientFixture {
protected:
    void SetUp() override {
        GameClientFixture::SetUp();
        EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
        Controll::voxelplayer = true;
        VoxelAtlas::loaded = false;
        VoxelAtlas::Init();
        VoxelPalette::loaded = false;
        VoxelPalette::Init(false);
        Main::goCanvas = GameObject::Create("Canvas");
        GameObject::Create("Map");
        ConnectTo(peer);
    }
    void TearDown() override {
        Driver::expect = nullptr;
        GameClientFixture::TearDown();
    }
    // A 16 x 16 x 16 map: floor at y 0, a raised floor at y 1 from z 6 on, a ceiling at y 4 over
    // z 9 and 10 (two free blocks above the raised floor).
    void StreamMap() {
        Bytes cells(2 * 4096, 0);
        auto set = [&](int x, int y, int z) {
            cells[x * 256 + y * 16 + z] = 1;
            cells[x * 256 + y * 16 + z + 4096] = 3;
        };
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z) {
                set(x, 0, z);
                if (z >= 6) set(x, 1, z);
                if (z == 9 || z == 10) set(x, 4, z);
            }
        Frame chunk(150);
        chunk.B(0).B(0).B(0);
        const Bytes body = engine::Gzip::Compress(cells);
        chunk.b.insert(chunk.b.end(), body.begin(), body.end());
        chunk.Fix();
        const std::vector<Bytes> frames{Frame(152).B(1).B(1).B(1).Z("walk").Z("").b, chunk.b, Frame(151).b};
        DemoRec::active = DemoRec::record = true;
        DemoRec::plist.clear();
        for (const Bytes& f : frames) ASSERT_TRUE(peer.Send(f));
        ASSERT_TRUE(StepUntil([] { return DemoRec::plist.size() >= 3; }, 10000));
        DemoRec::active = DemoRec::record = false;
        ASSERT_EQ(VoxelMap::GetBlock(8, 1, 9), 1);
        ASSERT_EQ(VoxelMap::GetBlock(8, 4, 9), 1);
    }
    // Position messages the server got; other frames are skipped.
    std::vector<Sent> Received() {
        std::vector<Sent> out;
        while (auto f = peer.ReceiveFrame(100)) {
            const Bytes& b = *f;
            if (b[1] != 1) continue;
            EXPECT_EQ(b.size(), 25u);
            if (b.size() < 25) continue;
            out.push_back({F32(b, 4), F32(b, 8), F32(b, 12), F32(b, 16), F32(b, 20), b[24]});
        }
        return out;
    }
    void Steps(int n) { Step(n, 0.06f); }

    ScriptedTcpPeer peer;
};

TEST_F(VoxelWalk, WalkingUpAStepUnderACeilingJumpingAndCrouchingSendsThePositions) {
    StreamMap();
    Controll::SetActive(true);
    Controll::Spawn(Vector3(8.5f, 1, 2.5f), 0);
    GameObject::Create("Driver")->AddComponent<Driver>();
    Expect expect;
    Driver::expect = &expect;

    Steps(3);
    // Forward through the map: up the step, under the ceiling ducked, out standing.
    Driver::move = GameClass::plus_z;
    PressKey(KeyCode::W);
    float topUnderCeiling = 0.0f;
    bool duckedUnder = false;
    for (int i = 0; i < 60 && VC::Pos.z < 13.0f; ++i) {
        Steps(1);
        if (VC::Pos.z > 9.5f && VC::Pos.z < 10.5f) {
            duckedUnder = duckedUnder || VC::inDuck;
            topUnderCeiling = std::max(topUnderCeiling, VC::Pos.y + VC::boxheight);
        }
    }
    ReleaseKey(KeyCode::W);
    Driver::move = 0;
    Steps(10);
    EXPECT_TRUE(duckedUnder);
    EXPECT_LE(topUnderCeiling, 4.0f);
    EXPECT_FLOAT_EQ(VC::Pos.y, 2.0f);
    EXPECT_FALSE(VC::inDuck);
    // A jump and the landing.
    PressKey(KeyCode::Space);
    Steps(1);
    ReleaseKey(KeyCode::Space);
    Steps(14);
    // Crouching on the spot, then standing again.
    PressKey(KeyCode::LeftControl);
    Steps(4);
    ReleaseKey(KeyCode::LeftControl);
    Steps(4);
    // A pitch-only change sends nothing.
    ControllTouch::ty = 20.0f;
    Steps(1);
    ControllTouch::ty = 0.0f;
    Steps(3);

    const std::vector<Sent> got = Received();
    ASSERT_EQ(got.size(), expect.sent.size());
    bool climbed = false, jumped = false, crouched = false;
    for (size_t i = 0; i < got.size(); ++i) {
        const Sent &g = got[i], &e = expect.sent[i];
        EXPECT_FLOAT_EQ(g.x, e.x) << i;
        EXPECT_FLOAT_EQ(g.y, e.y) << i;
        EXPECT_FLOAT_EQ(g.z, e.z) << i;
        EXPECT_EQ(g.bits, e.bits) << i;
        EXPECT_NEAR(g.yaw, 0.0f, 1e-3f) << i;
        climbed = climbed || g.y == 2.0f;
        jumped = jumped || (g.y > 3.5f && (g.bits & GameClass::inair));
        crouched = crouched || (g.bits & GameClass::induck);
    }
    EXPECT_TRUE(climbed);
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(crouched);
    ASSERT_FALSE(got.empty());
    // At rest the last message is where the player stands.
    EXPECT_FLOAT_EQ(got.back().x, 8.5f);
    EXPECT_FLOAT_EQ(got.back().y, 2.0f);
    EXPECT_FLOAT_EQ(got.back().z, std::nearbyint(VC::Pos.z * 100.0f) / 100.0f);
    EXPECT_EQ(got.back().bits, 0);
}

}  // namespace
