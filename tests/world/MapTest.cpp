// The scene-map loader on the built-in scenes: loads of classic maps and of the menu world, the
// hand-over to offline and online play, the map-loaded step, the menu character, breakables and
// gibs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/GOC.h"
#include "combat/Gib.h"
#include "core/BaseItemInfo.h"
#include "core/Game.h"
#include "core/Items.h"
#include "core/Layers.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "hud/MatchScreens.h"
#include "match/CFuncBreakable.h"
#include "match/CamChanger.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "net/Client.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "tests/world/MapFixture.h"
#include "world/Map.h"

namespace {

using maptest::MapLoader;
using maptest::Near;
using maptest::Same;

// Drives the loader through whole scene changes in a headless engine. A load is requested, frames
// are stepped until the loader's routine is over, and then the active scene is compared with the
// static state the load leaves behind: map name, menu flag, controls, spawn point, current camera
// and team choice. Some results are read before the first step, because the request itself has to
// produce them. Other tests work on what a load leaves in the scene or in the loader, such as
// breakables, gibs and the menu character.
TEST_F(MapLoader, UnknownMapReturnsToTheMenu) {
    map->CreateMenuChar(false);
    // The name is matched exactly and gets its prefix from the loader: "yard" is the valid form of
    // "map_yard". The full scene name, another case, a path and an empty name are therefore all
    // refused.
    for (const char* name : {"nosuch", "map_yard", "", "../yard", "YARD"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so both messages must come from this refusal and not from an
        // earlier one.
        log.clear();
        // A known value that differs from the menu's, so the check below proves that the refusal
        // itself changed the name.
        Map::mapname = "yard";
        EXPECT_FALSE(Map::Load(name));
        EXPECT_TRUE(Logged("Error #500 (NO MAP FOUND)"));
        EXPECT_TRUE(Logged("exit to menu"));
        // The way back to the menu loads the menu world, never the named map.
        EXPECT_EQ(Map::mapname, Game::menumap);
    }
    // Every refusal asked for the menu again; the repeated requests must settle into one finished
    // load.
    StepSeconds(1.0f);
    EXPECT_FALSE(map->loading());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, Game::menumap);
}

TEST_F(MapLoader, OfflineLoadPlacesThePlayerAndPreparesTheWorld) {
    map->CreateMenuChar(false);
    ASSERT_TRUE(map->goChar);
    ASSERT_TRUE(Map::Load("yard"));
    EXPECT_EQ(Map::mapname, "yard");
    EXPECT_FALSE(map->goChar);  // the menu character goes as the load starts
    StepUntilLoaded();

    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "map_yard");
    // The offline hand-over: controls on, play canvases shown, placed at "LocalSpawn".
    EXPECT_TRUE(Controll::active);
    EXPECT_TRUE(ControllTouch::active);
    EXPECT_TRUE(Main::goCanvas->activeSelf());
    EXPECT_TRUE(Main::goCanvasCrosshair->activeSelf());
    EXPECT_FALSE(GUITeam::show);
    EXPECT_TRUE(Near(Controll::spawnpos, {0.0f, 0.1f, -8.0f}));
    EXPECT_NEAR(Controll::spawnrot, 20.0f, 1e-3f);
    // Ambient light, level collision, breakables and gibs, sky.
    EXPECT_EQ(engine::RenderSettings::ambientMode, engine::AmbientMode::Trilight);
    EXPECT_TRUE(
        Same(engine::RenderSettings::ambientSkyColor, Color(191 / 255.0f, 199 / 255.0f, 217 / 255.0f, 1)));
    EXPECT_TRUE(
        Same(engine::RenderSettings::ambientEquatorColor, Color(1.0f, 248 / 255.0f, 232 / 255.0f, 1)));
    EXPECT_TRUE(
        Same(engine::RenderSettings::ambientGroundColor, Color(226 / 255.0f, 216 / 255.0f, 195 / 255.0f, 1)));
    EXPECT_EQ(Find("solid_group_world")->layer, Layers::LevelCollision);
    // The loader gathers breakables and gibs from the loaded scene. Breakables join the level's
    // collision layer, while gibs start hidden, since they are wanted once something breaks.
    ASSERT_EQ(map->objects_break.size(), 3u);
    for (auto& b : map->objects_break) EXPECT_EQ(b->gameObject()->layer, Layers::LevelCollision);
    ASSERT_EQ(map->objects_gib.size(), 5u);
    for (auto& g : map->objects_gib) EXPECT_FALSE(g->gameObject()->activeSelf());
    ASSERT_TRUE(engine::RenderSettings::skybox);
    EXPECT_EQ(engine::RenderSettings::skybox->resourcePath(), "skybox/skyblue");
}

TEST_F(MapLoader, OfflineLoadWithoutSpawnPointPlacesNobody) {
    // The menu world serves here as a map that has no "LocalSpawn": "vornmenu" gets the prefix and
    // becomes "map_vornmenu".
    engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_vornmenu"});
    // A marker value that the load must leave alone. Controls still come on, so a missing spawn
    // point skips the placing and not the rest of the hand-over.
    Controll::spawnpos = Vector3(7, 7, 7);
    ASSERT_TRUE(Map::Load("vornmenu"));
    StepUntilLoaded();
    EXPECT_TRUE(Controll::active);
    EXPECT_TRUE(Near(Controll::spawnpos, {7, 7, 7}));
}

TEST_F(MapLoader, OnlineLoadOpensTheTeamChoiceAndReportsTheDevice) {
    ControllTouch::active = false;  // the online load leaves the touch controls to the spawn
    testsupport::ScriptedTcpPeer peer;
    GameObject* core = Find("Core");
    // A connected client is what makes the next load take the online hand-over; SetOffline further
    // down switches the same client back.
    Client* client = core->AddComponent<Client>();
    client->Set("127.0.0.1", peer.Port());
    client->Connect();
    ASSERT_TRUE(client->isConnected());
    ASSERT_TRUE(peer.Accept());

    ASSERT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    EXPECT_TRUE(GUITeam::show);
    EXPECT_EQ(CamChanger::current, GameCamera::MenuCamera);
    EXPECT_FALSE(Controll::active);
    EXPECT_FALSE(ControllTouch::active);
    // The scene's spawn point is for offline play: with it, yard would have given (0, 0.1, -8)
    // here.
    EXPECT_TRUE(Near(Controll::spawnpos, Vector3::zero()));
    // Reads until no further frame arrives in time. The byte at index 1 is the message id, and 72
    // is the device report.
    std::vector<int> ids;
    while (auto f = peer.ReceiveFrame(200)) ids.push_back((*f)[1]);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 72), ids.end());

    // Offline play sends no device report.
    client->SetOffline();
    // The frames of the online load were drained above, so a 72 found after this load could come
    // from this load alone.
    ASSERT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    ids.clear();
    while (auto f = peer.ReceiveFrame(200)) ids.push_back((*f)[1]);
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 72), ids.end());
    client->DisconnectNoEvent();
}

TEST_F(MapLoader, UnLoadThenMenuInOneFrameEndsInTheMenu) {
    // The match clean-up and the way back to the menu ask for both loads in one frame.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        // When set, the loader holds the new scene back until progress reaches 90 percent. Both
        // ways of finishing a load have to cope with a request that replaces another.
        Main::NewAsyncSceneLoading = held;
        ASSERT_TRUE(Map::Load("yard"));
        StepUntilLoaded();
        // UnLoad asks for the empty scene and LoadMenu for the menu world with no frame between
        // them; the later request must win.
        map->UnLoad();
        map->LoadMenu();
        StepUntilLoaded();
        // Extra frames give the replaced load a chance to activate late, which would show as the
        // wrong scene below.
        Step(3);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "map_vornmenu");
        EXPECT_FALSE(Map::isMenuLoading);
        EXPECT_EQ(Map::mapname, "map_vornmenu");
        EXPECT_EQ(CamChanger::current, GameCamera::MenuCamera);
        EXPECT_TRUE(Near(Main::goMenuCamera->transform()->localPosition(), {1.7f, 1.25f, 7.0f}));
        EXPECT_TRUE(map->goChar);
        EXPECT_EQ(Find("solid_group_world")->layer, Layers::LevelCollision);
    }

    // A load whose routine was stopped blocks nothing.
    ASSERT_TRUE(Map::Load("vornmenu"));
    // Stopping the routine means its last steps do not run, so loading() must not depend on them.
    // It has to turn false at once, with no frame stepped, or the next Load would be blocked.
    map->StopAllCoroutines();
    EXPECT_FALSE(map->loading());
    EXPECT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "map_yard");
}

TEST_F(MapLoader, JoinDuringTheEndOfMatchMenuEndsInTheMapHandedOverOnce) {
    testsupport::ScriptedTcpPeer peer;
    Client* client = Find("Core")->AddComponent<Client>();
    client->Set("127.0.0.1", peer.Port());
    client->Connect();
    ASSERT_TRUE(client->isConnected());
    ASSERT_TRUE(peer.Accept());

    // The join reply comes in the frame of the menu load or while its scene is being read.
    for (int delay : {0, 1}) {
        SCOPED_TRACE(delay);
        // The first round leaves this true, so it is reset to prove that the second round opens
        // the team choice again.
        GUITeam::show = false;
        // Its scene is still loading when the map is requested, so the map load has to take over
        // from it.
        map->LoadFinishMenu();
        Step(delay);
        ASSERT_TRUE(Map::Load("yard"));
        StepUntilLoaded();
        Step(3);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "map_yard");
        EXPECT_EQ(Map::mapname, "yard");
        // The menu load was cut off before its own end, so its flag has to be cleared by the load
        // that replaced it.
        EXPECT_FALSE(Map::isMenuLoading);
        EXPECT_TRUE(GUITeam::show);
        // Only the map is handed over: one device report, and the podium was never set up.
        int reports = 0;
        while (auto f = peer.ReceiveFrame(200))
            if ((*f)[1] == 72) ++reports;
        // Counted rather than searched for: a second report would mean the hand-over also ran for
        // the replaced menu load.
        EXPECT_EQ(reports, 1);
        EXPECT_FALSE(map->goChar);
    }
    client->DisconnectNoEvent();
}

TEST_F(MapLoader, HeldActivationLogsProgressAndActivatesAtNinetyPercent) {
    Main::NewAsyncSceneLoading = true;
    ASSERT_TRUE(Map::Load("yard"));
    // Both lines are present before any frame has been stepped, so the first part of the load runs
    // inside the call to Load.
    EXPECT_TRUE(Logged("START LOAD ASYNC SCENE > map_yard"));
    EXPECT_TRUE(Logged("Pro :0"));
    StepUntilLoaded();
    EXPECT_TRUE(Logged("Loading progress: 90%"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "map_yard");
    EXPECT_TRUE(Controll::active);
}

TEST_F(MapLoader, VoxelModeLoadsTheEmptySceneWithoutPrefix) {
    Controll::voxelplayer = true;
    // Without the prefix the map name is the scene name: "null" stays "null", where a classic map
    // would become "map_null".
    EXPECT_EQ(Map::mapprefix(), "");
    ASSERT_TRUE(Map::Load("null"));
    StepUntilLoaded();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "null");
    EXPECT_EQ(Map::mapname, "null");
}

// Quality before theme: with both on, the theme's materials replace the standard ones on the slots
// the theme knows, and the other slots stay standard.
TEST_F(MapLoader, MapLoadedStepChangesQualityBeforeTheTheme) {
    Game::shaderquality = 1;
    Game::theme = 3;
    ASSERT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    auto* mr = Find("solid_group_world")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    int themed = 0, standard = 0;
    for (auto& m : mr->sharedMaterials) {
        ASSERT_TRUE(m);
        // The resource path tells the two kinds apart. A theme material still on its mobile shader
        // was put in after the quality step, which is what leaves the remaining slot on
        // "Standard".
        if (m->resourcePath().rfind("materials/mat_", 0) == 0) {
            EXPECT_EQ(m->shader()->name, "Mobile/Diffuse");
            ++themed;
        } else {
            EXPECT_EQ(m->shader()->name, "Standard") << m->name;
            ++standard;
        }
    }
    EXPECT_GT(themed, 0);
    EXPECT_EQ(standard, 1);  // the crates' surface is no wall or floor of the theme
}

TEST_F(MapLoader, MenuLoadPlacesCameraAndCharacter) {
    map->LoadMenu();
    // The flag, the current camera, its pose and its field of view are set by the call itself. The
    // character and the collision layer need the scene, so they are checked after the load.
    EXPECT_TRUE(Map::isMenuLoading);
    EXPECT_EQ(CamChanger::current, GameCamera::MenuCamera);
    Transform* cam = Main::goMenuCamera->transform();
    EXPECT_TRUE(Near(cam->localPosition(), {1.7f, 1.25f, 7.0f}));
    EXPECT_NEAR(cam->localEulerAngles().y, 125.0f, 1e-2f);
    EXPECT_FLOAT_EQ(Main::camMenuCamera->fieldOfView, 30.0f);
    StepUntilLoaded();
    EXPECT_FALSE(Map::isMenuLoading);
    EXPECT_EQ(Map::mapname, "map_vornmenu");
    EXPECT_EQ(Find("solid_group_world")->layer, Layers::LevelCollision);
    ASSERT_TRUE(map->goChar);
    // The instance id makes the name unique, and the "char_preview_" prefix lets another test
    // count the characters in the scene.
    EXPECT_EQ(map->goChar->name, "char_preview_" + std::to_string(map->goChar->GetInstanceID()));
    EXPECT_TRUE(Near(map->goChar->transform()->localPosition(), {4.15f, 0.0f, 4.4f}));
    EXPECT_NEAR(map->goChar->transform()->localEulerAngles().y, 315.0f, 1e-2f);
    // This component marks the end-of-match podium, which the plain menu must not get although
    // both use the same world.
    EXPECT_FALSE(Find("solid_group_world")->GetComponent<GameEnd>());
    // Posed: the menu state from its end, the weapon layer off; the hands come up in front.
    auto* anim = map->goChar->GetComponent<engine::Animator>();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Menu"));
    EXPECT_GE(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.0f);
    ASSERT_TRUE(map->pdChar->po->goHand_R);
    EXPECT_EQ(map->pdChar->po->goHand_R->name, "B_Hand_R");
    // Hanging, the hand would be about as low as the hips.
    Step();
    EXPECT_GT(map->pdChar->po->goHand_R->transform()->position().y,
              map->pdChar->po->goSpine1->transform()->position().y + 0.25f);
}

TEST_F(MapLoader, FinishMenuLoadUsesTheGameFovAndThePodiumWithoutCharacter) {
    // Unlike the plain menu's fixed 30, so the camera check below shows which value was used.
    Controll::fov = 65.0f;
    // A character is put up first to show that the call removes it at once; the finished load must
    // not bring it back.
    map->CreateMenuChar(false);
    map->LoadFinishMenu();
    EXPECT_FALSE(map->goChar);
    EXPECT_FLOAT_EQ(Main::camMenuCamera->fieldOfView, 65.0f);
    StepUntilLoaded();
    EXPECT_FALSE(Map::isMenuLoading);
    EXPECT_FALSE(map->goChar);
    GameObject* world = Find("solid_group_world");
    EXPECT_EQ(world->layer, Layers::LevelCollision);
    EXPECT_TRUE(world->GetComponent<GameEnd>());
}

TEST_F(MapLoader, SeasonalMenuColoursTheCameraAndSetsTheImageOnce) {
    Game::menumap = "map_vornmenuhw22";
    map->LoadMenu();
    StepUntilLoaded();
    EXPECT_TRUE(Same(Main::camMenuCamera->backgroundColor, Color(75 / 255.0f, 0.0f, 15 / 255.0f, 1.0f)));
    EXPECT_FALSE(engine::RenderSettings::skybox);
    auto* img = Main::goMenuImage->GetComponent<engine::Image>();
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->name, "menu_back_spritehw22");
    EXPECT_TRUE(map->menuchanged);

    // Removing the sprite makes a second assignment visible. It stays null because menuchanged was
    // set by the first load.
    img->sprite = nullptr;
    map->LoadMenu();
    StepUntilLoaded();
    EXPECT_FALSE(img->sprite);  // only the first time
    EXPECT_FALSE(engine::RenderSettings::skybox);
}

TEST_F(MapLoader, SceneSettingPicksThePoses) {
    struct Case {
        bool nycamera;
        Vector3 camPos, camRot, charPos, charRot;
    } cases[] = {
        {false, {1.7f, 1.25f, 7.0f}, {0, 125, 0}, {4.15f, 0, 4.4f}, {0, 315, 0}},
        {true, {2.92f, 1.25f, 0.28f}, {0, 60.035f, 0}, {6.3124f, 0, 1.4f}, {0, -110, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nycamera);
        // The flag comes in as component data, as it would from a scene, and the poses are read
        // straight after Instantiate. They must therefore be chosen without waiting for a frame.
        auto t = Template::FromJson(
            engine::Json{{"name", "maproot"}, {"components", {{{"type", "Map"}, {"nycamera", c.nycamera}}}}},
            "maproot");
        GameObject* go = engine::Instantiate(*t);
        Map* m = go->GetComponent<Map>();
        // The newest loader takes over the static pointer, even though the fixture's own one still
        // exists.
        ASSERT_EQ(Map::cs, m);
        EXPECT_TRUE(Near(m->menu_camera_pos, c.camPos));
        EXPECT_TRUE(Near(m->menu_camera_rot, c.camRot));
        EXPECT_TRUE(Near(m->menu_char_pos, c.charPos));
        EXPECT_TRUE(Near(m->menu_char_rot, c.charRot));
        // Removed at once, so that the next row does not start with this loader still alive.
        Object::DestroyImmediate(go);
    }
}

TEST_F(MapLoader, MenuCharacterSkinsAndRecreate) {
    // Recreate with no character shown does nothing.
    map->CreateMenuChar(true);
    EXPECT_FALSE(map->goChar);

    // The last number of a key is the account id. The skins stored for id 0 are bait: with no
    // account they must be ignored and skin 0 used.
    Prefs::SetInt("qvx_inv_weaponskin_wid1_0", 9);
    Prefs::SetInt("qvx_inv_weaponskin_wid33_0", 9);
    Prefs::SetInt("qvx_inv_weaponskin_wid1_5", 4);
    Prefs::SetInt("qvx_inv_weaponskin_wid33_5", 6);
    // The reverse of the defaults, which are template 0 for team 0 and 1 for team 1, so a swapped
    // or ignored setting shows up.
    Prefs::SetInt("qvx_inv_playerskin_team0_5", 1);
    Prefs::SetInt("qvx_inv_playerskin_team1_5", 0);
    struct Case {
        int gid;
        int skinTeam0, skinTeam1;  // player template per team
        int wskinTeam0, wskinTeam1;
    } cases[] = {
        {0, 0, 1, 0, 0},  // no account: defaults and weapon skin 0 whatever is stored
        {5, 1, 0, 6, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gid);
        Main::gid = c.gid;
        bool seen[2] = {false, false};
        // The team differs from one character to the next, so many are made to meet both. With
        // even odds, 40 rounds would miss a team about once in 2^39 runs.
        for (int i = 0; i < 40; ++i) {
            // Recreate needs a character to replace, so the first round creates one plainly. In
            // the second row that plain call meets the character left by the first row and has to
            // replace it as well.
            map->CreateMenuChar(i > 0);  // recreate replaces the one shown
            ASSERT_TRUE(map->goChar);
            ASSERT_TRUE(map->pdChar);
            const int team = map->pdChar->team;
            seen[team] = true;
            EXPECT_EQ(map->pdChar->skin, team == 0 ? c.skinTeam0 : c.skinTeam1);
            auto& w = map->pdChar->wpn[0];
            ASSERT_TRUE(w);
            // Each team holds its own weapon, and the skin is looked up by that weapon. With
            // account 5, team 0 holds item 33 with skin 6 and team 1 holds item 1 with skin 4.
            EXPECT_EQ(w->itemid, team == 0 ? 33 : 1);
            EXPECT_EQ(w->skinid, team == 0 ? c.wskinTeam0 : c.wskinTeam1);
            EXPECT_TRUE(map->pdChar->po->goHand_R);
            EXPECT_TRUE(map->pdChar->po->goSpine1);
            EXPECT_TRUE(map->pdChar->po->goHip_R);
        }
        EXPECT_TRUE(seen[0] && seen[1]);
    }
    // Replaced characters leave the scene when the frame is processed, so the count is taken after
    // a step. One must remain out of 80 created.
    Step();
    int characters = 0;
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        characters += root->name.rfind("char_preview_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(characters, 1);
}

TEST_F(MapLoader, UpdateEntShowsAndHidesTheFirstBreakableOfAnIndex) {
    map->UpdateEnt(1, 0);  // no breakables yet: nothing
    ASSERT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    GameObject* crate = Find("func_breakable_1");
    // A neighbour with another index, watched to show that an update touches just the breakable it
    // names.
    GameObject* other = Find("func_breakable_2");
    map->UpdateEnt(1, 0);
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    // The second argument is a state and not a plain flag: 2 shows the crate, while 0 and -1 both
    // hide it.
    map->UpdateEnt(1, 2);
    EXPECT_TRUE(crate->activeSelf());
    map->UpdateEnt(1, -1);
    EXPECT_FALSE(crate->activeSelf());
    // No breakable has index 7, so the call must change nothing.
    map->UpdateEnt(7, 0);
    EXPECT_TRUE(other->activeSelf());
}

TEST_F(MapLoader, GibsFlyAwayFromTheAttackerOrFromTheOrigin) {
    ASSERT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    GameObject::Create("goc")->AddComponent<GOC>();  // the pieces go through the timed clean-up
    // High above the floor, so only the pieces push each other.
    Find("func_breakable_1")->transform()->SetLocalPosition(Vector3(2, 8, 3));
    const Vector3 cratePos(2, 8, 3);
    map->UpdateEnt(1, 0);  // the server hides a broken crate
    auto attacker = std::make_shared<GameClass::PlayerData>();
    // The throw points from the attacker to the crate: (2, 8, 3) - (10, 0, 10) = (-8, 8, -7), so x
    // and z are negative. Without a known attacker it points from the origin, (2, 8, 3), and both
    // are positive.
    attacker->Pos = Vector3(10, 0, 10);
    PLH::player[4] = attacker;

    struct Case {
        int attacker;
        // Slot 4 holds the attacker. Slot 3 is empty, and -1 and 200 stand for no player either,
        // so those three must fall back to the origin.
        float sign;  // of x and z of the throw
    } cases[] = {{4, -1.0f}, {3, 1.0f}, {-1, 1.0f}, {200, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attacker);
        map->GibEnt(1, c.attacker);
        std::vector<GameObject*> gibs;
        // Hidden gibs and pieces already marked for removal share the name prefix, so both are
        // left out of the count.
        for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name.rfind("gib_crate_", 0) == 0 && root->activeSelf() && !root->IsDestroyPending())
                gibs.push_back(root);
        ASSERT_EQ(gibs.size(), 3u);
        for (GameObject* g : gibs) {
            // A piece starts at the crate's position or exactly one unit lower on an axis, so each
            // difference must be 0 or -1. A piece at (1, 8, 3) gives (-1, 0, 0) and passes.
            const Vector3 d = g->transform()->position() - cratePos;
            for (float v : {d.x, d.y, d.z})
                EXPECT_TRUE(std::abs(v) < 1e-4f || std::abs(v + 1.0f) < 1e-4f) << v;
            EXPECT_EQ(g->layer, Layers::Deathcam);
        }
        // Pushes between the pieces cancel out in their total momentum.
        Step(2);
        // One piece may be pushed against the throw by its neighbours, so the direction is judged
        // by the sum over all three.
        Vector3 sum;
        for (GameObject* g : gibs) {
            auto* rb = g->GetComponent<engine::Rigidbody>();
            ASSERT_NE(rb, nullptr);
            sum += rb->velocity();
        }
        // Multiplying by the expected sign lets one check serve both directions: a negative sum
        // times -1 passes for attacker 4.
        EXPECT_GT(sum.x * c.sign, 0.0f);
        EXPECT_GT(sum.z * c.sign, 0.0f);
        // Just past the pieces' 5 seconds of life, so the next row counts its own three and no
        // leftovers.
        StepSeconds(5.1f);
    }
    map->GibEnt(9, 4);  // no such breakable
    Step();
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        EXPECT_NE(root->name.rfind("gib_crate_", 0), 0u) << "gibs are removed after 5 s";
}

TEST_F(MapLoader, UnLoadGoesToTheEmptyScene) {
    ASSERT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    // The offline hand-over of yard switched this on. Switched off by hand, it would come back on
    // if the unload ran a hand-over too.
    Controll::active = false;
    map->UnLoad();
    StepUntilLoaded();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "null");
    EXPECT_FALSE(Controll::active);  // nothing follows the unload
}

}  // namespace
