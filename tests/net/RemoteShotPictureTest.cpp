// A scripted game server on 127.0.0.1 puts the local player and a foe into the yard; the foe stands
// left of the game-start volume and fires across it at the east wall. His sniper rifle's tracer runs
// through the volume to the wall, and his rifle's muzzle flash shows over its muzzle for one flash
// time. Pictures in build/<preset>/pictures: remote_tracer.png and remote_muzzle_flash.png.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "combat/GOC.h"
#include "combat/Shooter.h"
#include "combat/Tracer.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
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

class RemoteShotPicture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(1280, 720)) GTEST_SKIP() << "no OpenGL on this machine";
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
        weapon->AddComponent<GOC>();  // drives the tracers every frame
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

    // Joins the yard: me south-east of the foe, looking at him; the foe left of the game-start
    // volume, facing east across it, with `weapon` in his hands.
    void Join(ScriptedTcpPeer& peer, int weapon) {
        client->Set("127.0.0.1", peer.Port());
        client->Connect();
        ASSERT_TRUE(client->isConnected());
        ASSERT_TRUE(peer.Accept());
        Step(1, 0.0f);
        const std::vector<Frame> join = {
            Frame(0).B(0).B(0).B(2).Z("yard"),
            Frame(2).B(0).Z("Me").B(0).L(1).B(0).B(0).B(0),
            Frame(2).B(1).Z("Foe").B(1).L(2).B(0).B(1).B(0),
            Frame(6).B(0).V(-3, 0.1f, -9.5f).F(330),
            Frame(6).B(1).V(-6, 0.1f, -5).F(90),
            Frame(26).B(1).B(weapon).B(0).B(0).B(0).B(0).B(0).B(0),
            Frame(13).B(1).B(0),
        };
        for (const Frame& f : join) ASSERT_TRUE(peer.Send(f.b));
        ASSERT_TRUE(StepUntil([] {
            const PlayerData* foe = PLH::Get(1);
            return Controll::localid == 0 && Controll::csCam && foe && foe->currwpn;
        }));
        // Level, due east.
        ASSERT_TRUE(peer.Send(Frame(1).B(1).V(-6, 0.1f, -5).F(0).F(90).B(0).b));
        StepSeconds(0.5f);
        ASSERT_NEAR(PLH::Get(1)->Dir.x, 1.0f, 1e-3f);
    }

    Client* client = nullptr;
};

TEST_F(RemoteShotPicture, ATracerAcrossTheGameStartVolumeReachesTheWallBehindIt) {
    const int sniper = Items::GetItemID("AWP");
    ASSERT_GT(sniper, 0);
    ScriptedTcpPeer peer;
    ASSERT_NO_FATAL_FAILURE(Join(peer, sniper));
    GameObject* volume = GameObject::Find("trigger_gamestart");
    ASSERT_TRUE(volume) << "the yard's game-start volume";

    Tracer::p.clear();
    ASSERT_TRUE(peer.Send(Frame(8).B(1).b));
    ASSERT_TRUE(StepUntil([] { return !Tracer::p.empty(); }));
    const Tracer::TracerData& t = Tracer::p.back();
    EXPECT_GT(t.start.x, -6.5f);
    EXPECT_LT(t.start.x, volume->transform()->position().x - 2.0f) << "fired from the volume's west";
    EXPECT_NEAR(t.end.x, 11.75f, 0.05f) << "the east wall's face, not the volume";
    EXPECT_NEAR(t.end.z, t.start.z, 0.01f) << "straight east";
    StepSeconds(0.05f);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "remote_tracer.png");
}

TEST_F(RemoteShotPicture, TheRemoteRiflesFlashShowsOverItsMuzzleForOneFlashTime) {
    const int rifle = Items::GetItemID("AK47");
    ASSERT_GT(rifle, 0);
    ScriptedTcpPeer peer;
    ASSERT_NO_FATAL_FAILURE(Join(peer, rifle));
    GameClass::PlayerWeaponObject* w = PLH::Get(1)->currwpn.get();
    ASSERT_TRUE(w->trBoneMuzzle && w->goMuzzle[0]);
    engine::Camera* cam = Controll::csCam.get();

    ASSERT_TRUE(peer.Send(Frame(8).B(1).b));
    ASSERT_TRUE(StepUntil([&] { return w->bMuzzle; }));
    auto firing = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(firing);
    SavePng(*firing, "remote_muzzle_flash.png");
    const Vector3 muzzle = cam->WorldToScreenPoint(w->trBoneMuzzle->position());
    ASSERT_GT(muzzle.z, 0.0f);
    // The same frame drawn again (no time passes) with the flash put out: what differs is the flash
    // alone, whatever the shot did to the body, the crosshair or the HUD.
    std::vector<GameObject*> lit;
    for (auto& m : w->goMuzzle)
        if (m && m->activeSelf()) lit.push_back(m.get());
    ASSERT_EQ(lit.size(), 1u) << "one of the two flashes is up";
    lit[0]->SetActive(false);
    Step(1, 0.0f);
    auto dark = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(dark);
    lit[0]->SetActive(true);
    testsupport::PixelBox flash;
    for (int y = 0; y < firing->height(); ++y)
        for (int x = 0; x < firing->width(); ++x) {
            const Color c = firing->GetPixel(x, y), b = dark->GetPixel(x, y);
            if (c.r + c.g + c.b > b.r + b.g + b.b + 0.15f) flash.Add(x, y);
        }
    ASSERT_GT(flash.count, 0) << "no flash drawn";
    EXPECT_GE(std::max(flash.x1 - flash.x0, flash.y1 - flash.y0) + 1, 15) << "too small to be seen";
    EXPECT_TRUE(muzzle.x >= flash.x0 - 4 && muzzle.x <= flash.x1 + 4 && muzzle.y >= flash.y0 - 4 &&
                muzzle.y <= flash.y1 + 4)
        << "over the muzzle at " << muzzle.x << ", " << muzzle.y;

    // 0.025 s on it is out.
    StepSeconds(0.025f);
    EXPECT_FALSE(w->bMuzzle);
    EXPECT_FALSE(lit[0]->activeSelf());
}

}  // namespace
