// A scripted game server on 127.0.0.1 puts the local player and a foe into the yard map; the local
// player fires a rifle, a shotgun and a knife at the foe's body (the rifle also looking down at his
// legs) and throws a grenade. The server
// checks every attack report byte for byte against the foe's hit box found by its own ray.
#include <cstdio>
#include <optional>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/PlayerData.h"
#include "core/WeaponObject.h"
#include "engine/physics/Physics.h"
#include "hud/HUDInv.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "net/MessageIds.h"
#include "tests/net/GameClientTestUtil.h"
#include "weapons_data/VCGen.h"

using gctest::Bytes;
using gctest::Frame;
using testsupport::ScriptedTcpPeer;

namespace {

constexpr int kRifle = 40, kKnife = 41, kShotgun = 42, kGrenade = 64;

class ClassicShot : public gctest::GameClientFixture {
protected:
    // The next attack report among what the server receives.
    std::optional<Bytes> NextAttack(ScriptedTcpPeer& peer) {
        while (auto f = peer.ReceiveFrame(500))
            if ((*f)[1] == 62) return f;
        return std::nullopt;
    }
    // Holds the attack key for one frame with a weapon of the item in the hands; spread and recoil
    // are off, so every ray goes straight along the view.
    void Fire(int item, int caliber) {
        auto w = std::make_shared<GameClass::WeaponObject>();
        w->it = Items::iteminfo[item];
        w->caliber = caliber;
        w->_clip = 10;
        w->firerate = 0.1f;
        w->stability = 0.1f;
        Shooter::cs->currweapon = w;
        Shooter::cs->nextattack = 0;
        ControllTouch::inAttackKey = true;
        Step(1, 0.0f);
        ControllTouch::inAttackKey = false;
    }
    // The report a straight shot from the eye should give: the foe's box and the point on it.
    static Bytes Expected(int rays, float range) {
        const Vector3 eye = Controll::goCharacter->transform()->position() + Vector3(0, 1.621f, 0);
        const Vector3 dir =
            Quaternion::Euler(Controll::GetPlayerRotX(), Controll::GetPlayerRotY(), 0) * Vector3::forward();
        engine::RaycastHit hit;
        Frame f(62);
        if (!engine::Physics::Raycast(eye, dir, hit, range, Shooter::layerMask)) return f.b;
        auto data = PLHUtil::GetHitData(hit.collider.get());
        if (!data) return f.b;
        f.L(static_cast<uint32_t>(Shooter::cs->currattack * 1000.0)).V(eye.x, eye.y, eye.z);
        for (int i = 0; i < rays; ++i) f.B(data->id).B(data->hb).V(hit.point.x, hit.point.y, hit.point.z);
        return f.b;
    }
};

TEST_F(ClassicShot, RifleShotgunAndKnifeReportsAtABodyByteForByte) {
    engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_yard"});
    gctest::Item(kRifle, 3);
    gctest::Item(kKnife, 6);
    gctest::Item(kShotgun, 1);
    gctest::Item(kGrenade, 8);
    // The weapon root, and the player table's component that moves the bodies.
    GameObject::Create("Weapon")->AddComponent<Shooter>();
    GameObject* bodies = GameObject::Create("Bodies");
    Object::DontDestroyOnLoad(bodies);
    bodies->AddComponent<PLH>();
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    Step(1, 0.0f);
    ASSERT_TRUE(peer.Send(Frame(0).B(0).B(0).B(2).Z("yard").b));
    ASSERT_TRUE(peer.Send(Frame(2).B(0).Z("Me").B(0).L(4242).B(1).B(2).B(0).b));
    ASSERT_TRUE(peer.Send(Frame(2).B(1).Z("Foe").B(1).L(777).B(2).B(1).B(1).b));
    // Beside the yard's game-start trigger, which stands across the middle of the way.
    ASSERT_TRUE(peer.Send(Frame(6).B(0).V(3, 0.5f, -8).F(0).b));
    ASSERT_TRUE(
        StepUntil([] { return Controll::active && Controll::isCreated() && Controll::firstspawn; }, 5000));
    // The foe's body exists once the local spawn is through.
    ASSERT_TRUE(peer.Send(Frame(6).B(1).V(3, 0, -4).F(180).b));
    ASSERT_TRUE(StepUntil([] { return PLH::Get(1)->po->tr->position().z < -3.99f; }));
    StepSeconds(1.0f);  // landed
    while (peer.ReceiveFrame(50)) {
    }

    struct Case {
        const char* name;
        int item, caliber, rays;
        float range;
        bool hits;
    } cases[] = {
        {"rifle", kRifle, 1, 1, 100, true},
        {"shotgun, eight pellets on one box", kShotgun, 1, 8, 32, true},
        {"knife out of reach", kKnife, 0, 1, 2.25f, false},
    };
    uint8_t chestBox = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fire(c.item, c.caliber);
        const Bytes expected = Expected(c.rays, c.range);
        EXPECT_EQ(expected.size() > 4, c.hits);
        if (c.rays == 1 && c.hits) chestBox = expected[4 + 4 + 12 + 1];
        auto got = NextAttack(peer);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, expected);
        StepSeconds(0.5f);
    }

    // Looking down at the foe's legs: the rays follow the pitch (looking down is a positive pitch).
    ControllTouch::ty = -1.0f;
    ASSERT_TRUE(StepUntil([] { return Controll::GetPlayerRotX() > 9.0f; }));
    ControllTouch::ty = 0.0f;
    Step(2, 0.0f);
    const float pitch = Controll::GetPlayerRotX();
    ASSERT_LT(pitch, 20.0f);
    // The server's ray is cast before the shot: the foe's hit reaction moves his legs after it.
    Bytes low = Expected(1, 100);
    ASSERT_GT(low.size(), 4u) << "the foe is in sight below the chest at pitch " << pitch;
    EXPECT_NE(low[4 + 4 + 12 + 1], chestBox) << "a lower box than the level shot's";
    Fire(kRifle, 1);
    const auto stamp = static_cast<uint32_t>(Shooter::cs->currattack * 1000.0);
    for (int i = 0; i < 4; ++i) low[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(stamp >> (8 * i));
    auto lowGot = NextAttack(peer);
    ASSERT_TRUE(lowGot);
    EXPECT_EQ(*lowGot, low);
    while (Controll::GetPlayerRotX() > 0.5f && Controll::GetPlayerRotX() < 90.0f) {
        ControllTouch::ty = 1.0f;
        Step(1, 0.0f);
    }
    ControllTouch::ty = 0.0f;
    StepSeconds(0.5f);
    while (peer.ReceiveFrame(50)) {
    }

    // Step up to the foe: the knife reaches it.
    ASSERT_TRUE(peer.Send(Frame(6).B(1).V(3, 0, -6.5f).F(180).b));
    ASSERT_TRUE(StepUntil([] { return PLH::Get(1)->po->tr->position().z < -6.49f; }));
    StepSeconds(0.5f);
    while (peer.ReceiveFrame(50)) {
    }
    Fire(kKnife, 0);
    const Bytes stab = Expected(1, 2.25f);
    ASSERT_GT(stab.size(), 4u) << "the foe is in the knife's reach";
    auto got = NextAttack(peer);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, stab);

    // A grenade throw casts no ray: the report is empty, and the throw itself goes out.
    StepSeconds(0.5f);
    Fire(kGrenade, 0);
    std::vector<int> ids;
    while (auto f = peer.ReceiveFrame(200))
        if ((*f)[1] != 1) ids.push_back((*f)[1]);
    EXPECT_EQ(ids, (std::vector<int>{62, 39}));
}

}  // namespace

namespace {

// A full magazine of the catalogue's AK47, fired with the attack key held: the view climbs by the
// spray kicks its parameter text gives (the first shot of a spray kicks nothing), no more.
TEST_F(ClassicShot, AFullAutomaticBurstClimbsTheViewByTheKicksOfItsText) {
    engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_yard"});
    Main::UseMeshCacheLoad = false;
    Main::UseNewWeaponData = false;
    Items::Load();
    Main::UseMeshCacheLoad = true;
    VCGen::CacheHandsTemplate();
    const int ak = Items::GetItemID("AK47");
    ASSERT_GT(ak, 0);
    GameObject::Create("Weapon")->AddComponent<Shooter>();
    GameObject* bodies = GameObject::Create("Bodies");
    Object::DontDestroyOnLoad(bodies);
    bodies->AddComponent<PLH>();
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    Step(1, 0.0f);
    ASSERT_TRUE(peer.Send(Frame(0).B(0).B(0).B(2).Z("yard").b));
    ASSERT_TRUE(peer.Send(Frame(2).B(0).Z("Me").B(0).L(4242).B(1).B(2).B(0).b));
    ASSERT_TRUE(peer.Send(Frame(6).B(0).V(3, 0.5f, -8).F(0).b));
    ASSERT_TRUE(
        StepUntil([] { return Controll::active && Controll::isCreated() && Controll::firstspawn; }, 5000));
    HUDInv::AddWeapon(0, ak, 777, 0, 0, 0, 0, 0, 0);
    Shooter* sh = Shooter::cs;
    sh->SelectWeapon(0, true, false);
    ASSERT_TRUE(sh->currweapon);
    GameClass::WeaponObject& w = *sh->currweapon;
    w.SetAmmo(w.magazine, 90);
    StepSeconds(1.0f);

    // What the text's recoil gives: from the second shot of the spray on, a kick of
    // recoilvertical x (1 + spc / magazine_ext x recoilpattern).
    ASSERT_LT(w.firerate, 2 * w.stability) << "one spray";
    float expected = 0;
    for (int spc = 1; spc < w.magazine; ++spc)
        expected +=
            w.recoilvertical *
            (1 + (w.magazine_ext > 0 ? static_cast<float>(spc) / w.magazine_ext * w.recoilpattern : 0));
    const float before = Controll::GetPlayerRotX();
    ControllTouch::inAttackKey = true;
    const int rounds = w.magazine;
    for (int i = 0; i < 10000 && w._clip > 0; ++i) Step(1);
    ControllTouch::inAttackKey = false;
    Step(1);  // the last kick reaches the view
    ASSERT_EQ(w._clip, 0);
    // Looking up is a negative pitch, kept in 0..360.
    const float climb = Mathf::DeltaAngle(Controll::GetPlayerRotX(), before);
    std::printf("%d-round burst of the AK47: the text's kicks give %.2f degrees, the view climbed %.2f\n",
                rounds, expected, climb);
    EXPECT_NEAR(climb, expected, 1.0f);
    EXPECT_LT(climb, 20.0f) << "a full magazine keeps the target in sight";
    // Once the trigger is let go the kick is given back.
    StepSeconds(3.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(Controll::GetPlayerRotX(), before), 0.0f, 0.1f);
}

}  // namespace
