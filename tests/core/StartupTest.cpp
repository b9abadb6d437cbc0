/*
 * Loads the start scene from its JSON, changed as each test needs, and checks what start-up finds,
 * keeps, hides and logs. The fixture resets the engine mode and the probe records before a test
 * loads its scene; probes written into the JSON then note the state at the moment "LoadEnd"
 * reaches them. Later stages are driven by stepping frames and are read back through the times of
 * log lines. Much of the checked state is static and outlives a scene, so tests clear or restore
 * the values that could mislead another test. The last two tests load no scene: they check the
 * engine mode table and the choice of menu scene by date.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/DeathCam.h"
#include "core/EngineSettings.h"
#include "core/Game.h"
#include "core/Main.h"
#include "core/UIManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "hud/HUD.h"
#include "match/Controll.h"
#include "menus/GUIMain.h"
#include "menus/MusicPlayer.h"
#include "net/DemoRec.h"
#include "social/AttributionTracker.h"
#include "tests/support/EngineFixture.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"

using engine::Json;

namespace {

// A snapshot taken while the message is handled. Looking at the same fields after the load would
// give other answers, because start-up hides canvases and finds the menu camera later on.
struct LoadEndSeen {
    std::string object;
    bool canvasShown;
    bool menuCameraSet;
    bool hudSet;
};
// At file scope because the scene loader makes the probes, so a test has no instance to ask.
// Entries are in the order the message arrived, and SetUp empties the list.
std::vector<LoadEndSeen> g_loadEnd;

// Answers "LoadEnd" and notes what start-up had done by then.
class LoadEndProbe : public Component {
public:
    LoadEndProbe() {
        AnswerMessage("LoadEnd", [this] {
            g_loadEnd.push_back({gameObject()->name, Main::goCanvas && Main::goCanvas->activeSelf(),
                                 static_cast<bool>(Main::goMenuCamera), static_cast<bool>(Main::goHUD)});
        });
    }
};
// Ties the class to the type name that AddProbe writes into the scene JSON. The two strings must
// match for the loader to make a probe.
engine::ComponentType<LoadEndProbe> kProbeType("LoadEndProbe");

Json StartScene() {
    auto text = Resources::LoadText("scenes/start");
    EXPECT_TRUE(text.has_value());
    return Json::parse(*text);
}

// Returns a reference into the scene, so edits made through it reach the JSON that is loaded
// later. A missing name records a failure and hands back the scene itself, because the function
// must return something to refer to.
Json& Root(Json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
        if (o["name"] == name) return o;
    ADD_FAILURE() << "no root " << name;
    return scene;
}

void AddProbe(Json& obj) {
    obj["components"].push_back({{"type", "LoadEndProbe"}});
}

class Startup : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_loadEnd.clear();
        // The mode lives in static settings, so without this a test could start with the chunk
        // size or flags of the one before.
        EngineSettings::ApplyEngineMode(EngineMode::Classic);
    }
    void Load(const Json& scene) { LoadSceneJson(scene.dump(), "start"); }

    Json DeveloperScene(int mode, bool withMainCamera) {
        Json s = StartScene();
        Json& core = Root(s, "Core");
        // The settings are written to Core's first component, so that component's place in the
        // scene data matters. AddProbe appends at the end and leaves index 0 as it was.
        core["components"][0]["m_DeveloperMode"] = true;
        core["components"][0]["m_EngineMode"] = mode;
        if (withMainCamera) s["objects"].push_back({{"name", "MainCamera"}});
        return s;
    }

    // Game time of the first log line containing `part`, or -1.
    float TimeOf(const std::string& part) {
        // The -1 for a missing line is far from any time the tests expect, the earliest being 1.0,
        // so a line that was never logged fails the comparison.
        const auto* l = FindLog(part);
        return l ? l->time : -1.0f;
    }
};

}  // namespace

TEST_F(Startup, NormalStartFindsKeepsAndAnnouncesTheRoots) {
    Json s = StartScene();
    AddProbe(Root(s, "Core"));
    AddProbe(Root(s, "GUI"));
    AddProbe(Root(s, "HUD"));
    // A child with its own probe shows that the message goes down the tree and not just to the
    // root.
    Root(s, "HUD")["children"] =
        Json::array({{{"name", "HudChild"}, {"components", {{{"type", "LoadEndProbe"}}}}}});
    AddProbe(Root(s, "Canvas"));  // not a receiver tree: must hear nothing
    Load(s);

    // Five probes were placed but four records are expected, since the one on Canvas stays silent.
    // The order is part of the check: Core, GUI, HUD, and a parent before its child.
    ASSERT_EQ(g_loadEnd.size(), 4u);
    EXPECT_EQ(g_loadEnd[0].object, "Core");
    EXPECT_EQ(g_loadEnd[1].object, "GUI");
    EXPECT_EQ(g_loadEnd[2].object, "HUD");
    EXPECT_EQ(g_loadEnd[3].object, "HudChild");
    for (auto& seen : g_loadEnd) {
        EXPECT_TRUE(seen.canvasShown) << "canvases are hidden only after LoadEnd";
        EXPECT_FALSE(seen.menuCameraSet) << "the menu camera is found only after LoadEnd";
        EXPECT_TRUE(seen.hudSet);
    }

    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Application::runInBackground());
    EXPECT_EQ(VoxelMap::CHUNK_SIZE, 8);
    EXPECT_TRUE(VoxelMap::GlassSupport) << "a normal start runs engine mode 2";
    EXPECT_FALSE(Controll::voxelplayer);
    EXPECT_EQ(HUD::moneytype, 0);
    EXPECT_EQ(GUIMain::cs, GameObject::Find("GUI")->GetComponent<GUIMain>());
    EXPECT_TRUE(GUIMain::goDLight);
    ASSERT_TRUE(Main::camMenuCamera);
    EXPECT_EQ(Main::camMenuCamera->gameObject(), Main::goMenuCamera.get());
    EXPECT_EQ(Main::goProfile.get(), GameObject::Find("CanvasMenu/Profile", true));

    struct Expect {
        const Ref<GameObject>* field;
        bool shown;
    };
    // The shown values hold straight after the load, before a frame has run. CanvasUI is still
    // active here and is hidden by the first frame, which the next test covers.
    std::vector<Expect> roots = {
        {&Main::goCore, true},           {&Main::goGUI, true},           {&Main::goHUD, true},
        {&Main::goCanvas, false},        {&Main::goCanvasDamage, true},  {&Main::goCanvasMenu, true},
        {&Main::goCanvasGDPR, true},     {&Main::goCanvasWeapon, false}, {&Main::goEventSystem, true},
        {&Main::goCanvasGameEnd, false}, {&Main::goCanvasPreview, true}, {&Main::goCanvasCrosshair, false},
        {&Main::goCanvasUI, true},       {&Main::goMenuCamera, true},    {&Main::goDLight, false},
    };
    // This one is a field of the Main instance and not a static, so it is copied to a local whose
    // address the table can hold.
    Ref<GameObject> guidev = Main::goCore->GetComponent<Main>()->goGUIDEV;
    roots.push_back({&guidev, true});
    auto& persistent = engine::World::Get().persistentScene().GetRootGameObjects();
    for (auto& r : roots) {
        ASSERT_TRUE(*r.field);
        GameObject* go = r.field->get();
        EXPECT_EQ(go->activeSelf(), r.shown) << go->name;
        EXPECT_NE(std::find(persistent.begin(), persistent.end(), go), persistent.end())
            << go->name << " kept";
    }

    // A scene swap keeps exactly the persistent roots.
    Ref<GameObject> core = Main::goCore;
    ASSERT_TRUE(engine::SceneManager::LoadScene("null"));
    Step();
    EXPECT_TRUE(core);
    // No roots in the active scene means that whatever survived did so in the persistent scene.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0);
    EXPECT_TRUE(Main::goProfile) << "kept as part of the menu canvas";
}

TEST_F(Startup, TheInterfaceCanvasIsHeldKeptAndHiddenAfterTheFirstFrame) {
    // The field is static, so it is cleared first; a value found after the load must then come
    // from this load.
    UIManager::CanvasUI = nullptr;
    Load(StartScene());
    ASSERT_TRUE(UIManager::CanvasUI) << "the start scene's CanvasUI carries the canvas";
    GameObject* canvasUI = UIManager::CanvasUI->gameObject();
    EXPECT_EQ(canvasUI->name, "CanvasUI");
    EXPECT_TRUE(canvasUI->activeSelf());
    Step();
    EXPECT_FALSE(canvasUI->activeSelf());
    // The canvas and the object holding the manager outlive a scene load.
    GameObject* holder = nullptr;
    // The manager's object is looked up among the persistent roots by its component, so finding it
    // at all already shows that it was kept.
    for (GameObject* root : engine::World::Get().persistentScene().GetRootGameObjects())
        if (root->GetComponent<UIManager>()) holder = root;
    ASSERT_TRUE(holder) << "the manager's object is kept";
    // The Ref can tell whether the canvas was destroyed by the scene load; the raw pointer could
    // not.
    Ref<GameObject> keep = canvasUI;
    ASSERT_TRUE(engine::SceneManager::LoadScene("null"));
    Step();
    ASSERT_TRUE(keep);
    EXPECT_EQ(UIManager::CanvasUI.get(), keep->GetComponent<engine::Canvas>());
    EXPECT_FALSE(keep->activeSelf());
}

TEST_F(Startup, StartWithoutGdprCanvasLeavesItEmpty) {
    Json s = StartScene();
    auto& objs = s["objects"];
    // The size is read again on each round, so the index stays within the array after the erase.
    for (size_t i = 0; i < objs.size(); ++i)
        if (objs[i]["name"] == "CanvasGDPR") objs.erase(i);
    Load(s);
    EXPECT_FALSE(Main::goCanvasGDPR);
    EXPECT_TRUE(Main::goCanvasUI);
}

TEST_F(Startup, DeveloperStartSetsUpOnlyCoreGuiAndLight) {
    Json s = DeveloperScene(1, false);
    AddProbe(Root(s, "Core"));
    AddProbe(Root(s, "GUI"));
    AddProbe(Root(s, "HUD"));
    Load(s);
    // HUD carries a probe as well, but a developer start does not announce to it, which leaves two
    // records.
    ASSERT_EQ(g_loadEnd.size(), 2u);
    EXPECT_EQ(g_loadEnd[0].object, "Core");
    EXPECT_EQ(g_loadEnd[1].object, "GUI");
    EXPECT_TRUE(Controll::voxelplayer);
    EXPECT_EQ(HUD::moneytype, 1);
    EXPECT_TRUE(Main::goCore);
    EXPECT_TRUE(Main::goGUI);
    EXPECT_TRUE(Main::goDLight);
    EXPECT_TRUE(Main::goDLight->activeSelf()) << "only the normal start hides the light";
    for (auto* r : {&Main::goHUD, &Main::goCanvas, &Main::goCanvasMenu, &Main::goMenuCamera})
        EXPECT_FALSE(*r);
    EXPECT_FALSE(Main::camMenuCamera);
    EXPECT_EQ(GUIMain::cs, nullptr) << "no PostAwake in a developer start";
    EXPECT_TRUE(VoxelMap::MeshOptimization);
    EXPECT_FALSE(VoxelMap::GlassSupport) << "developer start uses the scene's engine mode (1)";
    auto& persistent = engine::World::Get().persistentScene().GetRootGameObjects();
    EXPECT_EQ(persistent.size(), 5u) << "Core, the weapon roots (local and spectated), GUI and the light";
}

// Mode 3 is the row with 16-block chunks and no glass. The extra MainCamera root is what the
// viewer is taken from.
TEST_F(Startup, BattleRoyaleModeTakesTheViewerFromMainCamera) {
    Load(DeveloperScene(3, true));
    EXPECT_EQ(VoxelMap::CHUNK_SIZE, 16);
    EXPECT_FALSE(VoxelMap::GlassSupport);
    EXPECT_TRUE(EngineSettings::Battleroyale);
    ASSERT_TRUE(Main::Viewer);
    EXPECT_EQ(Main::Viewer->gameObject()->name, "MainCamera");
}

TEST_F(Startup, BattleRoyaleWithoutMainCameraLogsAndLeavesNoViewer) {
    // Viewer is static and may still be set by another test, so it is emptied to make the check
    // below mean something.
    Main::Viewer = nullptr;
    Load(DeveloperScene(3, false));
    EXPECT_FALSE(Main::Viewer);
    const auto* l = FindLog("Error find 'MainCamera on scene'");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->type, engine::LogType::Error);
}

TEST_F(Startup, TimedSequenceInTheClassicWorld) {
    // A long, distinctive value, so that finding it in a log line cannot be chance. The scan near
    // the end goes through all collected messages, and the key is then set to another value so
    // that it does not reach later tests.
    Main::gamekey = "k3y-must-stay-secret";
    Load(StartScene());
    Step(1);  // first frame
    // After one frame the death camera must exist but be switched off, and the demo recorder must
    // not be set up yet; that comes about four seconds in.
    ASSERT_TRUE(DeathCam::goCam);
    EXPECT_FALSE(DeathCam::goCam->activeSelf());
    EXPECT_FALSE(Main::goCore->GetComponent<Main>()->useGUILayout);
    EXPECT_FALSE(DemoRec::IsInitialized());
    StepSeconds(6.0f);
    // One frame at 60 per second plus a millisecond of slack, about 17.7 ms. A line can only be
    // logged on a frame, so times may run a little late; two frames, about 35 ms, are allowed.
    const float frame = 1.0f / 60.0f + 1e-3f;
    struct Case {
        const char* line;
        float at;
    } cases[] = {
        {"grenades ready", 1.0f},     {"player sounds ready", 2.5f}, {"attribution tracker added", 3.0f},
        {"music player added", 4.0f}, {"demo recorder ready", 4.1f},
    };
    for (auto& c : cases) EXPECT_NEAR(TimeOf(c.line), c.at, 2 * frame) << c.line;
    // The classic world must skip the voxel stages altogether. In the voxel world they move the
    // music player from 4.0 to 5.0 and the recorder from 4.1 to 5.1.
    EXPECT_FALSE(Logged("voxel"));
    EXPECT_TRUE(DemoRec::IsInitialized());
    EXPECT_NE(Main::goCore->GetComponent<AttributionTracker>(), nullptr);
    EXPECT_EQ(MusicPlayer::cs, Main::goCore->GetComponent<MusicPlayer>());
    for (auto& l : log) EXPECT_EQ(l.message.find(Main::gamekey), std::string::npos) << l.message;
    Main::gamekey = "0";
}

TEST_F(Startup, TimedSequenceInTheVoxelWorldTakesASecondLonger) {
    Load(DeveloperScene(2, false));
    // Has to run past the last expected line at 5.1 seconds.
    StepSeconds(6.5f);
    const float frame = 1.0f / 60.0f + 1e-3f;
    EXPECT_NEAR(TimeOf("voxel power-ups preloaded"), 4.0f, 2 * frame);
    EXPECT_NEAR(TimeOf("voxel HUD ready"), 5.0f, 2 * frame);
    EXPECT_NEAR(TimeOf("music player added"), 5.0f, 2 * frame);
    EXPECT_NEAR(TimeOf("demo recorder ready"), 5.1f, 2 * frame);
}

TEST(EngineSettings, ModeTable) {
    struct Case {
        int mode;
        int chunk;
        bool opt, tiled, glass, br;
    } cases[] = {
        {0, 8, false, false, false, false},
        {1, 8, true, true, false, false},
        {2, 8, true, true, true, false},
        {3, 16, true, true, false, true},
    };
    for (auto& c : cases) {
        EngineSettings::ApplyEngineMode(c.mode);
        EXPECT_EQ(VoxelMap::CHUNK_SIZE, c.chunk) << c.mode;
        EXPECT_EQ(VoxelMap::MeshOptimization, c.opt) << c.mode;
        EXPECT_EQ(VoxelAtlas::TiledSideMode, c.tiled) << c.mode;
        EXPECT_EQ(VoxelMap::GlassSupport, c.glass) << c.mode;
        EXPECT_EQ(EngineSettings::Battleroyale, c.br) << c.mode;
    }
    // Mode 3 is applied first because its chunk size of 16 and its battle royale flag occur in no
    // other row. If an unknown mode fell back to 0, the chunk size would drop to 8; keeping both
    // values shows the call was ignored.
    for (int bad : {-1, 4, 99}) {
        EngineSettings::ApplyEngineMode(3);
        EngineSettings::ApplyEngineMode(bad);
        EXPECT_EQ(VoxelMap::CHUNK_SIZE, 16) << bad;
        EXPECT_TRUE(EngineSettings::Battleroyale) << bad;
    }
    // The settings are static, so the mode is put back for whatever test runs next.
    EngineSettings::ApplyEngineMode(0);
}

// The seasonal scene is used from 26 October to 4 November, both days included, whatever the year.
// The rows for 1 January and 27 December have days that would pass a test of the day alone, so
// they check that the month counts too.
TEST(GameInit, SeasonalMenuSceneWindow) {
    struct Case {
        int year, month, day;
        const char* scene;
    } cases[] = {
        {2024, 10, 25, "map_vornmenu"},     {2024, 10, 26, "map_vornmenuhw22"},
        {1999, 10, 31, "map_vornmenuhw22"}, {2031, 11, 1, "map_vornmenuhw22"},
        {2026, 11, 4, "map_vornmenuhw22"},  {2026, 11, 5, "map_vornmenu"},
        {2026, 1, 1, "map_vornmenu"},       {2026, 12, 27, "map_vornmenu"},
    };
    for (auto& c : cases) {
        engine::DateTime d;
        d.year = c.year;
        d.month = c.month;
        d.day = c.day;
        Time::SetLocalDateOverride(d);
        // Init overwrites the name, so it is set again for each row; otherwise a seasonal name
        // from one date could carry over to the next.
        Game::menumap = "map_vornmenu";
        Game::Init();
        EXPECT_EQ(Game::menumap, c.scene) << c.year << "-" << c.month << "-" << c.day;
    }
    // Takes the fixed date away again, so that later tests see the real one.
    Time::SetLocalDateOverride(std::nullopt);
    Game::menumap = "map_vornmenu";
}
