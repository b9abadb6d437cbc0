// The match hub: the field-of-view step, the game-mode banner once per match with its template's
// parts and animation, the round-end banner texts, the zombie fog saved once and restored only when
// saved, the camera shake running down, the classic player's objects, the pose queries of a player
// who does not exist yet and of one looking up, the voxel kind's cameras and its freeze end.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/audio/AudioSource.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/sdk/AdUnit.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "match/CEntities.h"
#include "match/CamChanger.h"
#include "match/CamShake.h"
#include "match/Controll.h"
#include "match/ExampleCharacterController.h"
#include "match/VoxelControll.h"
#include "tests/support/EngineFixture.h"

using engine::RenderSettings;
using testsupport::EngineFixture;

namespace {

// Runs the field-of-view step every frame, as the weapon does.
class FovStep : public Component {
public:
    // It runs in the frame loop because the step is scaled by frame time: the test below sees a
    // 0.1 s frame at speed 100 move the view by 10.
    void Update() override { Controll::UpdateFov(); }
};

// Shared by the tests that need a live scene. The player is not built here: a test first sets what
// the build or the banner reads (gamemode, basefov, voxelplayer, the world object) and then calls
// Controll::SetActive(true).
class Hub : public EngineFixture {
protected:
    // The base set-up goes first, before any object is created.
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject::Create("goc")->AddComponent<GOC>();  // banners go through the timed list
        // Banners are parented to this canvas, and tests switch it off to check that no banner is
        // made then.
        Main::goCanvas = GameObject::Create("Canvas");
    }
};

// Looks up a component on the child at a slash-separated path. A dead reference, a missing child
// and a missing component all give null, so the helpers below can report the absence instead of
// crashing.
template <typename T>
T* Part(const Ref<GameObject>& go, std::string_view path) {
    Transform* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

std::string TextOf(const Ref<GameObject>& go, std::string_view path) {
    auto* t = Part<engine::Text>(go, path);
    return t ? t->text : "<none>";
}

std::string TextureOf(const Ref<GameObject>& go, std::string_view path) {
    auto* r = Part<engine::RawImage>(go, path);
    return r && r->texture ? r->texture->resourcePath() : "<none>";
}

// Needs a live object, since go is used without a null test; only a missing child is handled, by a
// scale of -1 on each axis.
Vector3 ScaleOf(const Ref<GameObject>& go, std::string_view path) {
    Transform* t = go->transform()->Find(path);
    return t ? t->localScale() : Vector3(-1, -1, -1);
}

TEST_F(Hub, FieldOfViewMovesAtItsSpeedAndStopsOnTheTarget) {
    Controll::SetActive(true);
    ASSERT_TRUE(Controll::csCam);
    EXPECT_FLOAT_EQ(Controll::csCam->fieldOfView, 50.0f);
    Controll::csCam->gameObject()->AddComponent<FovStep>();
    Step(1, 0.1f);
    Controll::SetFov(20.0f, 100.0f);
    // At speed 100 a 0.1 s frame moves 10, so 50 goes to 40, 30 and 20. The two extra entries
    // prove it then holds the target and doesn't run past it.
    const float expected[] = {40.0f, 30.0f, 20.0f, 20.0f, 20.0f};
    for (float e : expected) {
        Step(1, 0.1f);
        EXPECT_NEAR(Controll::currfov, e, 1e-4f);
        EXPECT_NEAR(Controll::csCam->fieldOfView, e, 1e-4f);
    }
    // Zooming out overshoots nothing either.
    Controll::SetFov(50.0f, 100.0f);
    // A long frame: 20 + 100 * 0.25 = 45. Only 5 is left after it, less than another such frame
    // would cover, so the next check shows the last step being cut to land on 50 exactly.
    Step(1, 0.25f);
    EXPECT_NEAR(Controll::currfov, 45.0f, 1e-4f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Controll::currfov, 50.0f);
    // At the target the camera is left alone.
    Controll::csCam->fieldOfView = 33.0f;
    // currfov already equals the target, so the step writes nothing to the camera and a value set
    // from elsewhere survives.
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(Controll::csCam->fieldOfView, 33.0f);
}

// The shown counter goes up by one per banner, so the test follows it through the match: 1 after
// the first spawn, still 1 after the second, and up again only once Clear has run.
TEST_F(Hub, GameModeBannerShowsOnTheFirstSpawnAfterClearOnly) {
    // Set before the first spawn, because the banner's text and icon are chosen from the mode at
    // that moment.
    Controll::gamemode = 100;
    Controll::SetActive(true);
    EXPECT_TRUE(Controll::Spawn(1, 2, 3, 90));
    EXPECT_EQ(Controll::modebanner.shown, 1);
    EXPECT_EQ(Controll::modebanner.text, "IRONHAWK OPERATIONS");
    EXPECT_EQ(Controll::modebanner.icon, "gui/gm/gamemode_ironhawk");
    ASSERT_TRUE(Controll::modebanner.go);
    EXPECT_EQ(Controll::modebanner.go->transform()->parent(), Main::goCanvas->transform());
    // rfind with position 0 can only match at the start, so this is a prefix test; the rest of the
    // name is left open.
    EXPECT_EQ(Controll::modebanner.go->name.rfind("gamemode_", 0), 0u);
    EXPECT_EQ(TextOf(Controll::modebanner.go, "RawImage/Text"), "IRONHAWK OPERATIONS");
    EXPECT_EQ(TextureOf(Controll::modebanner.go, "Icon"), "gui/gm/gamemode_ironhawk");
    Controll::Spawn(4, 5, 6, 0);
    EXPECT_EQ(Controll::modebanner.shown, 1) << "a second spawn of the match";
    // The spawn point is recorded on every spawn, including those that show no banner.
    EXPECT_TRUE(Controll::lastspawn == Vector3(4, 5, 6));

    // Raised by hand so that the checks after Clear see them being reset, not merely at their
    // defaults.
    Controll::inFreeze = Controll::inBuy = true;
    Controll::Clear();
    EXPECT_FALSE(Controll::active || Controll::inFreeze || Controll::inBuy || Controll::firstspawn);
    EXPECT_EQ(Controll::localid, -1);
    EXPECT_EQ(Controll::gamemode, -1);
    EXPECT_EQ(CamChanger::current, GameCamera::MenuCamera);

    // No SetActive and no new mode in between: Clear alone is enough for the next spawn to show a
    // banner, and it left the mode at -1.
    Controll::Spawn(0, 0, 0, 0);
    EXPECT_EQ(Controll::modebanner.shown, 2);
    EXPECT_EQ(Controll::modebanner.icon, "gui/gm/gamemode_poligon") << "mode -1 is the training ground";
    // An unknown mode shows neither text nor icon; an inactive canvas shows no banner at all.
    Controll::Clear();
    Controll::gamemode = 42;
    Controll::Spawn(0, 0, 0, 0);
    EXPECT_EQ(Controll::modebanner.shown, 3);
    EXPECT_EQ(Controll::modebanner.icon, "");
    EXPECT_EQ(TextOf(Controll::modebanner.go, "RawImage/Text"), "");
    EXPECT_EQ(TextureOf(Controll::modebanner.go, "Icon"), "gui/gm/gamemode_null") << "the template's";
    // Without this Clear the next spawn would be the second of its match and show nothing anyway,
    // so the unchanged count would prove nothing about the canvas.
    Controll::Clear();
    Main::goCanvas->SetActive(false);
    Controll::Spawn(0, 0, 0, 0);
    EXPECT_EQ(Controll::modebanner.shown, 3);
}

TEST_F(Hub, ClearRemovesTheAdvertBoardsOnly) {
    Ref<GameObject> board = GameObject::Create("board");
    board->AddComponent<engine::AdUnit>();
    // A plain parent with no advert on it. It has to survive the removal of its child, which shows
    // that only the board's own object goes.
    Ref<GameObject> holder = GameObject::Create("holder");
    Ref<GameObject> hidden = GameObject::Create("hidden board");
    hidden->transform()->SetParent(holder->transform(), false);
    hidden->AddComponent<engine::AdUnit>();
    // An inactive board must be found too, so a search limited to active objects would fail this
    // test.
    hidden->SetActive(false);
    Controll::SetActive(true);
    Controll::Clear();
    // A Ref reads as false once its object is destroyed. Running a frame before the checks allows
    // for destruction that is put off to the frame's end.
    Step(1);
    EXPECT_FALSE(board);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(holder);
    EXPECT_TRUE(Controll::isCreated()) << "the player's objects stay";
}

TEST_F(Hub, BannerUnfoldsItsStripFoldsItsBarsAndPopsItsIcon) {
    Controll::gamemode = 0;
    Controll::SetActive(true);
    Controll::Spawn(0, 0, 0, 0);
    // A separate reference to the banner, used at the end to see that the object itself has been
    // destroyed.
    Ref<GameObject> b = Controll::modebanner.go;
    ASSERT_TRUE(b);
    EXPECT_EQ(TextOf(b, "RawImage/Text"), Lang::GetString("GAME_MODE0"));
    EXPECT_NEAR(ScaleOf(b, "RawImage").x, 0.01f, 1e-4f);
    EXPECT_NEAR(ScaleOf(b, "Icon").x, 0.1f, 1e-4f);
    Step(1, 0.025f);  // the tweens start on their first frame
    // Five frames are 0.125 s of tween time. The strip grows from 0.01 to 1, so 0.505 is its exact
    // middle and its full run takes 0.25 s.
    Step(5, 0.025f);
    EXPECT_NEAR(ScaleOf(b, "RawImage").x, 0.505f, 0.01f) << "linear";
    // Half way in time a linear icon would be at 0.1 + 0.9 * 0.5 = 0.55. A cubic ease-out has
    // covered 1 - 0.5^3 = 0.875 of the way, giving about 0.89, well above the 0.75 asked for.
    EXPECT_GT(ScaleOf(b, "Icon").x, 0.55f + 0.2f) << "cubic ease-out is past half way";
    // Now about 0.325 s in: strip and icon are done, and the bars have not begun.
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(ScaleOf(b, "RawImage").x, 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(b, "Icon").y, 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(b, "RawImage/LeftImage").y, 1.0f) << "the bars wait 0.4 s";
    // About 0.525 s in, which catches the bars part way through folding; 0.2 s later they must be
    // flat. Only y shrinks, x stays at 1.
    StepSeconds(0.2f);
    EXPECT_LT(ScaleOf(b, "RawImage/RightImage").y, 1.0f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(ScaleOf(b, "RawImage/LeftImage").y, 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(b, "RawImage/RightImage").y, 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(b, "RawImage/RightImage").x, 1.0f);
    // Brings the total to about 5.25 s, just past the banner's lifetime.
    StepSeconds(4.5f);
    EXPECT_FALSE(b) << "gone after 5 s";
}

TEST_F(Hub, RoundEndBannerForKindOneOnly) {
    // One call and what it should leave behind. An empty icon means the template's texture stays,
    // and an empty reasonkey means the reason text is blank.
    struct Case {
        int kind, team, reason;
        bool show;
        std::string icon, reasonkey;
    } cases[] = {
        {0, 1, 0, false, "", ""},
        {2, 1, 0, false, "", ""},
        {1, 1, 1, true, "icons/team_stormjay_icon", "BOMB_HAS_BEEN_DEFUSED"},
        {1, 0, 2, true, "icons/team_ironhawk_icon", "BOMB_ACTIVATED"},
        {1, 3, 0, true, "", "ENEMY_ELIMINATED"},  // no winner: empty text, the template's icon
        {1, 0, 7, true, "icons/team_ironhawk_icon", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.team << " " << c.reason);
        // Both are cleared for each row, or a banner or sound left by an earlier row would satisfy
        // the checks of a later one.
        Controll::roundinfo = {};
        Misc::sRoundEnd.reset();
        Controll::SetMsgRoundInfo(c.kind, c.team, c.reason);
        EXPECT_EQ(Controll::roundinfo.show, c.show);
        EXPECT_EQ(Misc::sRoundEnd != nullptr, c.show) << "the round-end sound is asked for";
        if (!c.show) continue;
        EXPECT_EQ(Controll::roundinfo.icon, c.icon);
        // The win text is empty exactly when the team is neither 0 nor 1.
        EXPECT_EQ(Controll::roundinfo.wintext.empty(), c.team != 0 && c.team != 1);
        // Reason 7 has no text of its own, so the result must be an empty string and not a lookup
        // of an empty key.
        EXPECT_EQ(Controll::roundinfo.reasontext,
                  c.reasonkey.empty() ? std::string() : Lang::GetString(c.reasonkey));
        const Ref<GameObject>& go = Controll::roundinfo.go;
        ASSERT_TRUE(go);
        EXPECT_EQ(go->name.rfind("roundend_", 0), 0u);
        EXPECT_EQ(TextOf(go, "RawImage/Text"), Controll::roundinfo.wintext);
        EXPECT_EQ(TextureOf(go, "Icon"), c.icon.empty() ? "gui/gm/roundend_icon" : c.icon);
        if (c.team == 1) {
            EXPECT_NEAR(Part<engine::RawImage>(go, "Icon")->color.g, 0.6666667f, 1e-5f);
        }
        // The reason is written twice, to TextWin and to its child Text. Both have to be set, or
        // the two labels would disagree.
        EXPECT_EQ(TextOf(go, "TextWin"), Controll::roundinfo.reasontext);
        EXPECT_EQ(TextOf(go, "TextWin/Text"), Controll::roundinfo.reasontext);
    }
    // The banner is gone five seconds later.
    Ref<GameObject> go = Controll::roundinfo.go;
    StepSeconds(5.5f);
    EXPECT_FALSE(go);
    Main::goCanvas->SetActive(false);
    // Cleared so that show starts out false; the call below is of kind 1 and would raise it if the
    // canvas were active.
    Controll::roundinfo = {};
    Controll::SetMsgRoundInfo(1, 0, 0);
    EXPECT_FALSE(Controll::roundinfo.show);
}

TEST_F(Hub, ZombieFogIsSavedOnceAndRestoredOnlyWhenSaved) {
    // Each value differs from the zombie fog's, so both the change and the restoration can be
    // seen.
    RenderSettings::fog = false;
    RenderSettings::fogColor = Color(0.1f, 0.2f, 0.3f, 1);
    RenderSettings::fogMode = engine::FogMode::Exponential;
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 500;
    Controll::SetHuman();  // nothing saved: nothing changes
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::Exponential);

    Controll::SetZombie();
    Controll::SetZombie();  // the second keeps the scene's fog, not the zombie one
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, -16);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 64);
    EXPECT_FLOAT_EQ(RenderSettings::fogColor.g, 1.0f);
    Controll::SetHuman();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::Exponential);
    EXPECT_FLOAT_EQ(RenderSettings::fogColor.b, 0.3f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 500);

    // Clear forgets the saved fog without putting it back.
    Controll::SetZombie();
    Controll::Clear();
    EXPECT_TRUE(RenderSettings::fog);
    // With the saved copy gone there is nothing to restore, so the zombie fog stays on even though
    // the scene began with fog off.
    Controll::SetHuman();
    EXPECT_TRUE(RenderSettings::fog);
}

TEST_F(Hub, ShakeRunsDownAndEnds) {
    Controll::SetActive(true);
    Transform* cam = Controll::trCamera.get();
    ASSERT_TRUE(cam);
    // A force of 0.3 falling by 1.0 a second lasts 0.3 s, which is 30 of the 0.01 s frames below.
    // The tolerance of one frame covers rounding on the last one.
    CamShake::SetCameraShake(0.3f, 1.0f);
    int shaken = 0;
    for (int i = 0; i < 40; ++i) {
        Step(1, 0.01f);
        // Put back to zero each frame so that p is the offset of this frame alone and can be held
        // against the starting force.
        cam->SetLocalPosition(Vector3());
        CamShake::ShakeCamera();
        const Vector3 p = cam->localPosition();
        EXPECT_LE(std::abs(p.x), 0.3f);
        // Sideways and depth offsets share one value, and height is never shaken.
        EXPECT_FLOAT_EQ(p.x, p.z);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        if (CamShake::ShakeForce > 0.0f) ++shaken;
    }
    EXPECT_NEAR(shaken, 30, 1) << "0.3 s of frames";
    EXPECT_LE(CamShake::ShakeForce, 0.0f);
    cam->SetLocalPosition(Vector3());
    CamShake::ShakeCamera();
    EXPECT_TRUE(cam->localPosition() == Vector3());
}

TEST_F(Hub, ClassicPlayerIsBuiltFromItsTemplates) {
    // The world must exist before SetActive, which takes the camera's far plane from its draw
    // distance. The base field of view below is likewise set beforehand.
    GameObject::Create("World")->AddComponent<ceworld>()->distancedraw = 180.0f;
    // Slots 0 and 1 stay empty, so the selection on spawn has to skip them and settle on 2, not 3.
    HUDInv::wpn[2] = std::make_shared<GameClass::Weapon>(2);
    HUDInv::wpn[3] = std::make_shared<GameClass::Weapon>(3);
    auto* shooter = GameObject::Create("Shooter")->AddComponent<Shooter>();
    Controll::basefov = 65.0f;
    Controll::SetActive(true);

    ASSERT_TRUE(Controll::csCam);
    EXPECT_FLOAT_EQ(Controll::csCam->fieldOfView, 65.0f);
    EXPECT_FLOAT_EQ(Controll::csCam->farClipPlane, 180.0f) << "the map's draw distance";
    auto* cc = Controll::goCamera->GetComponent<engine::ColorCorrectionEffect>();
    ASSERT_TRUE(cc);
    EXPECT_FALSE(cc->enabled());
    ASSERT_TRUE(Controll::goCharacter);
    for (const char* path : {"Root/Meshes/Capsule", "Root/Meshes/Capsule/Cylinder"}) {
        Transform* t = Controll::goCharacter->transform()->Find(path);
        ASSERT_TRUE(t) << path;
        EXPECT_FALSE(t->gameObject()->GetComponent<engine::MeshRenderer>()->enabled()) << path;
    }
    auto* motor = Controll::goCharacter->GetComponent<engine::CharacterMotor>();
    ASSERT_TRUE(motor);
    // Where the motor waits before any spawn.
    EXPECT_TRUE(motor->transientPosition() == Vector3(0, 5, 0));

    ASSERT_TRUE(Controll::goSmoke);
    EXPECT_FALSE(Controll::goSmoke->activeSelf());
    EXPECT_EQ(Controll::goSmoke->name, fmt::format("s_{}", Controll::goSmoke->GetInstanceID()));
    EXPECT_EQ(Controll::goSmoke->transform()->parent(), Controll::trCamera.get());
    EXPECT_TRUE(Controll::goSmoke->transform()->localPosition() == Vector3(0, 0, 0.5f));
    EXPECT_TRUE(Controll::goSmoke->transform()->localScale() == Vector3(8, 4, 1));
    ASSERT_TRUE(Controll::mrSmoke && Controll::matSmokeFill);
    EXPECT_EQ(Controll::mrSmoke->gameObject()->name, "Fill");

    // A spawn stops the motor, places it and takes up the first filled slot of 0-3.
    motor->baseVelocity = Vector3(3, 0, 0);
    EXPECT_TRUE(Controll::GetPlayerSpeed() == Vector3(3, 0, 0)) << "the motor's velocity";
    // It also turns the camera and resets the character's send and crouch state.
    ASSERT_TRUE(Controll::csPlayer && Controll::csPlayer->Character && Controll::csPlayer->CharacterCamera);
    ExampleCharacterController* ch = Controll::csPlayer->Character.get();
    // The history, the crouch and the jump request are made stale on purpose; after the spawn each
    // must be cleared, or the new life would start with the old one's state.
    ch->storepos.push_back(Vector3(9, 9, 9));
    ch->SetAutoCrouchAllowed(true);
    ch->m_IsCrouching = ch->_jumpRequested = true;
    Controll::Spawn(4, 1, 2, 90);
    EXPECT_TRUE(motor->baseVelocity == Vector3());
    EXPECT_TRUE(motor->transientPosition() == Vector3(4, 1, 2));
    EXPECT_NEAR(Controll::GetPlayerRotY(), 90.0f, 1e-3f);
    EXPECT_EQ(shooter->autoselects, 1);
    EXPECT_FALSE(shooter->currhudweapon) << "slot 2 has no catalogue item, so no first-person weapon";
    EXPECT_NEAR(Controll::trCamera->eulerAngles().y, 90.0f, 1e-3f);
    // The height is stored as 1.01 while the motor stands at 1. That gap of 0.01 makes the next
    // send step see a change even if the player doesn't move.
    EXPECT_EQ(ch->sendpos, (std::array<float, 3>{4.0f, 1.01f, 2.0f})) << "the next send step sends";
    EXPECT_TRUE(ch->storepos.empty());
    EXPECT_FALSE(ch->m_AutoCrouchingIsAllowed || ch->m_IsCrouching || ch->_jumpRequested);
}

TEST_F(Hub, PoseQueriesBeforeAndAfterThePlayerExists) {
    // The view whose kick the controllers take; its own chain stays off.
    GameObject::Create("Weapon")->AddComponent<Shooter>()->SetEnabled(false);
    for (bool voxel : {false, true}) {
        SCOPED_TRACE(voxel ? "voxel" : "classic");
        // Drops the player built by the previous pass, so the empty-state checks hold for the
        // second kind as well. The kind is chosen before SetActive, which builds the player.
        Controll::ResetStatic();
        Controll::voxelplayer = voxel;
        EXPECT_FALSE(Controll::isCreated());
        EXPECT_TRUE(Controll::GetPlayerPos() == Vector3());
        EXPECT_FALSE(Controll::GetPlayerTransform());
        EXPECT_TRUE(Controll::GetPlayerCameraPos() == Vector3());
        EXPECT_EQ(Controll::GetPlayerRotX(), 0.0f);
        EXPECT_EQ(Controll::GetPlayerRotY(), 0.0f);
        EXPECT_TRUE(Controll::GetPlayerDir() == Vector3());
        EXPECT_TRUE(Controll::GetPlayerDirRight() == Vector3());
        EXPECT_TRUE(Controll::GetPlayerSpeed() == Vector3());
        EXPECT_FALSE(Controll::GetCamera());

        Controll::SetActive(true);
        EXPECT_TRUE(Controll::isCreated());
        Controll::Spawn(3, 4, 5, 90);
        EXPECT_NEAR(Controll::GetPlayerRotY(), 90.0f, 1e-3f);
        EXPECT_NEAR(Controll::GetPlayerPos().x, 3.0f, 1e-4f);
        // Looking slightly up: one frame of a one-degree look upward through the controller.
        Shooter::cs->vAddRot = Vector3(-1.0f, 0.0f, 0.0f);
        // The classic controller runs with the frame, while the voxel one is stepped by a direct
        // call.
        if (voxel)
            VoxelControll::Frame();
        else
            Step(1);
        // Angles are read in the 0 to 360 range, so a pitch of 0 - 1 comes back as 359.
        EXPECT_NEAR(Controll::GetPlayerRotX(), 359.0f, 1e-2f);
        EXPECT_NEAR(Controll::GetPlayerRotY(), 90.0f, 1e-2f);
        EXPECT_EQ(Controll::GetCamera(), Controll::csCam.get());
        if (voxel) {
            EXPECT_FALSE(Controll::goCamera) << "the voxel controller owns the camera";
            EXPECT_EQ(Controll::trCamera.get(), VoxelControll::trCamera.get());
            EXPECT_EQ(Controll::csCam.get(), VoxelControll::csCam.get());
        } else {
            ASSERT_TRUE(Controll::goCamera);
            EXPECT_EQ(Controll::trCamera.get(), Controll::goCamera->transform());
            ASSERT_TRUE(Controll::csPlayer);
            EXPECT_EQ(Controll::csPlayer->gameObject(), Controll::goControll.get());
            EXPECT_EQ(Controll::csPlayer->Character->gameObject(), Controll::goCharacter.get());
            EXPECT_EQ(Controll::csPlayer->CharacterCamera->gameObject(), Controll::goCamera.get());
        }
        // Weapon sounds, then footsteps, on the control camera in either kind.
        const auto sources = Controll::csCam->gameObject()->GetComponents<engine::AudioSource>();
        // The order matters: the sources come back in component order, and the weapon source has
        // to be the first.
        ASSERT_GE(sources.size(), 2u);
        EXPECT_EQ(sources[0], Controll::asW.get());
        EXPECT_EQ(sources[1], Controll::asF.get());
        // The camera switcher shows the control camera only while it is chosen.
        CamChanger::SetActive(GameCamera::DeathCamera);
        EXPECT_FALSE(Controll::csCam->gameObject()->activeSelf());
        CamChanger::SetActive(GameCamera::ControlCamera);
        EXPECT_TRUE(Controll::csCam->gameObject()->activeSelf());
    }
}

// Time passes through StepSeconds, but the freeze is only looked at inside Frame. At about 1.1 s
// it is overdue and still set, until a Frame call without the editor ends it.
TEST_F(Hub, VoxelStepEndsTheFreezeAtItsTime) {
    Controll::voxelplayer = true;
    Controll::SetActive(true);
    Controll::inFreeze = true;
    Controll::freezetime = Time::time() + 1.0f;
    VoxelControll::Frame();
    EXPECT_TRUE(Controll::inFreeze);
    StepSeconds(0.5f);
    VoxelControll::Frame();
    EXPECT_TRUE(Controll::inFreeze);
    // A developer editor owns the view: the controller's step does nothing.
    StepSeconds(0.6f);
    Controll::developer = true;
    VoxelControll::Frame();
    EXPECT_TRUE(Controll::inFreeze);
    Controll::developer = false;
    VoxelControll::Frame();
    EXPECT_FALSE(Controll::inFreeze);
}

}  // namespace
