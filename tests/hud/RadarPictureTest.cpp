// Pictures of the classic map with the weapon wheel open and the radar in the upper left: once
// from the local player of one team, once spectating a player of the other, and the two side by
// side. Each shows the map's picture, the arrow and the teammates' dots in their team's colour. And
// the radar of a player past the map's edge, whose frame shows no world behind it.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/DeathCam.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/HUD.h"
#include "hud/Radar.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/MapPicture.h"

namespace {

class RadarPicture : public testsupport::MapPictureFixture {
protected:
    RadarPicture() : MapPictureFixture(1280, 720, R"({"type": "Map"}, {"type": "Client"})") {}

    void SetUp() override {
        MapPictureFixture::SetUp();
        if (IsSkipped()) return;
        ASSERT_NE(testsupport::MakeHud(), nullptr);
        GameObject::Find("HUD", true)->BroadcastMessage("LoadEnd");
        ASSERT_NE(Radar::cs, nullptr);
    }

    // A player of the match with an (unseen) body at `pos` facing `yaw`.
    static void Player(int id, int team, Vector3 pos, float yaw) {
        auto p = std::make_shared<GameClass::PlayerData>();
        p->id = id;
        p->team = team;
        p->health = 100;
        p->lerpPos = pos;
        p->po = std::make_shared<GameClass::PlayerObject>();
        p->po->go = GameObject::Create("body_" + std::to_string(id));
        p->po->go->transform()->SetPositionAndRotation(pos, Quaternion::Euler(0, yaw, 0));
        PLH::player[static_cast<size_t>(id)] = p;
    }

    // The colour under the middle of player `id`'s dot.
    static Color DotPixel(const engine::Texture2D& shot, int id) {
        engine::Rect r = Radar::m_PlayerIndicators[static_cast<size_t>(id)]->rtDot->WorldRect();
        return shot.GetPixel(static_cast<int>(r.center().x), static_cast<int>(r.center().y));
    }
};

TEST_F(RadarPicture, WheelOpenAndTheRadarOfEachTeam) {
    ASSERT_NO_FATAL_FAILURE(LoadYard());
    ASSERT_TRUE(Radar::m_Inited) << "the map load turns the radar on";
    ASSERT_TRUE(Radar::cs->goRadarOverview) << "the yard's overview";
    ViewFromSpawn();
    if (!Controll::goCharacter) Controll::goCharacter = GameObject::Create("character");
    Controll::goCharacter->transform()->SetPositionAndRotation(Controll::spawnpos,
                                                               Quaternion::Euler(0, Controll::spawnrot, 0));

    Controll::localid = 0;
    Player(0, 0, Controll::spawnpos, Controll::spawnrot);
    // Teammates of each team well inside the frame (probed), and one of each far off (held at the
    // frame's edge).
    Player(2, 0, Vector3(-6, 0, -3), 90);
    Player(4, 0, Vector3(5, 0, -4), 300);
    Player(6, 0, Vector3(10, 0, 10), 0);
    Player(1, 1, Vector3(2, 0, -2), 200);
    Player(3, 1, Vector3(-3, 0, 3), 135);
    Player(5, 1, Vector3(4, 0, 9), 30);
    Player(7, 1, Vector3(11, 0, -11), 45);

    FillWeaponWheel();
    HUD::SetHealth(100, 100);
    HUD::SetAmmo(30, 90);
    HUD::OnWeaponSelectStart();
    HUD::OnWeaponSelectUpdate(100);  // dragged up: the primary
    StepSeconds(0.4f, 0.02f);

    auto own = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(own);
    SavePng(*own, "radar_wheel_team0.png");
    auto blueish = [](const Color& c) { return c.b > 0.8f && c.r < 0.6f; };
    auto orangeish = [](const Color& c) { return c.r > 0.8f && c.b < 0.6f; };
    for (int id : {2, 4}) {
        ASSERT_TRUE(Radar::m_PlayerIndicators[static_cast<size_t>(id)]->gameObject()->activeSelf()) << id;
        EXPECT_TRUE(blueish(DotPixel(*own, id))) << id;
    }
    for (int id : {1, 3, 5})
        EXPECT_FALSE(Radar::m_PlayerIndicators[static_cast<size_t>(id)]->gameObject()->activeSelf());

    // The local player falls and the spectator camera follows player 3 of the other team.
    DeathCam::Mode = DeathCam::DeathCamMode::SpecCam;
    DeathCam::m_FollowID = 3;
    StepSeconds(0.1f, 0.02f);
    auto spec = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(spec);
    SavePng(*spec, "radar_wheel_team1.png");
    for (int id : {1, 5}) {
        ASSERT_TRUE(Radar::m_PlayerIndicators[static_cast<size_t>(id)]->gameObject()->activeSelf()) << id;
        EXPECT_TRUE(orangeish(DotPixel(*spec, id))) << id;
    }

    // Both pictures side by side.
    const int w = own->width(), h = own->height();
    auto both = engine::Texture2D::Create(2 * w, h, engine::TextureFormat::RGBA32, false);
    std::vector<engine::Color32> px(static_cast<size_t>(2 * w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            px[static_cast<size_t>(y) * 2 * w + x] = own->GetPixels32()[static_cast<size_t>(y) * w + x];
            px[static_cast<size_t>(y) * 2 * w + w + x] = spec->GetPixels32()[static_cast<size_t>(y) * w + x];
        }
    both->SetPixels32(px);
    SavePng(*both, "radar_wheel_both_teams.png");
}

// Past the map's edge the picture slides out of the frame; what is left inside the frame is the
// radar's own backing, with nothing of the bright sky behind it showing through.
TEST_F(RadarPicture, PastTheMapsEdgeTheFrameShowsNoWorld) {
    ASSERT_NO_FATAL_FAILURE(LoadYard());
    ASSERT_TRUE(Radar::cs->goRadarOverview);
    ViewFromSpawn();
    if (!Controll::goCharacter) Controll::goCharacter = GameObject::Create("character");
    // Far beyond the overview's corner: no part of the picture is in the frame, and the view there
    // is open sky.
    const Vector3 corner = Radar::cs->goRadarOverview->transform()->position();
    const Vector3 away = corner + Vector3(Radar::cs->m_MapSize.x + 200, 0, Radar::cs->m_MapSize.y + 200);
    Controll::goCharacter->transform()->SetPositionAndRotation(away, Quaternion::identity());
    Controll::localid = 0;
    Player(0, 0, away, 0);
    StepSeconds(0.1f, 0.02f);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "radar_past_edge.png");

    auto* holder = dynamic_cast<engine::RectTransform*>(Radar::goRadarHolder->transform());
    auto* backing = Radar::goRadarHolder->GetComponent<engine::Image>();
    ASSERT_TRUE(holder && backing);
    Color want = backing->color;
    if (backing->sprite) {
        const Color texel =
            backing->sprite->GetPixel(backing->sprite->width() / 2, backing->sprite->height() / 2);
        want = Color(want.r * texel.r, want.g * texel.g, want.b * texel.b, 1);
    }
    const engine::Rect r = holder->WorldRect();
    // The view right below the radar is bright: what would show through.
    const Color behind = shot->GetPixel(static_cast<int>(r.center().x), static_cast<int>(r.y) - 30);
    ASSERT_GT(behind.b, want.b + 0.3f) << "nothing bright behind the radar to show through";
    // The inside of the frame, clear of its border and of the arrow in the middle.
    int compared = 0, differing = 0;
    for (int y = static_cast<int>(r.y) + 8; y < static_cast<int>(r.y + r.height) - 8; ++y)
        for (int x = static_cast<int>(r.x) + 8; x < static_cast<int>(r.x + r.width) - 8; ++x) {
            if (std::abs(x - r.center().x) <= 16 && std::abs(y - r.center().y) <= 16) continue;
            ++compared;
            const Color p = shot->GetPixel(x, y);
            if (std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b) > 6 / 255.0f)
                ++differing;
        }
    ASSERT_GT(compared, 1000);
    EXPECT_EQ(differing, 0) << "of " << compared << " pixels inside the frame";
}

}  // namespace
