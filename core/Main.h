// The start-up component: the first code of the client that runs. At creation it fixes the frame
// rate, applies the engine mode, initialises the drawing services, finds the persistent scene roots,
// keeps them across scene loads and broadcasts "LoadEnd"; on its first frame it prepares the death
// camera, effects, hands and texts, then runs the timed start sequence. It also holds the signed-in
// identity and the feature flags, which every subsystem reads.
#pragma once

#include <functional>
#include <string>

#include "core/EngineNames.h"
#include "core/EngineSettings.h"
#include "core/Hook.h"
#include "engine/render/Camera.h"

// The steps of start-up that the floors above core fill in, in the order they run. Main owns the
// order and the timing; each floor adds what it does at a step when the game is wired.
enum class StartStep {
    VoxelKind,      // Awake: the voxel kind is chosen for the whole run
    RootsFound,     // Awake: the persistent roots are found, before they are kept and told "LoadEnd"
    WeaponData,     // end of Awake, with the new weapon data and a core root
    FirstFrame,     // Start: death camera and effects
    Hands,          // Start: the first-person hands
    Grenades,       // the timed sequence, after 1 s
    PlayerSounds,   // 1.5 s later
    Attribution,    // 0.5 s later
    VoxelPowerups,  // 1 s later, voxel kind only
    VoxelHud,       // 1 s later, voxel kind only
    Music,          // then
    DemoRecorder,   // 0.1 s later, the last step
    Count
};

class Main : public Component {
public:
    // Settings of the start scene.
    bool m_DeveloperMode = false;
    EngineMode m_EngineMode = EngineMode::ClassicWithOptimizationAndGlass;
    Ref<GameObject> goGUIDEV;

    // The setting that picks the kind of the whole program: "voxel" for the voxel kind, anything
    // else (or nothing) for the classic kind. The start scene's developer flag picks the voxel kind too.
    static constexpr const char* kKindSetting = "client.kind";

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // Persistent roots, set once by start-up.
    static Ref<GameObject> goCore, goGUI, goHUD, goCanvas, goCanvasDamage, goCanvasMenu, goCanvasGDPR,
        goCanvasWeapon, goEventSystem, goCanvasGameEnd, goCanvasPreview, goCanvasCrosshair, goCanvasUI,
        goProfile, goMenuImage, goMenuCamera, goDLight;
    static Ref<engine::Camera> camMenuCamera;
    // The point the world is streamed around.
    static Ref<Transform> Viewer;

    // Signed-in identity.
    static std::string gameid;
    static std::string gamekey;  // a credential: never written to a log
    static int gid;
    static std::string playername;
    static std::string sign;
    static int avatar;
    static int prime;
    static int level;
    static int exp;
    static int bundle0, bundle1, bundle2, bundle3;

    // Edition and trading flags, fixed per build.
    static bool jx;
    static bool lumo;
    static bool unlocktrade;

    // Feature flags.
    static bool UseNewWeaponData;
    static bool NewAsyncSceneLoading;
    static bool UseMeshAssetsCache;
    static bool UseMeshCacheLoad;
    static bool UseBonesCacheLoad;
    static bool UseIconsSizesCacheLoad;
    static bool UseWDataCacheLoad;
    static bool UseMeshCacheSave;
    static bool UseBonesCacheSave;
    static bool UseIconsSizesCacheSave;
    static bool UseWDataCacheSave;
    static bool UseLangNew;
    static bool OptimizedInventory;
    static const int InventoryPreloadItems;
    static const int InventoryAdditionalItemsByFrame;
    static bool DeathCamFirstPersonNew;

    void Awake() override;
    void Start() override;

    // The timed start sequence, started once on the first frame.
    Routine DelayInit();

    // Adds what a floor does at a step of start-up; several at one step run in the order added.
    static void AddStartStep(StartStep step, std::function<void()> fn);
    static void RunStartStep(StartStep step);
    // Whether the program plays the voxel kind (the match floor keeps the flag).
    static Hook<bool()> voxelKind;

    static void SetViewer(Transform* viewer);
    static float GetCameraAspect();
    static void SetCameraBackgroundColor(const Color& colour);
    static void SetCameraActiveOnlyForCamChanger(bool active);
    static engine::Camera* GetCamera();
    // A hook with no effect; callers use it where the pointer state would change.
    static void SetCursor(bool visible);

private:
    void DeveloperStart();
    void NormalStart();
};
