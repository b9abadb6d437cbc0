// The look smoothing's buffer (the sum and the geometric fall-off, the bypass, the crossed axes),
// the footsteps (a step at once, then one per step length, nothing standing still or in the air,
// the remembered clip index), the ground kind from the hit sub-mesh's material, and the capsule test
// at the local player's own position.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/Layers.h"
#include "core/PlayerData.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "match/Controll.h"
#include "match/PlayerAudio.h"
#include "match/PlayerPhys.h"
#include "match/SmoothedMouseLook.h"
#include "tests/support/EngineFixture.h"

using engine::Vector2;
using testsupport::EngineFixture;

namespace {

// Feeds one movement of (10, -4) and then idle frames, so everything after the first frame is the
// tail the smoothing still owes. Input must be neither lost nor invented: the per-frame deltas
// have to sum back to the raw movement.
TEST(LookSmoothing, DeltasAddUpToTheRawOnesAndFallOffGeometrically) {
    BufferV2 b;
    const float dt = 1.0f / 60.0f, lambda = 50.0f;
    // The share still owed after one frame: exp(-50/60) is about 0.435, so the first frame hands
    // out about 5.65 of the 10 and the second about 2.46.
    const float keep = std::exp(-lambda * dt);
    b.UpdateByDelta(Vector2(10, -4), lambda, dt);
    float sumx = b.curDelta.x, sumy = b.curDelta.y, last = b.curDelta.x;
    EXPECT_NEAR(last, 10 * (1 - keep), 1e-4f);
    for (int i = 0; i < 40; ++i) {
        b.UpdateByDelta(Vector2(0, 0), lambda, dt);
        EXPECT_NEAR(b.curDelta.x, last * keep, 1e-4f);
        last = b.curDelta.x;
        sumx += b.curDelta.x;
        sumy += b.curDelta.y;
    }
    EXPECT_NEAR(sumx, 10, 1e-3f);
    EXPECT_NEAR(sumy, -4, 1e-3f);
    // Once the tail has run out the two positions must agree, or a rest would be left over for
    // later frames.
    EXPECT_EQ(b.curAbs, b.buffer);

    BufferV2 direct;
    // This call settles the fresh buffer before target moves, so the next delta is the whole
    // change of target.
    direct.Update(lambda, dt, true);
    direct.target = Vector2(3, 7);
    direct.Update(lambda, dt, true);
    EXPECT_EQ(direct.curDelta, Vector2(3, 7)) << "bypassed: the raw delta at once";
}

TEST(LookSmoothing, UpdateMouseBufferCrossesTheAxesAndHonoursTheClamps) {
    // With the bypass on, curDelta is the raw input of this one call and can be compared exactly.
    SmoothedMouseLook::byPassSmoothing = true;
    SmoothedMouseLook::UpdateMouseBuffer(2, 5);  // (vertical, horizontal)
    EXPECT_EQ(SmoothedMouseLook::mouseBuffer.curDelta, Vector2(5, 2));
    // The hard yaw clamp zeroes y, which is filled from the first argument: (2, 5) gives (5, 0),
    // and x passes unchanged.
    SmoothedMouseLook::yawClamp = SmoothedMouseLook::AxisClampMode::Hard;
    SmoothedMouseLook::UpdateMouseBuffer(2, 5);
    EXPECT_EQ(SmoothedMouseLook::mouseBuffer.curDelta, Vector2(5, 0));
}

// Gives a living player a body with an audio source, the two things UpdateAudio needs before a
// step can sound.
class Footsteps : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerAudio::Init();
        p.health = 100;
        p.pc = std::make_shared<GameClass::PlayerComponent>();
        GameObject* go = GameObject::Create("body");
        p.pc->afs = go->AddComponent<engine::AudioSource>();
        p.lerpPos = Vector3(0, 0, 0);
    }
    // Walks to dist and reports whether a step sounded.
    bool WalkTo(float dist) {
        // Stopped first, because a clip still playing from the previous step would be reported as
        // a new one.
        p.pc->afs->Stop();
        // dist is the total distance walked, not an increment, so tests pass rising values.
        p.dist = dist;
        PlayerAudio::UpdateAudio(&p, 0, 0, 0);
        return p.pc->afs->isPlaying();
    }
    GameClass::PlayerData p;
};

// tfs holds the distance at which the next step is due. Reaching it plays a step and moves it on
// by a step length, 1.8 to 1.85 here, which is why a second call at 0 is silent.
TEST_F(Footsteps, FirstStepAtOnceThenOnePerStepLength) {
    ASSERT_TRUE(PlayerAudio::concrete[0] && PlayerAudio::swamp[3]);
    EXPECT_TRUE(WalkTo(0)) << "the mark starts at 0";
    float mark = p.pc->tfs;
    EXPECT_GE(mark, 1.8f);
    EXPECT_LE(mark, 1.85f);
    EXPECT_FALSE(WalkTo(0)) << "standing still";
    EXPECT_FALSE(WalkTo(mark - 0.01f));
    // The comparison includes the mark itself.
    EXPECT_TRUE(WalkTo(mark));
    EXPECT_GE(p.pc->tfs - mark, 1.8f);

    // 100 lies far beyond the mark, so only being in the air, and after that having no health, can
    // keep these calls silent.
    p.inAir = true;
    EXPECT_FALSE(WalkTo(100));
    p.inAir = false;
    p.health = 0;
    EXPECT_FALSE(WalkTo(100));
    p.health = 1;
    p.pc->afs->gameObject()->SetActive(false);
    EXPECT_FALSE(WalkTo(100));
    EXPECT_GT(p.pc->tfs, 100) << "the mark moves even when there is nothing to play on";
    PlayerAudio::UpdateAudio(nullptr, 0, 0, 0);

    // The voxel player has a longer stride: a step at 200 puts the next mark between 202.4 and
    // 202.45.
    Controll::voxelplayer = true;
    p.pc->afs->gameObject()->SetActive(true);
    ASSERT_TRUE(WalkTo(200));
    EXPECT_GE(p.pc->tfs, 202.4f);
    EXPECT_LE(p.pc->tfs, 202.45f);
}

TEST_F(Footsteps, RememberedIndexChangesOnlyWhenDrawnAgain) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        // Put back to 0 so each round starts from the same remembered index. The rounds are 10
        // apart, more than a step length, so a step is due in each.
        p.pc->rnd = 0;
        ASSERT_TRUE(WalkTo(static_cast<float>(i) * 10));
        seen.insert(p.pc->rnd);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 3})) << "a draw of 0 moves to 1 or 3; other draws leave it";
}

// A floor of two sub-meshes on the level layer: x < 0 is the first, x > 0 the second.
std::shared_ptr<engine::Mesh> Floor() {
    // The two halves share the vertices 1 and 2 at x = 0. Both are wound to face up: for 0, 3, 2
    // the edges (0, 0, 2) and (2, 0, 2) have the cross product (0, 4, 0).
    auto m = engine::Mesh::Create();
    m->SetVertices({{-2, 0, -1}, {0, 0, -1}, {0, 0, 1}, {-2, 0, 1}, {2, 0, -1}, {2, 0, 1}});
    m->SetTriangles({0, 3, 2, 0, 2, 1}, 0);
    m->SetTriangles({1, 2, 5, 1, 5, 4}, 1);
    return m;
}

TEST_F(Footsteps, GroundKindFromTheMaterialOfTheHitSubMesh) {
    GameObject* floor = GameObject::Create("floor");
    floor->layer = Layers::LevelCollision;
    floor->AddComponent<engine::MeshCollider>()->sharedMesh = Floor();
    auto* mr = floor->AddComponent<engine::MeshRenderer>();
    auto hard = engine::Material::Create("Mobile/Diffuse");
    hard->name = "road_L";  // "L" is the sixth character
    auto soft = engine::Material::Create("Mobile/Diffuse");
    // Here the "L" is the fifth character, so a search for it anywhere in the name would take this
    // material for the hard one.
    soft->name = "mudaLx";
    // The order is the sub-mesh order: x < 0 gets hard, x > 0 gets soft.
    mr->sharedMaterials = {hard, soft};
    GameObject* box = GameObject::Create("box");
    box->layer = Layers::LevelCollision;
    box->transform()->SetPosition({10, -0.5f, 0});
    box->AddComponent<engine::BoxCollider>();
    GameObject* other = GameObject::Create("elsewhere");
    // Both materials are soft, so the point above this floor would give 1 if the layer were not
    // respected.
    other->AddComponent<engine::MeshCollider>()->sharedMesh = Floor();
    other->transform()->SetPosition({0, 0, 10});
    other->AddComponent<engine::MeshRenderer>()->sharedMaterials = {soft, soft};

    struct Case {
        Vector3 at;
        int kind;
    } cases[] = {
        {{-1, 0, 0}, 0}, {{1, 0, 0}, 1},  {{1, 0.04f, 0}, 1}, {{1, 0.2f, 0}, 0},  // too high
        {{10, 0, 0}, 0}, {{1, 0, 10}, 0},                                         // a box; not level
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerAudio::GetMaterialDown(c.at.x, c.at.y, c.at.z), c.kind) << c.at.x << " " << c.at.y;
    // Three characters leave no sixth one to read, and the answer has to be the default 0.
    soft->name = "mud";
    EXPECT_EQ(PlayerAudio::GetMaterialDown(1, 0, 0), 0) << "a short name";
    mr->sharedMaterials = {hard};
    EXPECT_EQ(PlayerAudio::GetMaterialDown(1, 0, 0), 0) << "no material for that sub-mesh";
}

TEST_F(Footsteps, CapsuleTestAtTheLocalPlayersPosition) {
    GameObject* me = GameObject::Create("VoxelControll");
    me->layer = Layers::LocalPlayer;
    me->transform()->SetPosition({5, 1, 5});
    auto* cap = me->AddComponent<engine::CapsuleCollider>();
    // Height 2.9 around a centre at 1.45 puts the collider's bottom at the object's own position,
    // so it spans y 1 to 3.9 in the world.
    cap->height = 2.9f;
    cap->radius = 0.45f;
    cap->center = Vector3(0, 1.45f, 0);
    EXPECT_TRUE(PlayerPhys::CapsuleCast(5, 1, 5));
    // The two sphere centres lie 0.5 and 1.5 above the given position.
    EXPECT_EQ(PlayerPhys::p1, Vector3(5, 1.5f, 5));
    EXPECT_EQ(PlayerPhys::p2, Vector3(5, 2.5f, 5));
    // The centres are now at y -0.1 and 0.9. The collider begins at 1, so the lower sphere is too
    // far below it.
    EXPECT_TRUE(PlayerPhys::CapsuleCast(5, -0.6f, 5)) << "the upper sphere alone";
    EXPECT_FALSE(PlayerPhys::CapsuleCast(8, 1, 5));
    me->layer = Layers::Default;
    EXPECT_FALSE(PlayerPhys::CapsuleCast(5, 1, 5)) << "only the local player's layer";
    me->layer = Layers::LocalPlayer;
    cap->isTrigger = true;
    EXPECT_FALSE(PlayerPhys::CapsuleCast(5, 1, 5)) << "triggers are ignored";
}

}  // namespace
