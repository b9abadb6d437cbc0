/*
 * Brings the client up in three stages and holds the global state that goes with it. Awake applies
 * the engine mode, initialises the core services and takes either the developer or the normal path
 * to find the scene roots; Start runs the first-frame steps; DelayInit spreads the remaining steps
 * over several seconds. Work from other parts of the program enters through AddStartStep, so a
 * function has to be registered before its step runs, since RunStartStep calls only what is in the
 * list at that moment. Roots that are not found stay null, and the helpers here skip them.
 */
#include "core/Main.h"

#include <array>
#include <vector>

#include "core/GUIM.h"
#include "core/Game.h"
#include "core/Lang.h"
#include "core/TEX.h"
#include "engine/io/Settings.h"
#include "engine/render/Screen.h"

Ref<GameObject> Main::goCore, Main::goGUI, Main::goHUD, Main::goCanvas, Main::goCanvasDamage,
    Main::goCanvasMenu, Main::goCanvasGDPR, Main::goCanvasWeapon, Main::goEventSystem, Main::goCanvasGameEnd,
    Main::goCanvasPreview, Main::goCanvasCrosshair, Main::goCanvasUI, Main::goProfile, Main::goMenuImage,
    Main::goMenuCamera, Main::goDLight;
Ref<engine::Camera> Main::camMenuCamera;
Ref<Transform> Main::Viewer;
Hook<bool()> Main::voxelKind;

std::string Main::gameid = "0";
std::string Main::gamekey = "0";
int Main::gid = 0;
std::string Main::playername;
std::string Main::sign;
int Main::avatar = 0;
int Main::prime = 0;
int Main::level = 0;
int Main::exp = 0;
int Main::bundle0 = 0;
int Main::bundle1 = 0;
int Main::bundle2 = 0;
int Main::bundle3 = 0;

bool Main::jx = false;
bool Main::lumo = false;
bool Main::unlocktrade = false;

bool Main::UseNewWeaponData = true;
bool Main::NewAsyncSceneLoading = false;
bool Main::UseMeshAssetsCache = false;
bool Main::UseMeshCacheLoad = true;
bool Main::UseBonesCacheLoad = true;
bool Main::UseIconsSizesCacheLoad = true;
bool Main::UseWDataCacheLoad = true;
bool Main::UseMeshCacheSave = true;
bool Main::UseBonesCacheSave = true;
bool Main::UseIconsSizesCacheSave = true;
bool Main::UseWDataCacheSave = true;
bool Main::UseLangNew = true;
bool Main::OptimizedInventory = true;
const int Main::InventoryPreloadItems = 16;
const int Main::InventoryAdditionalItemsByFrame = 4;
bool Main::DeathCamFirstPersonNew = true;

// The values repeat the initialisers above, so a changed default has to be changed in both places.
// The step lists and voxelKind are not touched: functions added with AddStartStep survive a reset,
// and adding them again would run them twice.
void Main::ResetStatic() {
    for (Ref<GameObject>* go :
         {&goCore, &goGUI, &goHUD, &goCanvas, &goCanvasDamage, &goCanvasMenu, &goCanvasGDPR, &goCanvasWeapon,
          &goEventSystem, &goCanvasGameEnd, &goCanvasPreview, &goCanvasCrosshair, &goCanvasUI, &goProfile,
          &goMenuImage, &goMenuCamera, &goDLight})
        go->reset();
    camMenuCamera.reset();
    Viewer.reset();
    gameid = "0";
    gamekey = "0";
    gid = 0;
    playername.clear();
    sign.clear();
    avatar = prime = level = exp = 0;
    bundle0 = bundle1 = bundle2 = bundle3 = 0;
    jx = lumo = unlocktrade = false;
    UseNewWeaponData = true;
    NewAsyncSceneLoading = false;
    UseMeshAssetsCache = false;
    UseMeshCacheLoad = UseBonesCacheLoad = UseIconsSizesCacheLoad = UseWDataCacheLoad = true;
    UseMeshCacheSave = UseBonesCacheSave = UseIconsSizesCacheSave = UseWDataCacheSave = true;
    UseLangNew = true;
    OptimizedInventory = true;
    DeathCamFirstPersonNew = true;
}

// goGUIDEV is a scene field, but NormalStart overwrites it with the root found by name;
// DeveloperStart leaves the scene's value in place.
static engine::ComponentType<Main> kMainType("Main",
                                             {
                                                 engine::Field("m_DeveloperMode", &Main::m_DeveloperMode),
                                                 engine::Field("m_EngineMode", &Main::m_EngineMode),
                                                 engine::Field("goGUIDEV", &Main::goGUIDEV),
                                             });

namespace {

// The table is a local static, built on the first call, so steps can be added even from static
// initialisers in other source files, whatever order those run in.
std::array<std::vector<std::function<void()>>, static_cast<size_t>(StartStep::Count)>& Steps() {
    static std::array<std::vector<std::function<void()>>, static_cast<size_t>(StartStep::Count)> steps;
    return steps;
}

Ref<GameObject> FindRoot(const char* nameOrPath) {
    return Ref<GameObject>(GameObject::Find(nameOrPath));
}

void KeepAcrossLoads(const Ref<GameObject>& go) {
    if (go) Object::DontDestroyOnLoad(go.get());
}

void Broadcast(const Ref<GameObject>& go, const char* message) {
    if (go) go->BroadcastMessage(message);
}

void Hide(const Ref<GameObject>& go) {
    if (go) go->SetActive(false);
}

}  // namespace

// An empty function or a step from Count upwards is dropped silently, so every stored entry can be
// called without a check.
void Main::AddStartStep(StartStep step, std::function<void()> fn) {
    if (step < StartStep::Count && fn) Steps()[static_cast<size_t>(step)].push_back(std::move(fn));
}

// The list is walked in place: a function must not add another to the step that is running,
// because push_back may move the elements under the loop.
void Main::RunStartStep(StartStep step) {
    if (step >= StartStep::Count) return;
    for (const auto& fn : Steps()[static_cast<size_t>(step)]) fn();
}

void Main::Awake() {
    Application::SetTargetFrameRate(60);
    Application::SetRunInBackground(true);

    // The scene's own engine mode counts only in developer mode; otherwise the program-wide
    // setting wins.
    EngineMode mode = m_DeveloperMode ? m_EngineMode : EngineSettings::MainEngineMode;
    EngineSettings::ApplyEngineMode(mode);

    Game::Init();
    TEX::Init();
    GUIM::Init();
    Lang::Init();

    if (m_DeveloperMode) {
        DeveloperStart();
    } else {
        // The kind is settled before NormalStart, so that functions of the RootsFound step and
        // receivers of "LoadEnd" already see it.
        if (engine::Settings::Get(kKindSetting) == "voxel") RunStartStep(StartStep::VoxelKind);
        NormalStart();
    }

    // This has to follow the two start paths, since they are what fills goCore.
    if (UseNewWeaponData && goCore) RunStartStep(StartStep::WeaponData);

    if (EngineSettings::Battleroyale) {
        GameObject* cam = GameObject::Find("MainCamera");
        if (cam)
            SetViewer(cam->transform());
        else
            Debug::LogError("Error find 'MainCamera on scene'");
    }
}

// The short path: it picks the voxel kind without reading the setting, finds only Core, GUI and
// DLight, and does not run RootsFound. The HUD, canvases and menu camera stay null, so code that
// uses them must cope with that.
void Main::DeveloperStart() {
    RunStartStep(StartStep::VoxelKind);
    goCore = FindRoot("Core");
    goGUI = FindRoot("GUI");
    KeepAcrossLoads(goCore);
    KeepAcrossLoads(goGUI);
    Broadcast(goCore, "LoadEnd");
    Broadcast(goGUI, "LoadEnd");
    goDLight = FindRoot("DLight");
    KeepAcrossLoads(goDLight);
}

void Main::NormalStart() {
    goCore = FindRoot("Core");
    goGUI = FindRoot("GUI");
    goHUD = FindRoot("HUD");
    goGUIDEV = FindRoot("GUIDEV");
    goCanvas = FindRoot("Canvas");
    goCanvasDamage = FindRoot("CanvasDamage");
    goCanvasMenu = FindRoot("CanvasMenu");
    goCanvasGDPR = FindRoot("CanvasGDPR");
    goCanvasWeapon = FindRoot("CanvasWeapon");
    goEventSystem = FindRoot("EventSystem");
    goCanvasGameEnd = FindRoot("CanvasGameEnd");
    goCanvasPreview = FindRoot("CanvasPreview");
    goCanvasCrosshair = FindRoot("CanvasCrosshair");
    goCanvasUI = FindRoot("CanvasUI");
    // This and the next object are looked up by path under CanvasMenu. They are not in the keep
    // list below; their parent is.
    goProfile = FindRoot("CanvasMenu/Profile");
    goMenuImage = FindRoot("CanvasMenu/Image");

    RunStartStep(StartStep::RootsFound);

    for (const Ref<GameObject>* go :
         {&goCore, &goGUI, &goHUD, &goGUIDEV, &goCanvas, &goCanvasDamage, &goCanvasMenu, &goEventSystem,
          &goCanvasWeapon, &goCanvasGameEnd, &goCanvasPreview, &goCanvasCrosshair, &goCanvasUI})
        KeepAcrossLoads(*go);
    if (goCanvasGDPR) KeepAcrossLoads(goCanvasGDPR);

    Broadcast(goCore, "LoadEnd");
    Broadcast(goGUI, "LoadEnd");
    Broadcast(goHUD, "LoadEnd");

    goMenuCamera = FindRoot("MenuCamera");
    goDLight = FindRoot("DLight");
    KeepAcrossLoads(goMenuCamera);
    KeepAcrossLoads(goDLight);
    if (goMenuCamera) camMenuCamera = goMenuCamera->GetComponent<engine::Camera>();

    // Hiding comes last, once the references are held, so these objects can be switched on again
    // through the static fields without another lookup.
    Hide(goCanvas);
    Hide(goCanvasCrosshair);
    Hide(goDLight);
    Hide(goCanvasWeapon);
    Hide(goCanvasGameEnd);
}

void Main::Start() {
    useGUILayout = false;
    engine::Screen::sleepTimeout = engine::Screen::kNeverSleep;
    RunStartStep(StartStep::FirstFrame);
    RunStartStep(StartStep::Hands);
    // Lang::Init loaded the texts in Awake. The announcement waits for the two steps above, so
    // whatever they place in the Core, GUI or HUD trees receives it too.
    Lang::BroadCastLang();
    StartCoroutine(DelayInit(), "DelayInit");
}

// Each wait counts from the end of the previous step. Nominally grenades come at 1 s, player
// sounds at 2.5 s, attribution at 3 s and the kind test at 4 s. The classic kind then goes
// straight to music at 4 s and the recorder at 4.1 s; the voxel kind has power-ups at 4 s, HUD and
// music at 5 s and the recorder at 5.1 s.
Routine Main::DelayInit() {
    co_await WaitSeconds(1.0f);
    RunStartStep(StartStep::Grenades);
    Debug::Log("start sequence: grenades ready");
    co_await WaitSeconds(1.5f);
    RunStartStep(StartStep::PlayerSounds);
    Debug::Log("start sequence: player sounds ready");
    co_await WaitSeconds(0.5f);
    if (goCore) RunStartStep(StartStep::Attribution);
    Debug::Log("start sequence: attribution tracker added");
    co_await WaitSeconds(1.0f);
    if (voxelKind()) {
        RunStartStep(StartStep::VoxelPowerups);
        Debug::Log("start sequence: voxel power-ups preloaded");
        co_await WaitSeconds(1.0f);
        RunStartStep(StartStep::VoxelHud);
        Debug::Log("start sequence: voxel HUD ready");
    }
    if (goCore) RunStartStep(StartStep::Music);
    Debug::Log("start sequence: music player added");
    co_await WaitSeconds(0.1f);
    RunStartStep(StartStep::DemoRecorder);
    Debug::Log("start sequence: demo recorder ready; start-up done");
}

void Main::SetViewer(Transform* viewer) {
    Viewer = viewer;
}

// Gives 0 while there is no menu camera, as after DeveloperStart, so check the result before
// dividing by it.
float Main::GetCameraAspect() {
    return camMenuCamera ? camMenuCamera->aspect() : 0.0f;
}

void Main::SetCameraBackgroundColor(const Color& colour) {
    if (camMenuCamera) camMenuCamera->backgroundColor = colour;
}

// Switches the whole menu camera object, not just its camera component.
void Main::SetCameraActiveOnlyForCamChanger(bool active) {
    if (goMenuCamera) goMenuCamera->SetActive(active);
}

// Null until NormalStart has found the menu camera; the caller does not own the result.
engine::Camera* Main::GetCamera() {
    return camMenuCamera.get();
}

void Main::SetCursor(bool) {}
