// A scripted game server on 127.0.0.1 plays a bomb round on the yard: the local player is shot dead,
// his death camera turns to the killer, then follows the living team-mate, whose moves and shots
// the server goes on reporting. Three pictures in build/<preset>/pictures: deathcam_killer.png (the
// turn to the killer), deathcam_spectated.png (the team-mate's weapon while he walks) and
// deathcam_spectated_shot.png (just after his shots). While he is followed, every weapon he takes up
// sets the crosshair by its class.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "combat/DeathCam.h"
#include "combat/GOC.h"
#include "combat/Shooter.h"
#include "combat/ShooterDeathCam.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "core/WeaponObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/HUDCrosshair.h"
#include "match/CamChanger.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "net/Client.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/Pixels.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/VCGen.h"

using GameClass::PlayerData;
using gctest::Frame;
using testsupport::ScriptedTcpPeer;

namespace {

class SpectatorPicture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(640, 400)) GTEST_SKIP() << "no OpenGL on this machine";
        engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_yard"});
        BaseClient::SetRealTimeSource([] { return 0.0f; });
        Main::UseMeshCacheLoad = false;
        Main::UseNewWeaponData = false;
        Items::Load();
        Main::UseMeshCacheLoad = true;
        VCGen::CacheHandsTemplate();
        PrefabGen::CreateMuzzles();
        GameObject* core = GameObject::Create("Core");
        Object::DontDestroyOnLoad(core);
        client = core->AddComponent<Client>();
        core->AddComponent<PLH>();
        GameObject* weapon = GameObject::Create("Weapon");
        Object::DontDestroyOnLoad(weapon);
        weapon->AddComponent<Shooter>();
        weapon->AddComponent<GOC>();  // drives the death camera every frame
        GameObject::Create("SpectatorWeapon")->AddComponent<ShooterDeathCam>();
        DeathCam::Init();
        ASSERT_TRUE(testsupport::MakeHud());
    }

    bool StepUntil(const std::function<bool()>& pred, int ms = 3000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            Step(1, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    Client* client = nullptr;
};

// The crosshair a followed player's weapon gives: (arms shown, dot shown, turned).
struct CrosshairLook {
    bool arms, dot, turned;
    bool operator==(const CrosshairLook&) const = default;
};

CrosshairLook ShownCrosshair() {
    const HUDCrosshair* h = HUDCrosshair::cs;
    return {h->crosshair[0]->gameObject()->activeSelf(), h->crosshair_img[4]->gameObject()->activeSelf(),
            HUDCrosshair::bCrosshairRotate};
}

TEST_F(SpectatorPicture, AFollowedPlayersWeaponSetsTheCrosshairByItsClass) {
    ScriptedTcpPeer peer;
    client->Set("127.0.0.1", peer.Port());
    client->Connect();
    ASSERT_TRUE(client->isConnected());
    ASSERT_TRUE(peer.Accept());
    Step(1, 0.0f);
    const int rifle = Items::GetItemID("AK47");
    const std::vector<Frame> join = {
        Frame(0).B(0).B(0).B(2).Z("yard"),
        Frame(2).B(0).Z("Me").B(0).L(1).B(0).B(0).B(0),
        Frame(2).B(1).Z("Foe").B(1).L(2).B(0).B(1).B(0),
        Frame(2).B(2).Z("Mate").B(0).L(3).B(0).B(2).B(0),
        Frame(6).B(0).V(0, 0.1f, -8).F(0),
        Frame(6).B(1).V(2, 0.1f, 8).F(190),
        Frame(6).B(2).V(-4, 0.1f, -6).F(30),
        Frame(26).B(2).B(rifle).B(0).B(0).B(0).B(0).B(0).B(0),
        Frame(13).B(2).B(0),
        Frame(10).B(1).B(0).B(3).B(rifle),
    };
    for (const Frame& f : join) ASSERT_TRUE(peer.Send(f.b));
    ASSERT_TRUE(StepUntil([] { return DeathCam::show(); }));
    StepSeconds(5.5f);
    ASSERT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::SpecCam);
    ASSERT_EQ(DeathCam::FollowId(), 2);
    ShooterDeathCam* view = ShooterDeathCam::cs;
    ASSERT_TRUE(view && HUDCrosshair::cs);
    ASSERT_EQ(HUDCrosshair::crosshair_type, 0) << "the options' plain crosshair";

    const CrosshairLook plain{true, false, false}, turned{true, false, true}, dot{false, true, false};
    struct Case {
        const char* code;
        int slot;
        CrosshairLook look;
    } cases[] = {
        {"NOVA", 0, turned},   {"MP9", 0, plain},     {"GLOCK18", 1, plain},    {"AWP", 0, plain},
        {"KNIFECT", 2, plain}, {"HEGRENADE", 3, dot}, {"SMOKEGRENADE", 3, dot}, {"FLASHGRENADE", 3, dot},
        {"MOLOTOV", 3, plain}, {"M60", 0, plain},     {"XM1014", 0, turned},    {"AK47", 0, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int id = Items::GetItemID(c.code);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(peer.Send(Frame(26).B(2).B(id).B(0).B(0).B(0).B(0).B(0).B(0).b));
        ASSERT_TRUE(peer.Send(Frame(13).B(2).B(c.slot).b));
        ASSERT_TRUE(StepUntil(
            [&] { return view->currweapon && view->currweapon->it && view->currweapon->it->id == id; }));
        EXPECT_EQ(ShownCrosshair(), c.look);
    }
}

TEST_F(SpectatorPicture, KilledPlayerTurnsToTheKillerThenWatchesTheTeamMatesWeapon) {
    const int rifle = Items::GetItemID("AK47");
    ASSERT_GT(rifle, 0);
    ScriptedTcpPeer peer;
    client->Set("127.0.0.1", peer.Port());
    client->Connect();
    ASSERT_TRUE(client->isConnected());
    ASSERT_TRUE(peer.Accept());
    Step(1, 0.0f);

    // The bomb round: me and a team-mate against a foe at the far wall, all with rifles.
    const std::vector<Frame> join = {
        Frame(0).B(0).B(0).B(2).Z("yard"),
        Frame(2).B(0).Z("Me").B(0).L(1).B(0).B(0).B(0),
        Frame(2).B(1).Z("Foe").B(1).L(2).B(0).B(1).B(0),
        Frame(2).B(2).Z("Mate").B(0).L(3).B(0).B(2).B(0),
        Frame(6).B(0).V(0, 0.1f, -8).F(0),
        Frame(6).B(1).V(2, 0.1f, 8).F(190),
        Frame(6).B(2).V(-4, 0.1f, -6).F(30),
        Frame(26).B(1).B(rifle).B(0).B(0).B(0).B(0).B(0).B(0),
        Frame(26).B(2).B(rifle).B(1).B(0).B(0).B(0).B(0).B(0),
        Frame(13).B(1).B(0),
        Frame(13).B(2).B(0),
    };
    for (const Frame& f : join) ASSERT_TRUE(peer.Send(f.b));
    ASSERT_TRUE(StepUntil([] {
        const PlayerData* mate = PLH::Get(2);
        return Controll::localid == 0 && mate && mate->currwpn && PLH::Get(1) && PLH::Get(1)->currwpn;
    }));
    StepSeconds(0.5f);
    ASSERT_EQ(CamChanger::current, GameCamera::ControlCamera);

    // The foe shoots me dead.
    ASSERT_TRUE(peer.Send(Frame(8).B(1).B(0).B(3).b));
    ASSERT_TRUE(peer.Send(Frame(10).B(1).B(0).B(3).B(rifle).b));
    ASSERT_TRUE(StepUntil([] { return DeathCam::show(); }));
    EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::DeathCam);
    EXPECT_EQ(CamChanger::current, GameCamera::DeathCamera);
    EXPECT_EQ(DeathCam::trKillerFollow.get(), PLH::Get(1)->po->go->transform());

    // Half way through the turn the killer is in front of the camera.
    StepSeconds(3.5f);
    Transform* cam = DeathCam::goCam->transform();
    const Vector3 head = PLH::Get(1)->po->go->transform()->position() + Vector3(0, 1.4f, 0);
    EXPECT_LT(Vector3::Angle(cam->forward(), head - cam->position()), 2.0f);
    auto killer = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(killer);
    SavePng(*killer, "deathcam_killer.png");
    const Vector3 onScreen = DeathCam::GetCamera()->WorldToViewportPoint(head);
    EXPECT_NEAR(onScreen.x, 0.5f, 0.05f);
    EXPECT_NEAR(onScreen.y, 0.5f, 0.05f);

    // Five seconds after the death the bomb mode follows the living team-mate, from inside.
    StepSeconds(2.0f);
    ASSERT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::SpecCam);
    EXPECT_EQ(DeathCam::FollowId(), 2);
    ShooterDeathCam* view = ShooterDeathCam::cs;
    ASSERT_TRUE(view && view->currweapon);
    PlayerData* mate = PLH::Get(2);
    EXPECT_EQ(view->currweapon, mate->currwpn->deathCamWeapon);
    EXPECT_TRUE(mate->SpectatingMode);

    // The server goes on with the team-mate: he walks forward and fires twice.
    ASSERT_TRUE(peer.Send(Frame(1).B(2).V(-3.5f, 0.1f, -5).F(2).F(30).B(GameClass::plus_z).b));
    StepSeconds(0.3f);
    EXPECT_EQ(mate->move[1], 1);
    auto walking = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(walking);
    SavePng(*walking, "deathcam_spectated.png");
    ASSERT_TRUE(peer.Send(Frame(8).B(2).b));
    ASSERT_TRUE(peer.Send(Frame(8).B(2).b));
    ASSERT_TRUE(StepUntil([&] { return view->spc == 1; }));
    EXPECT_EQ(view->curranim, view->currweapon->anim_attack);
    EXPECT_TRUE(view->currweapon->bMuzzle);
    EXPECT_EQ(Shooter::TakeKick(), Vector3::zero()) << "nothing reaches the local view";
    StepSeconds(0.01f);
    auto spectated = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(spectated);
    SavePng(*spectated, "deathcam_spectated_shot.png");
    // The weapon is drawn below and right of the centre, in front of the yard (its root may sit
    // a little under the frame's lower edge).
    const Vector3 at =
        DeathCam::GetCamera()->WorldToViewportPoint(view->currweapon->goWeapon->transform()->position());
    EXPECT_TRUE(at.x > 0.5f && at.x < 1 && at.y > -0.25f && at.y < 0.5f && at.z > 0) << at.x << " " << at.y;
}

}  // namespace
