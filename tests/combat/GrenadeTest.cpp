// Grenades and dropped items in flight over a small level box: bounces, rest, fuses, impact
// grenades, the landing turn, the flash table, fireworks, the smoke overlay and the throw preview.
#include <gtest/gtest.h>

#include "combat/GOC.h"
#include "combat/Grenade.h"
#include "combat/Shooter.h"
#include "core/Game.h"
#include "core/Layers.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "net/Client.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"

namespace {

// Flies grenades through a level of two bare colliders, a floor and a wall, and reads the outcome
// from their fields and from the static counters and lists they update. Throw sets up the flight
// by hand and arms the fuse only on request; stepping the engine then moves the object, bounces it
// and sets it off. Other tests call the flash table, fireworks choice, smoke overlay and throw
// prediction directly. Controll, PLH, Game and Shooter hold static state that a test must fill in
// before the code under test reads it.
class Grenades : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartEngine();
        GameObject::Create("goc")->AddComponent<GOC>();
        // A floor whose top is y = 0 and a wall whose face is the plane z = 10.
        Box("floor", Vector3(0, -0.5f, 0), Vector3(100, 1, 100));
        Box("wall", Vector3(0, 5, 10.5f), Vector3(100, 10, 1));
        Step();
    }
    static void Box(const char* name, Vector3 pos, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        // The level boxes carry this layer as well as a collider, with no mesh: collisions are all
        // these tests need from them.
        go->layer = Layers::LevelCollision;
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::BoxCollider>()->size = size;
    }
    // A flying object at `pos` thrown along `dir` at `force`; armed with a 3 s fuse when `armed`.
    static Grenade* Throw(Vector3 pos, Vector3 dir, float force, int type, bool armed, float bounce = 0.5f) {
        GameObject* go = GameObject::Create("grenade_1");
        go->transform()->SetPosition(pos);
        auto* g = go->AddComponent<Grenade>();
        g->m_Type = type;
        g->m_Direction = dir;
        g->m_Force = force;
        g->m_Gravity = -9.8f;
        g->m_Friction = 0.6f;
        g->m_Bounce = bounce;
        // Direction and force are stored beside the velocity because a bounce is worked out from
        // those two and not from the current velocity, so all three have to agree at the start.
        g->m_CurrentVelocity = dir * force;
        g->BounceEffect = 1;
        if (armed) {
            // An armed grenade has ExplodeEffect 0 and a due time on the realtime clock. Left
            // alone, the field stays at -1 and the object is merely a dropped item.
            g->ExplodeEffect = 0;
            g->tExplodeTime = Time::realtimeSinceStartup() + 3.0f;
        }
        return g;
    }
};

TEST_F(Grenades, DroppedItemRestsAndNeverGoesOffWhateverItsKind) {
    for (int type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        Grenade* g = Throw(Vector3(0, 2, 0), Vector3(0, 0, 1), 3, type, false);
        // Longer than the 3 s fuse used elsewhere, so an item that wrongly armed itself would have
        // gone off by now.
        StepSeconds(5);
        EXPECT_FALSE(g->active);
        EXPECT_NEAR(g->transform()->position().y, 0, 0.05f);
        EXPECT_EQ(g->ExplodeEffect, -1);
        EXPECT_FALSE(g->bDestroy);
    }
    EXPECT_EQ(Grenade::explosions + Grenade::smokes, 0);
    EXPECT_TRUE(Shooter::smokelist.empty());
}

TEST_F(Grenades, WallSendsItBackMirroredAtHalfForceWhateverItsVelocity) {
    Grenade* g = Throw(Vector3(0, 5, 9.6f), Vector3(0, 0, 1), 20, 0, false);
    // The velocity at contact is not the throw's; the bounce ignores it.
    g->m_CurrentVelocity = Vector3(3, 0, 30);
    g->m_Gravity = 0;
    // One frame is enough to cover the 0.4 units to the wall. The direction turns from +z to -z,
    // the force becomes 20 * 0.5 = 10, and the velocity is rebuilt as their product, which is why
    // the sideways 3 is gone.
    Step();
    EXPECT_NEAR(g->m_Direction.z, -1, 1e-4f);
    EXPECT_NEAR(g->m_Force, 10, 1e-4f);
    EXPECT_NEAR(g->m_CurrentVelocity.x, 0, 1e-4f);
    EXPECT_NEAR(g->m_CurrentVelocity.z, -10, 1e-4f);
    EXPECT_NEAR(g->transform()->position().z, 10, 1e-3f);
    EXPECT_TRUE(g->lastbounce);
}

TEST_F(Grenades, RestingGrenadeStillGoesOffAtTheEndOfItsFuse) {
    Grenade* g = Throw(Vector3(0, 0.3f, 0), Vector3(0, -1, 0), 1, 0, true);
    StepSeconds(1);
    // Not active means it has come to rest and stopped moving; the fuse keeps running.
    ASSERT_FALSE(g->active);
    // 1 + 1.8 = 2.8 s is just short of the fuse, and another 0.4 s takes it to 3.2.
    StepSeconds(1.8f);
    EXPECT_EQ(Grenade::explosions, 0);
    StepSeconds(0.4f);
    EXPECT_EQ(Grenade::explosions, 1);
    EXPECT_TRUE(Grenade::pgoExplode && Grenade::sExplode && Grenade::sGrenadeBounce);
    // Back at -1, the grenade is no longer armed and cannot go off a second time.
    EXPECT_EQ(g->ExplodeEffect, -1);
    EXPECT_TRUE(g->bDestroy);
    // Gone 2.5 s of game time later.
    Ref<GameObject> go = g->gameObject();
    StepSeconds(2.6f);
    EXPECT_FALSE(go);
}

TEST_F(Grenades, ImpactGrenadeGoesOffTheFrameAfterContactWhereItStruck) {
    Grenade* g = Throw(Vector3(0, 5, 9.6f), Vector3(0, 0, 1), 30, 3, true, 0);
    g->m_Gravity = 0;
    // This frame only makes contact: the grenade is placed on the wall's face at z = 10 and the
    // blast is left to the next frame. The 3 s fuse is far from over, so it is the impact that
    // sets it off.
    Step();
    EXPECT_EQ(Grenade::explosions, 0);
    EXPECT_NEAR(g->transform()->position().z, 10, 1e-3f);
    EXPECT_FALSE(g->active);  // bounce 0: no speed left
    Step();
    EXPECT_EQ(Grenade::explosions, 1);
    EXPECT_NEAR(g->transform()->position().z, 10, 1e-3f);
}

TEST_F(Grenades, LandingTurnsAboutTheVerticalOnlyForThePitchBand) {
    struct Case {
        float rx;
        float yaw;
    } cases[] = {{280, 210}, {270, 210}, {289.9f, 210}, {290, 30}, {10, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rx);
        Grenade* g = Throw(Vector3(0, 0.2f, 0), Vector3(0, -1, 0), 1.5f, 0, false);
        g->transform()->SetLocalEulerAngles(Vector3(0, 30, 0));
        // The landing adds half a turn, 30 + 180 = 210, when rx lies in the band from 270 up to
        // but not including 290. Outside it the yaw of 30 is kept.
        g->rx = c.rx;
        Step(10);
        ASSERT_FALSE(g->active);
        EXPECT_NEAR(g->transform()->localEulerAngles().y, c.yaw, 0.1f);
        Object::DestroyImmediate(g->gameObject());
    }
}

TEST_F(Grenades, BlastReportGoesOutOnlyWhenSomeoneIsHitOrInTheVoxelWorld) {
    testsupport::ScriptedTcpPeer peer;
    Client* client = GameObject::Create("Client")->AddComponent<Client>();
    client->Set("127.0.0.1", peer.Port());
    client->Connect();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.ReceiveFrame());  // the join
    Controll::localid = 0;
    PLH::player[0] = std::make_shared<GameClass::PlayerData>();
    struct Case {
        const char* what;
        bool voxel;
        int theme;
        bool sent;
    } cases[] = {{"classic, nobody in reach", false, 0, false},
                 {"voxel, nobody in reach", true, 0, true},
                 {"fireworks theme", true, 1, false}};
    int uid = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Controll::voxelplayer = c.voxel;
        Game::theme = c.theme;
        // Each throw gets its own uid, so no two cases share one.
        Throw(Vector3(0, 0.2f, 0), Vector3(0, -1, 0), 1, 0, true)->uid = uid++;
        StepSeconds(3.2f);
        // Only blast reports count; the client may send other traffic meanwhile.
        int reports = 0;
        // Reads until 100 ms pass without a frame, which also empties the queue for the next case.
        // The third case has the voxel world on and still expects no report, so the theme
        // outweighs it.
        while (auto sent = peer.ReceiveFrame(100))
            if (sent->size() > 1 && (*sent)[1] == 38) ++reports;
        EXPECT_EQ(reports, c.sent ? 1 : 0);
    }
    Controll::voxelplayer = false;
}

TEST_F(Grenades, FlashTable) {
    struct Case {
        float d;
        bool infront, onscreen;
        float strength, solid, total;
    } cases[] = {
        {2.9f, false, false, 1, 3, 5},    // close: blinds even from behind
        {10, false, true, 0, 0, 0},       // behind
        {10, true, true, 1, 1.5f, 3.5f},  // in view
        {10, true, false, 1, 0.1f, 1},    // in front, off screen
        {20, true, true, 1, 1.5f, 3.5f},  // 20 is still near
        {30, true, true, 0.5f, 0, 1},     // far, in view
        {30, true, false, 0, 0, 0},       // far, off screen
        {40, true, true, 0, 0, 0},        // out of reach
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        // Distance is weighed first: at 2.9 facing does not matter, at 40 nothing helps. In
        // between, a flash behind has no effect, and being on screen decides how strong or long it
        // is. The rows fix 20 as near and 30 as far, without saying where between them the change
        // lies.
        const auto f = Grenade::FlashCase(c.d, c.infront, c.onscreen);
        EXPECT_FLOAT_EQ(f.strength, c.strength);
        EXPECT_FLOAT_EQ(f.solid, c.solid);
        EXPECT_FLOAT_EQ(f.total, c.total);
    }
}

TEST_F(Grenades, FireworkFollowsTheUidAndLeavesTheSharedGeneratorAlone) {
    Game::theme = 1;
    engine::Random::InitState(7);
    const float expected = [] {
        engine::Random::InitState(7);
        return engine::Random::value();
    }();
    // Seeded again because working out the expected value used up the first number of the
    // sequence.
    engine::Random::InitState(7);
    Grenade* a = Throw(Vector3(0, 0.2f, 0), Vector3(0, -1, 0), 1, 0, true);
    Grenade* b = Throw(Vector3(3, 0.2f, 0), Vector3(0, -1, 0), 1, 0, true);
    a->uid = b->uid = 41;
    // The two lie in different places but share uid 41, so an equal result shows that the choice
    // depends on the uid and not on position. The result is used as an index, hence the check for
    // 0 to 7.
    const int ia = a->FireWorks(), ib = b->FireWorks();
    EXPECT_EQ(ia, ib);
    EXPECT_GE(ia, 0);
    EXPECT_LT(ia, 8);
    EXPECT_TRUE(Grenade::pgoFireWorks[ia]);
    // The shared generator must still give its first number after the seed, so choosing a firework
    // may not draw from it or must put its state back.
    EXPECT_FLOAT_EQ(engine::Random::value(), expected);
}

TEST_F(Grenades, SmokeCloudsDimTheViewAndOverlapPastOne) {
    GameObject* player = GameObject::Create("player");
    Controll::goCharacter = player;
    Controll::goSmoke = GameObject::Create("smoke");
    Controll::goSmoke->SetActive(false);
    Controll::matSmokeFill = std::make_shared<engine::Material>();
    for (int i = 0; i < 4; ++i) Shooter::AddSmoke(0, 0, 0);
    Shooter::UpdateSmoke();
    EXPECT_TRUE(Controll::goSmoke->activeSelf());
    // Four clouds on the player's spot add 0.35 each. The sum is not capped at 1.
    EXPECT_FLOAT_EQ(Shooter::cSmoke.a, 1.4f);
    // Out of reach the overlay goes away; once every cloud has ended the list stops updating.
    player->transform()->SetPosition(Vector3(0, 0, 5));
    Shooter::UpdateSmoke();
    EXPECT_FALSE(Controll::goSmoke->activeSelf());
    StepSeconds(12.5f);
    Shooter::UpdateSmoke();
    EXPECT_FALSE(Shooter::updatesmoke);
}

TEST_F(Grenades, SmokeGrenadeRegistersItsCloud) {
    Throw(Vector3(0, 0.2f, 0), Vector3(0, -1, 0), 1, 1, true);
    StepSeconds(3.2f);
    EXPECT_EQ(Grenade::smokes, 1);
    EXPECT_TRUE(Grenade::pgoSmoke && Grenade::sExplodeSmoke);
    ASSERT_EQ(Shooter::smokelist.size(), 1u);
    // The cloud is registered where the grenade came to rest on the floor, not where it was thrown
    // from.
    EXPECT_NEAR(Shooter::smokelist[0].pos.y, 0, 0.05f);
}

TEST_F(Grenades, PreviewWithNoBouncesAllowedStopsAfterTheFirstStep) {
    ProjectilePredict::Set(0, Vector3(0, 5, 0), Vector3(0, 0, 1), 10, -9.8f, 0.6f, 0.5f, Vector3(0, 0, 10));
    // Calc returns the number of steps it ran. With no bounce allowed it ends after one, and the
    // other entries are filled with that same point so that the list still has the 64 asked for.
    EXPECT_EQ(ProjectilePredict::Calc(64, 0.02f), 1);
    const auto& pts = ProjectilePredict::Get();
    ASSERT_EQ(pts.size(), 64u);
    for (const auto& p : pts) EXPECT_EQ(p, pts[0]);
    EXPECT_GT(pts[0].z, 0);

    ProjectilePredict::Set(0, Vector3(), Vector3(0, 0, 1), 10, -9.8f, 0.6f, 0.5f, Vector3());
    // Asking for no points is valid: no step runs and the earlier 64 points are cleared.
    EXPECT_EQ(ProjectilePredict::Calc(0, 0.02f), 0);
    EXPECT_TRUE(ProjectilePredict::Get().empty());
}

TEST_F(Grenades, PreviewRecordsItsBouncesUpToTheLimit) {
    // Thrown down and forward at the floor: two bounces, then the rest repeats the last point.
    const Vector3 dir = Vector3(0, -1, 1).normalized();
    ProjectilePredict::Set(2, Vector3(0, 1, 0), dir, 20, -9.8f, 0.6f, 0.5f, dir * 20);
    const int steps = ProjectilePredict::Calc(128, 0.02f);
    // Two steps are run per point, so 128 points would take 256. The second bounce uses up the
    // limit and ends the run sooner.
    EXPECT_LT(steps, 256);
    ASSERT_EQ(ProjectilePredict::GetBounces().size(), 2u);
    EXPECT_NEAR(ProjectilePredict::GetBounces()[0].normal.y, 1, 1e-3f);
    EXPECT_EQ(ProjectilePredict::Get().size(), 128u);
    EXPECT_EQ(ProjectilePredict::Get().back(), ProjectilePredict::GetBounces()[1].point);
    // Without a limit it runs every step.
    ProjectilePredict::Set(99, Vector3(0, 1, 0), dir, 20, -9.8f, 0.6f, 0.5f, dir * 20);
    // 16 points at two steps each. The limit of 99 is not reached within them, so nothing cuts the
    // run short.
    EXPECT_EQ(ProjectilePredict::Calc(16, 0.02f), 32);
}

}  // namespace
