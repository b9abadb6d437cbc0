// What the local weapon tells a (scripted) game server: a reload is message 14 and an inspection
// nothing; finding and defusing the planted bomb are messages 52 and 47, and a player of team 1
// sends neither.
#include "combat/Shooter.h"
#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "match/CEntities.h"
#include "match/PLH.h"
#include "tests/net/GameClientTestUtil.h"

using gctest::Bytes;
using gctest::Frame;
using testsupport::ScriptedTcpPeer;

namespace {

// Each test connects first and takes the join off the peer, so that whatever arrives after Arm()
// comes from the weapon calls under test.
class WeaponOnline : public gctest::GameClientFixture {
protected:
    // Leaves _clip unset, since each reload case picks its own against the magazine of 30. The two
    // animations are separate objects, so comparing curranim by pointer tells a reload from an
    // inspection.
    void Arm() {
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        auto w = std::make_shared<GameClass::WeaponObject>();
        w->it = std::make_shared<GameClass::BaseItemInfo>(5, 0, "rifle");
        w->magazine = 30;
        w->_backpack = 90;
        w->anim_reload = std::make_shared<GameClass::Anim>();
        w->anim_inspect = std::make_shared<GameClass::Anim>();
        sh->currweapon = w;
    }
    Shooter* sh = nullptr;
};

TEST_F(WeaponOnline, AReloadIsToldAndAnInspectionIsNot) {
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    ASSERT_TRUE(peer.ReceiveFrame());  // the join
    Arm();

    sh->currweapon->_clip = 30;
    sh->StartReload();
    EXPECT_EQ(sh->curranim, sh->currweapon->anim_inspect);
    EXPECT_TRUE(ReceiveIds(peer).empty()) << "a full clip only inspects";

    // 12 of 30 rounds with 90 in reserve leaves something to load, so the same call now takes the
    // reload path.
    sh->currweapon->_clip = 12;
    sh->StartReload();
    auto f = peer.ReceiveFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(Bytes(f->begin(), f->end()), Frame(14).b);
    EXPECT_TRUE(Controll::inReload) << "until the server's ammunition count";
}

TEST_F(WeaponOnline, OnlyTeamZeroReportsTheBombAndDefusesIt) {
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    ASSERT_TRUE(peer.ReceiveFrame());  // the join
    Arm();
    Controll::gamemode = 2;
    Controll::speed = 0;
    Controll::csCam = GameObject::Create("camera")->AddComponent<engine::Camera>();
    GameObject* bomb = GameObject::Create("bomb");
    // Centred at z 1.5 with a half depth of 0.25, the box has its near face at z 1.25, straight
    // ahead of a camera left at the origin.
    bomb->AddComponent<engine::BoxCollider>()->size = Vector3(0.5f, 0.5f, 0.5f);
    bomb->transform()->SetPosition(Vector3(0, 0, 1.5f));
    bomb->AddComponent<CEntBomb>()->uid = 77;

    PLH::Add(0, "me", 1, 0, 0, 1, 0);
    Controll::localid = 0;
    // Three passes of 7 frames, about 0.12 s each, give a wrong message several chances to appear.
    for (int i = 0; i < 3; ++i) {
        Step(7, 1.0f / 60.0f);
        sh->UpdateDefuse();
    }
    EXPECT_TRUE(ReceiveIds(peer).empty()) << "team 1 never sends 52 or 47";
    EXPECT_FALSE(sh->inDefuse);

    // Only the team changes, so the messages that follow can be put down to it alone.
    PLH::Get(0)->team = 0;
    Step(7, 1.0f / 60.0f);
    sh->UpdateDefuse();
    // One call sends both, 52 before 47. Reading them here also empties the queue for the single
    // frame expected below.
    EXPECT_EQ(ReceiveIds(peer), (std::vector<int>{52, 47}));
    EXPECT_TRUE(sh->inDefuse);

    // Found: only the defuse ray is left, and walking off stops the defuse.
    sh->BombFound = true;
    Controll::speed = 1;
    Step(7, 1.0f / 60.0f);
    sh->UpdateDefuse();
    auto f = peer.ReceiveFrame();
    ASSERT_TRUE(f);
    // Stopping is told with message 47 as well, carrying 0xffffffff instead of the bomb's uid 77.
    EXPECT_EQ(Bytes(f->begin(), f->end()), Frame(47).L(0xffffffffu).b);
    EXPECT_FALSE(sh->inDefuse);
}

}  // namespace
