// The radar on the HUD canvas: the picture's offset, the arrow and the dots (team, health, the
// frame's clamp, the zoom's scale), following the spectated player, the offline and no-overview
// cases, the voxel kind's corner pivot, and a holder template that lacks a part.
#include <cmath>
#include <memory>

#include "combat/DeathCam.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/TEX.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "hud/Radar.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "match/VoxelControll.h"
#include "net/Client.h"
#include "tests/hud/HudFixture.h"
#include "world/VoxelRadar.h"

namespace {

// Brings the rotation into 0 to 360, so a turn of -90 compares as 270.
float Angle(const Transform* t) {
    return std::fmod(t->localEulerAngles().z + 360.0f, 360.0f);
}

// The radar comes up in steps: the LoadEnd broadcast registers the component, Start builds and
// shows the holder for the overview in the scene, and each Step then places the picture, arrow and
// dots. An overview must therefore exist before Start, while players and positions may change
// between frames.
class RadarTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // set-up would go on with no HUD.
        if (HasFatalFailure()) return;
        TEX::Init();
        Main::goHUD = GameObject::Find("HUD", true);
        Main::goHUD->BroadcastMessage("LoadEnd");
        ASSERT_NE(Radar::cs, nullptr) << "registered by the broadcast";
        // The client counts as online until a test calls SetOffline, so by default the followed
        // player is looked up in the player table.
        client = GameObject::Create("Core")->AddComponent<Client>();
        Controll::goCharacter = GameObject::Create("character");
        // Slot 0 is still empty here. A test that wants anything to move must add player 0 itself.
        Controll::localid = 0;
    }

    // A flat overview object centred at `o`, 24 m a side, carrying a picture on its material.
    GameObject* Overview(Vector3 o) {
        GameObject* go = GameObject::Create("overview");
        go->transform()->SetPosition(o);
        go->transform()->SetLocalScale(Vector3(24, 24, 1));
        auto* mr = go->AddComponent<engine::MeshRenderer>();
        auto m = std::make_shared<engine::Material>();
        // Kept in a member so a test can check that the radar shows this very texture and not a
        // copy.
        picture = engine::Texture2D::Create(8, 8, engine::TextureFormat::RGBA32, false);
        m->SetMainTexture(picture);
        mr->SetSharedMaterial(m);
        return go;
    }

    // A player with a body at `pos`, facing `yaw` degrees (0: +z).
    GameClass::PlayerData* Player(int id, int team, Vector3 pos, float yaw = 0, int health = 100) {
        // The smoothed position and the body are set to the same point, so the result does not
        // depend on which one the radar reads. The player table owns the entry, and the returned
        // pointer is good only until that slot is filled anew.
        auto p = std::make_shared<GameClass::PlayerData>();
        p->id = id;
        p->team = team;
        p->health = health;
        p->lerpPos = pos;
        p->po = std::make_shared<GameClass::PlayerObject>();
        p->po->go = GameObject::Create("player_" + std::to_string(id));
        p->po->go->transform()->SetPositionAndRotation(pos, Quaternion::Euler(0, yaw, 0));
        PLH::player[static_cast<size_t>(id)] = p;
        return p.get();
    }

    // Moves the local character only, not the body in the player table. Online tests that need
    // both to agree must give the same position to Player.
    void Face(Vector3 pos, float yaw) {
        Controll::goCharacter->transform()->SetPositionAndRotation(pos, Quaternion::Euler(0, yaw, 0));
    }

    // Turns the radar on for the map in the scene, as the end of a map load does.
    void Start() {
        Controll::CreateRadar();
        ASSERT_TRUE(Radar::m_Inited);
        ASSERT_TRUE(Radar::Show);
    }

    static RadarIndicator* Dot(int id) { return Radar::m_PlayerIndicators[static_cast<size_t>(id)].get(); }
    static bool Shown(int id) { return Dot(id)->gameObject()->activeSelf(); }
    // The dot's offset from the middle of the frame: x grows to the east and y to the north, in
    // canvas units.
    static Vector2 At(int id) {
        Vector3 p = Dot(id)->rtDot->localPosition();
        return Vector2(p.x, p.y);
    }
    static Vector2 PictureAt() {
        Vector3 p = Radar::m_MapTextureRT->localPosition();
        return Vector2(p.x, p.y);
    }

    Client* client = nullptr;
    std::shared_ptr<engine::Texture2D> picture;
};

TEST_F(RadarTest, SetUpMakesTheHolderTenDotsAndTheBombMarkerOnce) {
    Overview(Vector3(1, 0, 2));
    Start();
    GameObject* holder = Radar::goRadarHolder.get();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->transform()->parent(), Main::goCanvas->transform());
    EXPECT_EQ(holder->name, "RadarHolder_" + std::to_string(holder->GetInstanceID()));
    const std::string self = std::to_string(Radar::cs->gameObject()->GetInstanceID());
    // A dot is made for each of the ten slots in advance and stays hidden until a frame finds a
    // living teammate to show.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Dot(i));
        EXPECT_EQ(Dot(i)->gameObject()->name, "teamDot_" + std::to_string(i) + "_" + self);
        EXPECT_FALSE(Shown(i));
    }
    EXPECT_EQ(Radar::m_BombIndicator->gameObject()->name, "bombDot_" + self);
    EXPECT_FALSE(Radar::goPlayerIco->activeSelf());
    EXPECT_FALSE(Radar::goBombIco->activeSelf());
    // The zoom is canvas units per metre, so the overview of 24 m a side gives a picture of 172.8
    // units.
    EXPECT_FLOAT_EQ(Radar::m_MapZoom, 7.2f);
    EXPECT_EQ(Radar::m_MapTextureRT->sizeDelta, Vector2(24 * 7.2f, 24 * 7.2f));
    EXPECT_EQ(Radar::m_MapRawImage->texture, picture) << "the overview's own picture";

    Controll::CreateRadar();  // the next map
    EXPECT_EQ(Radar::goRadarHolder.get(), holder) << "made once per run";
    Radar::SetActive(false);
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(RadarTest, PictureArrowAndTeammateDotsFollowTheLocalPlayer) {
    Overview(Vector3(1, 0, 2));
    Player(0, 0, Vector3(3, 0, -1));
    Face(Vector3(3, 0, -1), 90);  // facing +x
    Player(1, 0, Vector3(8, 0, 2), 0);
    Player(2, 0, Vector3(3, 0, 9), 0, 0);  // dead
    Player(3, 1, Vector3(4, 0, -1));       // enemy
    Player(4, 0, Vector3(103, 0, -1));     // far to the east
    Start();
    // A frame of 200 a side puts the limit for dots at 100 units from the middle, whatever size
    // the template has.
    Radar::m_RadarHolderSize = Vector2(200, 200);
    Step();

    Vector2 pic = PictureAt();
    // The followed player stays in the middle and the picture moves the opposite way: x is (1 - 3)
    // * 7.2 = -14.4 and y is (2 + 1) * 7.2 = 21.6.
    EXPECT_NEAR(pic.x, (1 - 3) * 7.2f, 1e-3f);
    EXPECT_NEAR(pic.y, (2 + 1) * 7.2f, 1e-3f);
    // Yaw grows clockwise seen from above, while a canvas rotation grows anticlockwise, so 90
    // becomes -90 and reads as 270. The angle comes from the character, as player 0's body faces
    // 0.
    EXPECT_NEAR(Angle(Radar::m_MyDotIcoRT.get()), 270.0f, 1e-2f) << "east is a quarter turn clockwise";
    EXPECT_FALSE(Shown(0)) << "never a dot for the followed player";
    ASSERT_TRUE(Shown(1));
    // Dots are placed relative to the followed player, not the map: (8 - 3) * 7.2 = 36 across and
    // (2 + 1) * 7.2 = 21.6 up.
    EXPECT_NEAR(At(1).x, 5 * 7.2f, 1e-3f);
    EXPECT_NEAR(At(1).y, 3 * 7.2f, 1e-3f);
    EXPECT_NEAR(Angle(Dot(1)->rtDot.get()), 90.0f, 1e-2f) << "north-facing, with no offset";
    EXPECT_FLOAT_EQ(Dot(1)->rtDot->localScale().x, 1.0f) << "7.2 / 7 held at 1";
    EXPECT_FALSE(Shown(2)) << "dead";
    EXPECT_FALSE(Shown(3)) << "enemy";
    ASSERT_TRUE(Shown(4));
    // The true offset is (103 - 3) * 7.2 = 720. A teammate outside the frame is held at its edge
    // and not hidden, so the direction can still be read.
    EXPECT_NEAR(At(4).x, 100.0f, 1e-3f) << "720 held at half the frame";

    // The player dies: the next frame hides the dot.
    PLH::player[1]->health = 0;
    Step();
    EXPECT_FALSE(Shown(1));
}

TEST_F(RadarTest, ZoomScalesThePictureAndTheDots) {
    struct Case {
        float zoom, scale;
    };
    // The dots' scale is the zoom divided by 7, held between 0.5 and 1: 2 / 7 is about 0.29 and
    // rises to 0.5, 6.3 / 7 is 0.9, and 7.2 / 7 is cut to 1.
    const Case cases[] = {{7.2f, 1.0f}, {2.0f, 0.5f}, {3.5f, 0.5f}, {6.3f, 0.9f}};
    Overview(Vector3());
    // Both players are on team 1, so the dot shows that teams are compared with the followed
    // player's and not with a fixed 0.
    Player(0, 1, Vector3());
    Player(5, 1, Vector3(1, 0, 1));
    Start();
    for (const Case& c : cases) {
        Radar::cs->SetZoom(c.zoom);
        Step();
        EXPECT_EQ(Radar::m_MapTextureRT->sizeDelta, Vector2(24 * c.zoom, 24 * c.zoom)) << c.zoom;
        EXPECT_NEAR(Dot(5)->rtDot->localScale().x, c.scale, 1e-5f) << c.zoom;
        // The teammate stands 1 m away on each axis, so its offset equals the zoom itself.
        EXPECT_NEAR(At(5).x, c.zoom, 1e-4f);
    }
}

TEST_F(RadarTest, OfflineOnlyThePictureAndTheArrowMove) {
    client->SetOffline();
    Overview(Vector3());
    // A living player is in the table on purpose: the dots stay hidden because the client is
    // offline, not for want of anyone to show.
    Player(1, 0, Vector3(2, 0, 2));
    Face(Vector3(5, 0, 0), 180);
    Controll::localid = -1;  // offline there is no player table entry to ask
    Start();
    Step();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(Shown(i)) << i;
    // The position comes from the character here: (0 - 5) * 7.2 = -36.
    EXPECT_NEAR(PictureAt().x, -36.0f, 1e-3f);
    EXPECT_NEAR(Angle(Radar::m_MyDotIcoRT.get()), 180.0f, 1e-2f) << "south";
}

TEST_F(RadarTest, OnlineWithoutTheFollowedPlayerNothingMoves) {
    Overview(Vector3());
    Player(1, 0, Vector3(2, 0, 2));
    Start();
    Face(Vector3(5, 0, 0), 0);
    Step();
    // The character stands at x 5, which would have moved the picture to -36; with no followed
    // player the frame leaves it where it was.
    EXPECT_EQ(PictureAt(), Vector2(0, 0)) << "slot 0 is empty";
    EXPECT_FALSE(Shown(1));
    Controll::localid = 12;
    // Slot 0 is filled now, so only the bad id can be what stops the update, and the radar must
    // not fall back to player 0.
    Player(0, 0, Vector3());
    Step();
    EXPECT_EQ(PictureAt(), Vector2(0, 0)) << "an id out of range";
}

TEST_F(RadarTest, SpectatingFollowsTheSpectatedPlayerAndItsTeam) {
    Overview(Vector3());
    Player(0, 0, Vector3());
    Player(1, 0, Vector3(1, 0, 0));
    Player(3, 1, Vector3(-4, 0, 6), 270);  // facing -x
    Player(6, 1, Vector3(-4, 0, 8));
    Start();
    // Both the mode and the followed id are needed to leave the local player. The local id stays 0
    // throughout, so the change of team comes from player 3 alone.
    DeathCam::Mode = DeathCam::DeathCamMode::SpecCam;
    DeathCam::m_FollowID = 3;
    Step();
    // Player 3 is at (-4, 6), so the picture moves to 4 * 7.2 = 28.8 and -6 * 7.2 = -43.2. Its yaw
    // of 270 turns the arrow to 360 - 270 = 90.
    EXPECT_NEAR(PictureAt().x, 4 * 7.2f, 1e-3f);
    EXPECT_NEAR(PictureAt().y, -6 * 7.2f, 1e-3f);
    EXPECT_NEAR(Angle(Radar::m_MyDotIcoRT.get()), 90.0f, 1e-2f) << "west";
    EXPECT_FALSE(Shown(3));
    EXPECT_FALSE(Shown(1)) << "the other team now";
    ASSERT_TRUE(Shown(6));
    EXPECT_NEAR(At(6).y, 2 * 7.2f, 1e-3f);
    EXPECT_TRUE(hudtest::Near(Dot(6)->imgDot->color, HUD::color_team[1]));

    // The death view itself (no player followed) stays on the local player.
    DeathCam::m_FollowID = -1;
    // The mode is still SpecCam; the id of -1 alone sends the radar back to player 0, and the dots
    // change back to team 0 in the same frame.
    Step();
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(6));
}

TEST_F(RadarTest, AMapWithoutOverviewTurnsTheRadarOffAtItsFirstFrame) {
    Player(0, 0, Vector3());
    Player(1, 0, Vector3(1, 0, 0));
    // A missing overview does not stop the set-up: the holder is built with a grey picture, and it
    // is the first frame that finds nothing to show and switches the radar off.
    Controll::CreateRadar();
    ASSERT_TRUE(Radar::m_Inited);
    EXPECT_EQ(Radar::m_MapRawImage->texture, TEX::tGray);
    Step();
    EXPECT_FALSE(Radar::Show);
    EXPECT_FALSE(Radar::goRadarHolder->activeSelf());
    EXPECT_FALSE(Shown(1));
    Overview(Vector3());
    // Creating the radar again is what turns it back on; adding an overview to the scene is not
    // enough by itself.
    Controll::CreateRadar();
    Step();
    EXPECT_TRUE(Radar::Show);
    EXPECT_TRUE(Shown(1));
}

TEST_F(RadarTest, VoxelPictureHangsFromTheMapCorner) {
    Controll::voxelplayer = true;
    GameObject* corner = GameObject::Create("overview_voxel");
    // The voxel map lies along x and z, so its size is taken from those two parts of the scale;
    // the flat overview uses x and y.
    corner->transform()->SetLocalScale(Vector3(64, 1, 48));
    VoxelRadar::goRadar = corner;
    GameObject* me = GameObject::Create("voxel_controller");
    me->transform()->SetPosition(Vector3(10, 5, 20));
    VoxelControll::trControll = me->transform();
    Player(0, 0, Vector3(10, 5, 20));
    Start();
    Step();
    // With the pivot at its lower left, the picture is placed by the map's corner, which is the
    // origin here, and not by its middle.
    EXPECT_EQ(Radar::m_MapTextureRT->pivot, Vector2(0, 0));
    EXPECT_EQ(Radar::m_MapTextureRT->sizeDelta, Vector2(64 * 7.2f, 48 * 7.2f)) << "x and z";
    // The player is 10 m east and 20 m north of the corner, giving -10 * 7.2 = -72 and -20 * 7.2 =
    // -144. The height of 5 plays no part, and the plain character, still at the origin, would
    // have given 0.
    EXPECT_NEAR(PictureAt().x, -72.0f, 1e-3f);
    EXPECT_NEAR(PictureAt().y, -144.0f, 1e-3f);
}

TEST_F(RadarTest, AHolderWithoutItsPartsIsNotKeptAndTheNextLoadTriesAgain) {
    Overview(Vector3());
    Player(0, 0, Vector3());
    // This template has only the picture's node, so the holder can be made from it but the parts
    // looked up inside it are not all there.
    Radar::m_RadarHolderPrefab = Template::FromJson(
        engine::Json::parse(R"({"name": "RadarHolder", "children": [{"name": "MapTexture"}]})"), "broken");
    Controll::CreateRadar();
    EXPECT_FALSE(Radar::m_Inited);
    EXPECT_FALSE(Radar::goRadarHolder);
    // A frame is run before counting, which also shows that the radar's update copes with having
    // no holder.
    Step();
    int holders = 0;
    for (int i = 0; i < Main::goCanvas->transform()->childCount(); ++i)
        holders += Main::goCanvas->transform()->GetChild(i)->gameObject()->name.rfind("RadarHolder_", 0) == 0;
    EXPECT_EQ(holders, 0);
    // Called directly, since the normal update may never get this far without a holder; it has to
    // return without touching the missing parts.
    Radar::cs->FollowPlayer(0, false);  // nothing to move
    // The real template goes back into the shared static before the next load, which must build
    // the radar from the start because the failed try left nothing behind.
    Radar::m_RadarHolderPrefab = Template::Load("prefabs/ui/RadarHolder");
    Controll::CreateRadar();
    EXPECT_TRUE(Radar::m_Inited);
}

TEST_F(RadarTest, WithoutTheComponentCreatingTheRadarOnlySwitchesItOn) {
    // Removed at once, so that the registration in Radar::cs is already gone when the radar is
    // created below.
    Object::DestroyImmediate(Radar::cs);
    ASSERT_EQ(Radar::cs, nullptr);
    Controll::CreateRadar();
    // The switch is set without the component, but nothing builds the holder, so a true Show does
    // not prove that the radar's parts exist; m_Inited tells that.
    EXPECT_TRUE(Radar::Show);
    EXPECT_FALSE(Radar::m_Inited);
}

}  // namespace
