// The short-lived things of a match: the timed clean-up list, bullet holes on a wall (local ones
// reported to a scripted game server on 127.0.0.1), tracers, blood, rate-limited sounds and the
// roll-off curve.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/Tracer.h"
#include "core/Game.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "match/Controll.h"
#include "menus/GUIOptions.h"
#include "net/Client.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"

using engine::Physics;
using engine::RaycastHit;

namespace {

// Drives the combat effects through their static entry points and checks the static lists they
// fill: GOC::p for timed clean-up, Misc::BulletHole with its pool BulletHolePull, and Tracer::p
// with its pool pl. SetUp puts up the clean-up component and a wall, then a test adds effects and
// steps the engine by frames or seconds to watch entries expire, fade or return to a pool. Sounds
// are counted through the audio device's voice ids. Those lists, Controll::asW and the options are
// shared state, so the tests count on starting with empty hole and tracer lists, and put back the
// options they change.
class Effects : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartEngine();
        GameObject::Create("goc")->AddComponent<GOC>();
        // A 4 x 4 wall whose face is the plane z = -0.1.
        GameObject* wall = GameObject::Create("wall");
        wall->AddComponent<engine::BoxCollider>()->size = Vector3(4, 4, 0.2f);
        Step();
    }
    // The wall hit by a ray straight ahead from (x, y, -5).
    static RaycastHit Shoot(float x, float y) {
        RaycastHit hit;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        // A miss is recorded as a failure and the hit goes back as it is. From z = -5 the face is
        // 4.9 units away, well within the 20.
        EXPECT_TRUE(Physics::Raycast(Vector3(x, y, -5), Vector3(0, 0, 1), hit, 20.0f));
        return hit;
    }
    // A weapon audio source that is active and enabled.
    static engine::AudioSource* WeaponSource() {
        GameObject* go = GameObject::Create("cam");
        Controll::asW = go->AddComponent<engine::AudioSource>();
        return Controll::asW.get();
    }
    // One-shots started on the device since the last call.
    int VoicesStarted() {
        // Counts sounds by playing a silent probe and comparing its id with the previous probe's,
        // which relies on the device handing out consecutive ids. With the last probe at 7 and two
        // sounds at 8 and 9, the new probe gets 10, and 10 - 7 - 1 = 2. The first call has no
        // earlier probe, so it returns 0 and only sets the baseline.
        auto probe = engine::AudioClip::Load("sounds/hitmark");
        const int id = engine::AudioSystem::Device().Play(probe, {}, 0.0f);
        engine::AudioSystem::Device().Stop(id);
        const int n = lastProbe ? id - lastProbe - 1 : 0;
        lastProbe = id;
        return n;
    }
    int lastProbe = 0;
};

// Ten entries fall due at the same moment, yet a frame may destroy just one. A Ref turns false
// once its object is destroyed, so after frame i the objects 0 to i must be gone and the later
// ones alive.
TEST_F(Effects, TimedListDestroysOnePerFrameInOrderAndClearsAtMostAHundredPositions) {
    std::vector<Ref<GameObject>> objs;
    for (int i = 0; i < 10; ++i) {
        objs.push_back(GameObject::Create("o" + std::to_string(i)));
        GOC::Add(objs.back().get(), 0.5f, 0);
    }
    StepSeconds(0.5f);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        Step();
        for (int j = 0; j < 10; ++j) EXPECT_EQ(static_cast<bool>(objs[j]), j > i) << j;
    }
    EXPECT_TRUE(GOC::p.empty());

    // Entries of other groups count toward the hundred positions too.
    GOC::Add(GameObject::Create("world"), 100.0f, 0);
    for (int i = 0; i < 150; ++i) GOC::Add(GameObject::Create("banner"), 100.0f, 2);
    GOC::Clear(2);
    // One call looks at positions 0 to 99. Position 0 holds the world entry, which stays, so 99
    // banners go: 151 - 99 = 52 entries, 51 of them banners.
    ASSERT_EQ(GOC::p.size(), 52u) << "the first 99 banners after the world entry go";
    EXPECT_EQ(GOC::p[0].layer, 0);
    GOC::Clear(2);
    GOC::Clear(2);
    EXPECT_EQ(GOC::p.size(), 1u);

    // An object destroyed elsewhere is simply forgotten when its time comes.
    GameObject* gone = GameObject::Create("gone");
    GOC::Add(gone, 0.0f, 0);
    Object::DestroyImmediate(gone);
    Step(2);
    EXPECT_EQ(GOC::p.size(), 1u);
}

TEST_F(Effects, TimedListKeepsAtMostSixtyOverdueByDroppingTheOldestAtOnce) {
    // Effects faster than one a frame: 200 that expire together, among entries not yet due.
    GOC::Add(GameObject::Create("later"), 100.0f, 0);
    std::vector<Ref<GameObject>> objs;
    // All 200 share one due time. The first frame past it drops 0 to 139 and keeps 140 to 199,
    // which with the two later entries makes 62. The next frame takes 140, hence the check for 141
    // and up.
    for (int i = 0; i < 200; ++i) {
        objs.push_back(GameObject::Create("fx" + std::to_string(i)));
        GOC::Add(objs.back().get(), 0.5f, 0);
    }
    GOC::Add(GameObject::Create("later too"), 100.0f, 0);
    StepSeconds(0.5f);
    Step();
    // One frame leaves the newest 60 overdue, and the entries not due, in their order.
    ASSERT_EQ(GOC::p.size(), 62u);
    EXPECT_EQ(GOC::p.front().go->name, "later");
    EXPECT_EQ(GOC::p.back().go->name, "later too");
    Step();  // the objects destroyed in a frame are gone at its end
    for (int i = 0; i < 200; ++i) EXPECT_EQ(static_cast<bool>(objs[static_cast<size_t>(i)]), i >= 141) << i;
    // From there the pacing is one a frame again, oldest first.
    EXPECT_EQ(GOC::p.size(), 61u);
    Step();
    EXPECT_EQ(GOC::p.size(), 60u);
    EXPECT_FALSE(objs[141]);
    EXPECT_TRUE(objs[142]);
}

TEST_F(Effects, LocalHolesFitTheWallAreReportedAndGoBackToThePool) {
    testsupport::ScriptedTcpPeer peer;
    Client* client = GameObject::Create("Client")->AddComponent<Client>();
    client->Set("127.0.0.1", peer.Port());
    client->Connect();
    ASSERT_TRUE(peer.Accept());
    // The join has to be read here, or the later ReceiveFrame would return it in place of the
    // hole's report.
    ASSERT_TRUE(peer.ReceiveFrame());  // the join

    Misc::CreateHole(Shoot(0.5f, 0.5f));
    ASSERT_EQ(Misc::BulletHole.size(), 1u);
    Ref<GameObject> hole = Misc::BulletHole[0].go;
    Transform* t = hole->transform();
    EXPECT_NEAR(t->position().z, -0.11f, 1e-4f) << "just off the face";
    EXPECT_LT((t->forward() - Vector3(0, 0, -1)).magnitude(), 1e-4f) << "facing along the normal";
    EXPECT_NEAR(t->localScale().x, 0.2f, 1e-6f);
    auto sent = peer.ReceiveFrame(500);
    ASSERT_TRUE(sent);
    EXPECT_EQ((*sent)[1], 24);

    struct Case {
        const char* what;
        float x;
        int option;
    } refused[] = {{"over the wall's edge", 1.95f, 1}, {"holes switched off", 0.0f, 0}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        GUIOptions::r_bullethole = c.option;
        // The wall ends at x = 2 and a hole is 0.2 wide, so one centred at 1.95 would reach 2.05
        // and is refused. The second case hits the middle of the wall, so only the switched-off
        // option can be what stops it.
        Misc::CreateHole(Shoot(c.x, 0));
        EXPECT_EQ(Misc::BulletHole.size(), 1u);
        EXPECT_FALSE(peer.ReceiveFrame(100)) << "nothing reported";
    }
    // Must be on again before the pool check below, since with the option at 0 the last CreateHole
    // would be refused.
    GUIOptions::r_bullethole = 1;

    StepSeconds(10.1f);
    EXPECT_TRUE(Misc::BulletHole.empty()) << "ten seconds of life";
    ASSERT_EQ(Misc::BulletHolePull.size(), 1u);
    // An expired hole is switched off, not destroyed: the Ref stays valid, and the same object is
    // expected back from the next CreateHole.
    EXPECT_TRUE(hole && !hole->activeSelf());
    Misc::CreateHole(Shoot(-0.5f, 0));
    ASSERT_EQ(Misc::BulletHole.size(), 1u);
    EXPECT_EQ(Misc::BulletHole[0].go, hole) << "the pooled hole is reused";
    EXPECT_TRUE(hole->activeSelf());
}

TEST_F(Effects, NetworkHolesStopAtTheLimitOnlyWithoutAPooledHole) {
    // These holes come with a position and normal instead of a ray hit, and no surface is needed
    // under them. They sit at z 0 to 64, one unit apart, so that the deletions below can be
    // counted by z.
    for (int i = 0; i < 65; ++i) Misc::CreateHole(Vector3(0, 0, static_cast<float>(i)), Vector3(0, 1, 0));
    ASSERT_EQ(Misc::BulletHole.size(), 65u);
    Misc::CreateHole(Vector3(1, 1, 1), Vector3(0, 1, 0));
    EXPECT_EQ(Misc::BulletHole.size(), 65u) << "dropped";

    // Within 0.6 of the centre of cell (0, 0, 3): the holes at z 3 and 4 go back to the pool, and
    // the next one takes a pooled hole.
    Misc::DeleteHoles(0, 0, 3);
    ASSERT_EQ(Misc::BulletHole.size(), 63u);
    ASSERT_EQ(Misc::BulletHolePull.size(), 2u);
    Misc::CreateHole(Vector3(1, 1, 1), Vector3(0, 1, 0));
    ASSERT_EQ(Misc::BulletHole.size(), 64u);
    EXPECT_EQ(Misc::BulletHole.back().go->transform()->position(), Vector3(1, 1, 1));
    EXPECT_TRUE(Misc::BulletHole.back().go->activeSelf());

    // A box from z 10, 4 deep: within size + 0.1 of the corner cell's centre, so z 7 to 14.
    Misc::DeleteHoles(engine::Vector3Int(0, 0, 10), engine::Vector3Int(1, 1, 4));
    // The corner cell's centre is z = 10.5 and the reach 4.1 both ways, so 6.4 to 14.6 holds eight
    // holes. One was still pooled after the reuse above, and 1 + 8 = 9.
    EXPECT_EQ(Misc::BulletHolePull.size(), 9u);
}

TEST_F(Effects, TracersStreakAlongTheShotOrLingerAndFade) {
    struct Case {
        float length;
        float travel;   // where the streak stops
        float seconds;  // about how long it shows
    } cases[] = {{100, 90, 0.6f}, {600, 500, 500.0f / 150.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Tracer::Add(Vector3(), Vector3(0, 0, c.length), 0);
        ASSERT_EQ(Tracer::p.size(), 1u);
        Ref<engine::LineRenderer> lr = Tracer::p[0].csLR;
        EXPECT_EQ(lr->GetPosition(1), Vector3(0, 0, 10)) << "a 10-unit streak";
        float shown = 0;
        // The bound of 10 seconds ends the loop if a tracer never expires, so a failure shows up
        // in the checks below and not as a hang.
        while (!Tracer::p.empty() && shown < 10) {
            Step(1, 0.01f);
            shown += 0.01f;
        }
        // The tail moves at 150 units a second and stops 10 short of the target, but after 500
        // units at the latest: 90 / 150 = 0.6 s for a shot of 100, 500 / 150 = 3.33 s for one of
        // 600. A step of 0.01 s moves it 1.5 units, which is why the end point below is allowed
        // 1.6.
        EXPECT_NEAR(shown, c.seconds, 0.03f);
        EXPECT_NEAR(lr->GetPosition(1).z, c.travel + 10, 1.6f);
        ASSERT_EQ(Tracer::pl.size(), 1u) << "back in the pool";
        EXPECT_FALSE(lr->gameObject()->activeSelf());
    }

    // Type 1 spans the whole shot at once and stays in place while it fades. Its start rises 0.01
    // units a second, so the checks at 1.0 s and 1.98 s expect 0.01 and 0.02.
    Tracer::Add(Vector3(), Vector3(0, 0, 50), 1);
    ASSERT_EQ(Tracer::pl.size(), 0u) << "the pooled line is taken";
    Ref<engine::LineRenderer> lr = Tracer::p[0].csLR;
    EXPECT_FLOAT_EQ(lr->startWidth, 0.01f);
    EXPECT_EQ(lr->GetPosition(1), Vector3(0, 0, 50));
    StepSeconds(1.0f, 0.01f);
    EXPECT_NEAR(lr->startColor.a, 0.125f, 0.01f);
    EXPECT_NEAR(lr->GetPosition(0).y, 0.01f, 0.001f);
    StepSeconds(0.98f, 0.01f);
    EXPECT_NEAR(lr->startColor.a, 0.0f, 0.01f);
    EXPECT_NEAR(lr->GetPosition(0).y, 0.02f, 0.001f) << "risen 0.02 units";
    Step(5, 0.01f);
    EXPECT_TRUE(Tracer::p.empty());

    // Shorter than a streak: shown for one frame, either type.
    for (int type : {0, 1}) {
        Tracer::Add(Vector3(), Vector3(0, 0, 5), type);
        Step();
        // A shot of 5 leaves a 10-unit streak no distance to travel, but the entry still has to
        // outlast its first step and go on the second.
        EXPECT_FALSE(Tracer::p.empty());
        Step();
        EXPECT_TRUE(Tracer::p.empty()) << type;
    }
}

TEST_F(Effects, BloodPuffsTakeTheThemeColourAndDecalsNeedAFlatSurface) {
    for (int theme : {0, 1}) {
        Game::theme = theme;
        Misc::CreateBlood(Vector3(0, 1, -3), 0.7f);
        GameObject* puff = GOC::p.back().go.get();
        ASSERT_TRUE(puff);
        EXPECT_EQ(puff->name, "blood");
        auto* ps = puff->GetComponent<engine::ParticleSystem>();
        ASSERT_TRUE(ps);
        EXPECT_EQ(ps->startColor, theme == 1 ? Color(0, 0.5f, 8, 1) : Color(0.8f, 0.05f, 0, 1));
        EXPECT_FLOAT_EQ(ps->startSize, 0.7f);
        EXPECT_FLOAT_EQ(ps->startLifetime, 0.3f);
        // The particles live 0.3 s and the object is due after 1 s, so the puff has finished
        // before its object is taken away.
        EXPECT_NEAR(GOC::p.back().deathtime - Time::time(), 1.0f, 1e-4f);
    }
    Game::theme = 0;

    const size_t before = GOC::p.size();
    Misc::CreateDecalBlood(Shoot(0, 0), 0);
    ASSERT_EQ(GOC::p.size(), before + 1) << "a decal for ten seconds";
    EXPECT_EQ(GOC::p.back().go->name.rfind("Blood", 0), 0u);
    // The ray still hits the wall, 0.2 inside its edge. The decal reaches further than that and is
    // dropped.
    Misc::CreateDecalBlood(Shoot(1.8f, 0), 0);
    EXPECT_EQ(GOC::p.size(), before + 1) << "hanging over the edge";

    GUIOptions::r_blood = 0;
    // The same call is repeated below with blood on and adds an entry, so here only the option can
    // hold it back.
    Misc::CreateWallBlood(Vector3(0, 0, -2), Vector3(0, 0, 1), Physics::kDefaultRaycastLayers, 0);
    EXPECT_EQ(GOC::p.size(), before + 1) << "blood is off";
    GUIOptions::r_blood = 1;
    Misc::CreateWallBlood(Vector3(0, 0, -4), Vector3(0, 0, 1), Physics::kDefaultRaycastLayers, 0);
    EXPECT_EQ(GOC::p.size(), before + 1) << "the wall is beyond 3 units";
    // From z = -2 the wall is 1.9 units off, within the 3. From -4 it was 3.9.
    Misc::CreateWallBlood(Vector3(0, 0, -2), Vector3(0, 0, 1), Physics::kDefaultRaycastLayers, 0);
    EXPECT_EQ(GOC::p.size(), before + 2);
}

TEST_F(Effects, HitMarkersStaySilentWithinFiftyMillisecondsOfTheLastCall) {
    Misc::PlayHitMark();  // no weapon source: nothing, but the limit moves
    WeaponSource();
    Step(1, 0.1f);
    // Sets the baseline for the counts that follow; the return value is of no use yet.
    VoicesStarted();
    struct Call {
        float after;  // seconds after the previous call
        int plays;
    } calls[] = {{0.0f, 1}, {0.03f, 0}, {0.04f, 0}, {0.06f, 1}};
    for (const Call& c : calls) {
        SCOPED_TRACE(c.after);
        if (c.after > 0) Step(1, c.after);
        // A silent call moves the limit too. The third call comes 0.07 s after the last sound but
        // only 0.04 s after the last call, so it stays silent; the fourth waits 0.06 s and plays.
        Misc::PlayHitMark();
        EXPECT_EQ(VoicesStarted(), c.plays);
    }
    // Each kind has its own limit; the plain sounds have none.
    Misc::PlayHitMarkObj();
    Misc::PlayHitSelf();
    Misc::PlayMiss();
    Misc::PlayMiss();
    EXPECT_EQ(VoicesStarted(), 4);
    Controll::asW->gameObject()->SetActive(false);
    Misc::PlayRoundEnd();
    EXPECT_EQ(VoicesStarted(), 0) << "an inactive source";
}

TEST_F(Effects, LogarithmicRollOff) {
    const float ts = 0.1f / 32.0f;
    // Keys double in time from ts = 0.003125 up to 256 ts = 0.8. The next, 1.6, would pass the end
    // at 1, so the last key sits at 1 with its value brought down to 0.
    auto curve = Misc::Logarithmic(ts, 1.0f, 1.0f);
    const auto& keys = curve.keys();
    ASSERT_EQ(keys.size(), 10u) << "ts, 2ts, ... 256ts, then the end";
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(keys[i].time, ts * std::pow(2.0f, static_cast<float>(i)), 1e-6f);
        EXPECT_NEAR(keys[i].value, ts / keys[i].time, 1e-5f);
        const float slope = -ts / (keys[i].time * keys[i].time);
        EXPECT_NEAR(keys[i].inTangent / slope, 1.0f, 0.01f) << "the curve's own slope";
    }
    EXPECT_FLOAT_EQ(keys.back().time, 1.0f);
    EXPECT_FLOAT_EQ(keys.back().value, 0.0f);
    EXPECT_NEAR(keys.back().outTangent, -ts, ts * 0.01f);
    // Doubling a start of 0 would never reach the end, so the start has to be raised first; the
    // bound on the key count checks that it was.
    EXPECT_LT(Misc::Logarithmic(0, 1, 1).keys().size(), 16u) << "a start of 0 is lifted";
    // The second key is at 0.02, and with scale 2 the value is 0.01 / (0.01 + 2 * (0.02 - 0.01)) =
    // 0.01 / 0.03.
    EXPECT_NEAR(Misc::Logarithmic(0.01f, 1, 2).keys()[1].value, 0.01f / 0.03f, 1e-5f);

    struct Case {
        float distance, minDistance, scale, value;
    } cases[] = {{4, 1, 1, 0.25f}, {4, 1, 2, 1.0f / 7.0f}, {0.5f, 1, 2, 2.0f}, {0, 1, 1, 1e6f}};
    // Past the minimum the scale stretches the extra distance: 1 / (1 + 2 * 3) = 1/7. Inside it
    // the scale has no effect, so 0.5 gives 1 / 0.5 = 2. Distance 0 gives a finite 1e6 and not a
    // division by zero.
    for (const Case& c : cases)
        EXPECT_NEAR(Misc::LogarithmicValue(c.distance, c.minDistance, c.scale), c.value, c.value * 1e-5f);
    // A reload adds what the clip lacks, 30 - 10 = 20, limited by what is in reserve, here 5 in
    // the second call.
    EXPECT_EQ(Misc::PredictReloadClip(10, 100, 30), 20);
    EXPECT_EQ(Misc::PredictReloadClip(10, 5, 30), 5);
}

}  // namespace
