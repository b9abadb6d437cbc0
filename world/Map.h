// The scene-map loader: loads a classic map scene ("map_" + name) or the menu world asynchronously,
// hands the loaded map to online or offline play, and runs the shared map-loaded step (breakables
// and gibs, radar, offline server, theme, light, sky, the device report). It also places the menu
// camera and builds the menu character, and shows, hides and shatters breakables for the game
// messages. What the floors above do in these steps (the menus, the match, the weapon, the
// interface) goes through the seams of `WorldHooks`. One instance lives on a persistent root; `cs`
// points at it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"

namespace engine {
class AsyncOperation;
class Material;
}  // namespace engine

class CFuncBreakable;
class CFuncGib;

class Map : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static Map* cs;
    // The name last given to Load, without the prefix, or the menu scene name while the menu world
    // is loaded.
    static std::string mapname;
    // True from the start of a menu load until the menu scene has loaded.
    static bool isMenuLoading;

    // "map_" for classic maps; empty in the voxel world.
    static std::string mapprefix();
    // True when the scene name equals the name of a scene of the build list (case and all); a name
    // with a path separator never does.
    static bool isValidMap(std::string_view scenename);
    // Checks and starts loading the scene mapprefix() + name. An unknown map goes back to the menu
    // with a pop-up and changes nothing (false). Loads asked for while others run are taken in
    // order: the scenes activate in the order asked, and only the last one is handed over (an
    // overtaken load skips its hand-over). Without a loader instance the scene is replaced plainly
    // at the end of the frame.
    static bool Load(std::string_view name);

    Ref<GameObject> goChar;
    // The record of the menu character, which holds its weapon.
    std::shared_ptr<GameClass::PlayerData> pdChar;
    std::vector<Ref<CFuncBreakable>> objects_break;
    std::vector<Ref<CFuncGib>> objects_gib;
    // Scene setting: false puts the `_def` poses in place at creation.
    bool nycamera = false;
    Vector3 menu_camera_pos_def{1.7f, 1.25f, 7.0f}, menu_camera_rot_def{0.0f, 125.0f, 0.0f};
    Vector3 menu_camera_pos{2.92f, 1.25f, 0.28f}, menu_camera_rot{0.0f, 60.035f, 0.0f};
    Vector3 menu_char_pos_def{4.15f, 0.0f, 4.4f}, menu_char_rot_def{0.0f, 315.0f, 0.0f};
    Vector3 menu_char_pos{6.3124f, 0.0f, 1.4f}, menu_char_rot{0.0f, -110.0f, 0.0f};
    std::shared_ptr<engine::Material> mSky;
    bool menuchanged = false;

    void Awake() override;
    void OnDestroy() override;

    // The hand-over to play once a map scene has loaded.
    void LoadAsyncSceneDone();
    // The shared step after every map or menu load.
    void OnMapLoaded();
    // Loads the empty scene "null" and waits for it.
    void UnLoad();
    // Loads the menu world with the menu character.
    void LoadMenu();
    // Loads the menu world for the end-of-match view (podium, no menu character).
    void LoadFinishMenu();
    // Builds the menu character; with recreate true only when one is shown already.
    void CreateMenuChar(bool recreate);
    // Shows (state > 0) or hides the first breakable with that index.
    void UpdateEnt(int index, int state);
    // Throws the gibs of the first breakable with that index away from the attacker's eye.
    void GibEnt(int index, int attacker);
    // Gives every descendant of the scene object "Map" without a mesh collider one.
    void SetColliders();
    // Hides the main menu and enables the local controls as offline play does; places nobody.
    void LocalSpawn();

    // The trilight ambient of a loaded map.
    static void ApplyAmbient();

    // True while a scene load of this loader runs. Loads finish in the order they were asked for,
    // so the last one running means some are.
    bool loading() const { return !m_loadRoutine.finished(); }

private:
    enum class AfterLoad { Map, Menu, FinishMenu, Nothing };
    bool BeginLoad(const std::string& scene, AfterLoad after);
    Routine LoadRoutine(std::shared_ptr<engine::AsyncOperation> op, std::string scene, AfterLoad after,
                        int serial);
    void PlaceMenuCamera(float fov);
    void DestroyMenuChar();
    // The local controller, the first weapon, the play canvases and the touch controls.
    void EnableLocalControls();

    // Serial of the load asked for last, and of the last menu load; a load whose serial is no longer
    // the newest was overtaken.
    int m_loadSerial = 0;
    int m_menuSerial = 0;
    // The routine of the newest load. A stopped routine (its owner switched off) ends the load too.
    engine::RoutineHandle m_loadRoutine;
};
