/*
 * Loads scenes and finishes them once they are active. With a live component, Load, LoadMenu,
 * LoadFinishMenu and UnLoad go through BeginLoad, which starts a LoadRoutine that waits for the
 * scene and then does the work chosen by AfterLoad. Loads may overlap: m_loadSerial lets only the
 * latest one hand over its scene, and m_menuSerial lets only the latest menu load clear
 * isMenuLoading. Map and menu loads end in OnMapLoaded, and WorldHooks carries the calls to menus,
 * players and entities.
 */
#include "world/Map.h"

#include <fmt/format.h>

#include "core/DataUtil.h"
#include "core/Game.h"
#include "core/Layers.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/anim/Animator.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "net/Client.h"
#include "world/ShaderChanger.h"
#include "world/ShaderMod.h"
#include "world/WorldHooks.h"

Map* Map::cs = nullptr;
std::string Map::mapname;
bool Map::isMenuLoading = false;

void Map::ResetStatic() {
    cs = nullptr;
    mapname.clear();
    isMenuLoading = false;
}

// clang-format off
static engine::ComponentType<Map> kMapType("Map", {
    engine::Field("nycamera", &Map::nycamera),
    engine::Field("menu_camera_pos", &Map::menu_camera_pos),
    engine::Field("menu_camera_rot", &Map::menu_camera_rot),
    engine::Field("menu_char_pos", &Map::menu_char_pos),
    engine::Field("menu_char_rot", &Map::menu_char_rot),
});
// clang-format on

namespace {

// The menu character's weapon in each team's hands.
constexpr int kMenuWeaponTeam0 = 33;
constexpr int kMenuWeaponTeam1 = 1;
constexpr int kMenuWeaponUid = 777;

GameObject* FindInScene(std::string_view name) {
    return GameObject::Find(name, true);
}

void ToLevelCollision(GameObject* go) {
    if (go) go->layer = Layers::LevelCollision;
}

}  // namespace

// Added by Load to the scene name but not to mapname: "arena" is loaded as "map_arena", or as
// "arena" when voxelKind is set.
std::string Map::mapprefix() {
    return Main::voxelKind() ? "" : "map_";
}

bool Map::isValidMap(std::string_view scenename) {
    // Build list entries are compared by their last path part only, so a name with a separator
    // could not match one.
    if (scenename.empty() || scenename.find_first_of("/\\") != std::string_view::npos) return false;
    for (const auto& path : engine::SceneManager::BuildList()) {
        auto slash = path.rfind('/');
        std::string_view name =
            slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
        if (name == scenename) return true;
    }
    return false;
}

void Map::Awake() {
    cs = this;
    // Without nycamera the registered fields are overwritten with the defaults, whatever values
    // they held.
    if (!nycamera) {
        menu_camera_pos = menu_camera_pos_def;
        menu_camera_rot = menu_camera_rot_def;
        menu_char_pos = menu_char_pos_def;
        menu_char_rot = menu_char_rot_def;
    }
}

void Map::OnDestroy() {
    // Another Map may have taken over cs in its Awake; that pointer must stay.
    if (cs == this) cs = nullptr;
}

bool Map::Load(std::string_view name) {
    const std::string scene = mapprefix() + std::string(name);
    if (!isValidMap(scene)) {
        engine::Debug::LogWarningf("map '{}' is no scene of this build; not loaded", name);
        WorldHooks::mapNotFound();
        return false;
    }
    if (!cs) {
        // No loader on the roots (a bare test scene): the scene is replaced, nothing is handed over.
        mapname = std::string(name);
        return engine::SceneManager::LoadScene(scene);
    }
    // Set before the load starts, because OnMapLoaded chooses the backdrop by this name.
    mapname = std::string(name);
    if (!cs->BeginLoad(scene, AfterLoad::Map)) return false;
    // Only after the load was accepted, so a refused one leaves the menu character standing.
    cs->DestroyMenuChar();
    return true;
}

bool Map::BeginLoad(const std::string& scene, AfterLoad after) {
    if (loading()) engine::Debug::Logf("scene '{}' queued behind the load that runs", scene);
    // Menu loads and UnLoad are not held; they activate as soon as they are ready.
    const bool held = Main::NewAsyncSceneLoading && after == AfterLoad::Map;
    if (held) engine::Debug::Logf("START LOAD ASYNC SCENE > {}", scene);
    auto op = engine::SceneManager::LoadSceneAsync(scene);
    // Returns before the serials move, so a load that failed to start does not overtake one still
    // running.
    if (!op) return false;
    if (held) {
        op->allowSceneActivation = false;
        engine::Debug::Logf("Pro :{}", op->progress);
    }
    // With a menu load as 1 and a map load as 2, routine 1 still equals m_menuSerial and clears
    // isMenuLoading, but differs from m_loadSerial and hands nothing over.
    const int serial = ++m_loadSerial;
    if (after == AfterLoad::Menu || after == AfterLoad::FinishMenu) m_menuSerial = serial;
    m_loadRoutine = StartCoroutine(LoadRoutine(std::move(op), scene, after, serial), "LoadRoutine");
    return true;
}

Routine Map::LoadRoutine(std::shared_ptr<engine::AsyncOperation> op, std::string scene, AfterLoad after,
                         int serial) {
    // Read once before the loop, which switches allowSceneActivation on later.
    const bool held = !op->allowSceneActivation;
    while (!op->isDone) {
        if (held) {
            engine::Debug::Logf("Loading progress: {}%", op->progress * 100.0f);
            // A held load gets its permission here; the loop then goes on until the operation is
            // done.
            if (op->progress >= 0.9f) op->allowSceneActivation = true;
        }
        co_await WaitFrames(1);
    }
    // The menu backdrop stays up while a later menu load is still on its way.
    if ((after == AfterLoad::Menu || after == AfterLoad::FinishMenu) && serial == m_menuSerial)
        isMenuLoading = false;
    if (serial != m_loadSerial) {
        // A later load was asked for: its scene replaces this one, and only it is handed over.
        engine::Debug::Logf("scene '{}' was overtaken by a later load; not handed over", scene);
        co_return;
    }
    // A scene file that could not be read leaves the old scene; nothing is handed over then.
    if (engine::SceneManager::GetActiveScene().buildIndex != engine::SceneManager::BuildIndexOf(scene)) {
        engine::Debug::LogErrorf("scene '{}' did not load", scene);
        co_return;
    }
    // Reached only by the latest load, with its scene active, so the searches by name below look
    // in the new scene.
    switch (after) {
        case AfterLoad::Map:
            LoadAsyncSceneDone();
            break;
        case AfterLoad::Menu:
            CreateMenuChar(false);
            ToLevelCollision(FindInScene("solid_group_world"));
            OnMapLoaded();
            break;
        case AfterLoad::FinishMenu:
            // The end-of-match view makes no menu character, and a scene without this group skips
            // the view but still runs OnMapLoaded.
            if (GameObject* world = FindInScene("solid_group_world")) {
                ToLevelCollision(world);
                WorldHooks::endOfMatchView(world);
            }
            OnMapLoaded();
            break;
        case AfterLoad::Nothing:
            break;
    }
}

void Map::ApplyAmbient() {
    engine::RenderSettings::ambientMode = engine::AmbientMode::Trilight;
    engine::RenderSettings::ambientSkyColor = Color(191 / 255.0f, 199 / 255.0f, 217 / 255.0f, 1.0f);
    engine::RenderSettings::ambientEquatorColor = Color(255 / 255.0f, 248 / 255.0f, 232 / 255.0f, 1.0f);
    engine::RenderSettings::ambientGroundColor = Color(226 / 255.0f, 216 / 255.0f, 195 / 255.0f, 1.0f);
}

void Map::LoadAsyncSceneDone() {
    WorldHooks::hideMenus();
    // On a server the player picks a team first; otherwise the local player is placed at once, at
    // the scene's LocalSpawn object.
    if (Client::cs && Client::cs->isConnected()) {
        WorldHooks::menuCamera();
        WorldHooks::teamSelect(true);
    } else {
        EnableLocalControls();
        WorldHooks::placeLocalPlayer(FindInScene("LocalSpawn"));
    }
    ApplyAmbient();
    ToLevelCollision(FindInScene("solid_group_world"));
    OnMapLoaded();
}

// Shared last step of the map, menu and finish menu loads; it relies on mapname and Game::theme
// being set already.
void Map::OnMapLoaded() {
    ShaderChanger::AutoChange();

    WorldHooks::mapEntitiesLoaded(*this);
    // Theme 0 calls neither setter, so the shaders and weapon models keep the theme they had.
    if (Game::theme > 0) {
        ShaderMod::SetTheme(Game::theme);
        WorldHooks::weaponTheme(Game::theme);
    }
    if (Main::voxelKind() && Main::goDLight) {
        Main::goDLight->SetActive(true);
        if (auto* light = Main::goDLight->GetComponent<engine::Light>()) light->intensity = 0.35f;
    }

    if (mapname == "map_vornmenuhw22") {
        if (Main::camMenuCamera)
            Main::camMenuCamera->backgroundColor = Color(75 / 255.0f, 0.0f, 15 / 255.0f, 1.0f);
        // menuchanged keeps the sprite from being loaded again on later visits to this menu.
        if (!menuchanged && Main::goMenuImage) {
            if (auto* img = Main::goMenuImage->GetComponent<engine::Image>()) {
                img->sprite = engine::Texture2D::Load("gui/menu_back_spritehw22");
                menuchanged = true;
            }
        }
    } else {
        // Loaded on first use and kept in mSky for later maps.
        if (!mSky) mSky = engine::Material::Load("skybox/skyblue");
        engine::RenderSettings::skybox = mSky;
    }

    if (Client::cs && !Client::cs->isOffline()) Client::cs->send_clientinfo();
}

// Switches to the scene named "null" with no follow-up work. It takes a new load serial, so a map
// or menu load still under way is not handed over.
void Map::UnLoad() {
    BeginLoad("null", AfterLoad::Nothing);
}

// Raises isMenuLoading before the load begins. The callers lower it when BeginLoad fails;
// otherwise LoadRoutine does.
void Map::PlaceMenuCamera(float fov) {
    DestroyMenuChar();
    isMenuLoading = true;
    WorldHooks::menuCamera();
    if (Main::goMenuCamera) {
        Transform* t = Main::goMenuCamera->transform();
        t->SetLocalPosition(menu_camera_pos);
        t->SetLocalEulerAngles(menu_camera_rot);
    }
    if (Main::camMenuCamera) Main::camMenuCamera->fieldOfView = fov;
}

void Map::LoadMenu() {
    PlaceMenuCamera(30.0f);
    // The menu scene's name is used as it stands, without mapprefix or the isValidMap check.
    mapname = Game::menumap;
    if (!BeginLoad(Game::menumap, AfterLoad::Menu)) isMenuLoading = false;
}

void Map::LoadFinishMenu() {
    PlaceMenuCamera(WorldHooks::fieldOfView());
    mapname = Game::menumap;
    if (!BeginLoad(Game::menumap, AfterLoad::FinishMenu)) isMenuLoading = false;
}

void Map::DestroyMenuChar() {
    if (goChar) Object::Destroy(goChar.get());
    goChar = nullptr;
    pdChar.reset();
}

void Map::CreateMenuChar(bool recreate) {
    // Recreating only refreshes a character that is shown; it does not bring one up where there is
    // none.
    if (recreate && !goChar) return;
    DestroyMenuChar();

    const int skin0 = Prefs::GetInt(fmt::format("qvx_inv_playerskin_team0_{}", Main::gid), 0);
    const int skin1 = Prefs::GetInt(fmt::format("qvx_inv_playerskin_team1_{}", Main::gid), 1);
    // The upper bound is excluded, so the team is 0 or 1.
    const int team = engine::Random::Range(0, 2);
    const int skin = team == 0 ? skin0 : skin1;
    const auto* templates = WorldHooks::playerTemplates();
    // The skin comes from saved preferences and may not fit the template list. The old character
    // is gone by now, so a bad value leaves the menu without one.
    if (!templates || skin < 0 || skin >= static_cast<int>(templates->size()) ||
        !(*templates)[static_cast<size_t>(skin)]) {
        engine::Debug::LogWarningf("menu character: no player template {}", skin);
        return;
    }
    GameObject* go = engine::Instantiate(*(*templates)[static_cast<size_t>(skin)]);
    go->transform()->SetLocalPosition(menu_char_pos);
    go->transform()->SetLocalEulerAngles(menu_char_rot);
    if (auto* anim = go->GetComponent<engine::Animator>()) {
        // Starts the state on layer 0 at normalized time 1, its end; layer 1 then gets weight 0
        // and adds nothing to the pose.
        anim->Play("Menu", 0, 1);
        anim->SetLayerWeight(1, 0);
    }
    go->name = fmt::format("char_preview_{}", go->GetInstanceID());

    auto pd = std::make_shared<GameClass::PlayerData>();
    pd->team = team;
    pd->skin = skin;
    pd->po = std::make_shared<GameClass::PlayerObject>();
    pd->po->pdata = pd;
    pd->po->go = go;
    pd->po->tr = go->transform();

    const int item = team == 1 ? kMenuWeaponTeam1 : kMenuWeaponTeam0;
    // Without a gid of at least 1 the weapon skin is 0. Item 33 with gid 5 reads
    // "qvx_inv_weaponskin_wid33_5".
    const int wskin =
        Main::gid >= 1 ? Prefs::GetInt(fmt::format("qvx_inv_weaponskin_wid{}_{}", item, Main::gid), 0) : 0;
    WorldHooks::dressMenuChar(*pd, item, kMenuWeaponUid, wskin);
    goChar = go;
    pdChar = std::move(pd);
}

void Map::UpdateEnt(int index, int state) {
    WorldHooks::showEnt(*this, index, state);
}

void Map::GibEnt(int index, int attacker) {
    WorldHooks::shatterEnt(*this, index, attacker);
}

void Map::SetColliders() {
    GameObject* root = FindInScene("Map");
    if (!root) return;
    for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
        GameObject* go = t->gameObject();
        // Objects that already have a collider are passed over, so a repeated call adds no second
        // one.
        if (go == root || go->GetComponent<engine::MeshCollider>()) continue;
        auto* mc = go->AddComponent<engine::MeshCollider>();
        if (auto* mf = go->GetComponent<engine::MeshFilter>()) mc->sharedMesh = mf->sharedMesh;
    }
}

// Frees the controls without moving the player; LoadAsyncSceneDone does the placing itself.
void Map::LocalSpawn() {
    WorldHooks::hideMenus();
    EnableLocalControls();
}

void Map::EnableLocalControls() {
    WorldHooks::localControls();
    if (Main::goCanvas) Main::goCanvas->SetActive(true);
    if (Main::goCanvasCrosshair) Main::goCanvasCrosshair->SetActive(true);
    WorldHooks::touchControls(true);
}
