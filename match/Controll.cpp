/*
 * Keeps the local player's match state in statics and carries it from joining to leaving.
 * SetActive(true) builds the player on first use and switches to its camera, Spawn then places it,
 * and Clear drops the match flags and returns to the menu camera. Spawn itself builds nothing, so
 * the classic kind needs SetActive first. The flag voxelplayer picks the branch in the pose
 * queries, Create and Spawn, and must be settled before any of them runs. The banners, the field
 * of view and the zombie fog each keep their own state between calls.
 */
#include "match/Controll.h"

#include <fmt/format.h>

#include "core/Game.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/sdk/AdUnit.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "match/CEntities.h"
#include "match/CamChanger.h"
#include "match/ControllHooks.h"
#include "match/ExampleCharacterController.h"
#include "match/VoxelControll.h"
#include "weapons_data/PrefabGen.h"
#include "world/PostEffects.h"
#include "world/VoxelRadar.h"

bool Controll::voxelplayer = false;
bool Controll::developer = false;
int Controll::localid = -1;
int Controll::gamemode = -1;
// In seconds: 0.04 allows at most 25 position messages a second.
float Controll::cl_fps = 0.04f;
bool Controll::inBuy = false;
bool Controll::inFreeze = false;
float Controll::freezetime = 0.0f;
int Controll::Money = 0;
bool Controll::inZoom = false;
bool Controll::inReload = false;
bool Controll::inAir = false;
int Controll::inAirFrame = 0;
float Controll::speed = 0.0f;
float Controll::rx = 0.0f;
float Controll::ry = 0.0f;
Controll::RoundInfo Controll::roundinfo;
Controll::ModeBanner Controll::modebanner;
std::shared_ptr<engine::Template> Controll::pgoRoundend;
bool Controll::active = false;
float Controll::basefov = 50.0f;
float Controll::basefovspeed = 100.0f;
float Controll::fov = 50.0f;
float Controll::fovspeed = 100.0f;
float Controll::currfov = 50.0f;
engine::Vector3 Controll::spawnpos;
float Controll::spawnrot = 0.0f;
engine::Vector3 Controll::lastspawn;
bool Controll::firstspawn = false;
Ref<GameObject> Controll::goCharacter;
Ref<GameObject> Controll::goControll;
Ref<GameObject> Controll::goCamera;
Ref<Transform> Controll::trCamera;
Ref<engine::Camera> Controll::csCam;
Ref<ExamplePlayer> Controll::csPlayer;
Ref<engine::AudioSource> Controll::asW;
Ref<engine::AudioSource> Controll::asF;
Ref<GameObject> Controll::goSmoke;
Ref<engine::MeshRenderer> Controll::mrSmoke;
std::shared_ptr<engine::Material> Controll::matSmokeFill;
bool Controll::stored_fog = false;
bool Controll::stored_fogenable = false;
Color Controll::stored_fogcolor;
engine::FogMode Controll::stored_fogmode = engine::FogMode::ExponentialSquared;
float Controll::stored_fogstart = 0.0f;
float Controll::stored_fogend = 0.0f;

// Repeats the initial values of the definitions above, so a new static needs a line in both
// places. The references are only dropped; the objects they point to are not destroyed here.
void Controll::ResetStatic() {
    voxelplayer = false;
    developer = false;
    localid = -1;
    gamemode = -1;
    cl_fps = 0.04f;
    inBuy = false;
    inFreeze = false;
    freezetime = 0.0f;
    Money = 0;
    inZoom = inReload = inAir = false;
    inAirFrame = 0;
    speed = rx = ry = 0.0f;
    roundinfo = {};
    modebanner = {};
    pgoRoundend.reset();
    active = false;
    basefov = 50.0f;
    basefovspeed = 100.0f;
    fov = 50.0f;
    fovspeed = 100.0f;
    currfov = 50.0f;
    spawnpos = lastspawn = engine::Vector3();
    spawnrot = 0.0f;
    firstspawn = false;
    goCharacter = goControll = goCamera = {};
    trCamera = {};
    csCam = {};
    csPlayer = {};
    asW = asF = {};
    goSmoke = {};
    mrSmoke = {};
    matSmokeFill.reset();
    stored_fog = stored_fogenable = false;
    stored_fogcolor = Color();
    stored_fogmode = engine::FogMode::ExponentialSquared;
    stored_fogstart = stored_fogend = 0.0f;
    VoxelControll::ResetStatic();
}

// Pose queries: zero, or no transform, until the player exists.

bool Controll::isCreated() {
    return voxelplayer ? static_cast<bool>(VoxelControll::goControll) : static_cast<bool>(goCharacter);
}

// The voxel branch tests the controller object first, because currPos alone cannot tell whether a
// player exists.
Vector3 Controll::GetPlayerPos() {
    if (voxelplayer) return VoxelControll::goControll ? VoxelControll::currPos : Vector3();
    return goCharacter ? goCharacter->transform()->position() : Vector3();
}

Transform* Controll::GetPlayerTransform() {
    if (voxelplayer) return VoxelControll::trControll.get();
    return goCharacter ? goCharacter->transform() : nullptr;
}

Vector3 Controll::GetPlayerCameraPos() {
    Transform* t = voxelplayer ? VoxelControll::trCamera.get() : trCamera.get();
    return t ? t->position() : Vector3();
}

float Controll::GetPlayerRotX() {
    if (voxelplayer) return VoxelControll::trCamera ? VoxelControll::trCamera->localEulerAngles().x : 0.0f;
    // The pitch the character was handed at its last input step.
    return csPlayer && csPlayer->Character ? csPlayer->Character->lookInputVector.x : 0.0f;
}

// The voxel kind takes the yaw from its camera, the classic kind from the character's body. The
// direction queries below use the player transform in both kinds, not the camera.
float Controll::GetPlayerRotY() {
    if (voxelplayer) return VoxelControll::trCamera ? VoxelControll::trCamera->localEulerAngles().y : 0.0f;
    return goCharacter ? goCharacter->transform()->localEulerAngles().y : 0.0f;
}

Vector3 Controll::GetPlayerDir() {
    Transform* t = GetPlayerTransform();
    return t ? t->forward() : Vector3();
}

Vector3 Controll::GetPlayerDirRight() {
    Transform* t = GetPlayerTransform();
    return t ? t->right() : Vector3();
}

Vector3 Controll::GetPlayerSpeed() {
    if (voxelplayer) return VoxelControll::goControll ? VoxelControll::vel : Vector3();
    auto* motor = goCharacter ? goCharacter->GetComponent<engine::CharacterMotor>() : nullptr;
    return motor ? motor->baseVelocity : Vector3();
}

namespace {

// A template's copy under `parent`, or an empty object of that name when the template is missing.
GameObject* FromTemplate(const char* path, const char* name, Transform* parent = nullptr) {
    // The empty object lets Create carry on without the asset, but it has no components or
    // children, so callers must check for those. Passing false to SetParent keeps the local pose
    // relative to the new parent.
    if (auto t = Template::Load(path)) return engine::Instantiate(*t, parent);
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

// A null object, a path that is not there and a missing component all give null, so the banner
// code can pass on a failed MakeBanner result without testing it first.
template <typename T>
T* Child(GameObject* go, std::string_view path) {
    Transform* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// The map's world settings, when a loaded scene has them.
ceworld* FindWorldSettings() {
    // Inactive objects count too, and the first match in root order wins if a scene has several.
    for (GameObject* root : engine::World::Get().activeScene().GetRootGameObjects())
        if (auto* w = root->GetComponentInChildren<ceworld>(true)) return w;
    return nullptr;
}

}  // namespace

// Classic kind: the camera, the character and the player object that feeds the controls into them.
void Controll::Create() {
    if (voxelplayer) {
        VoxelControll::Create();
        return;
    }
    GameObject* cam = FromTemplate("prefabs/ExampleCamera", "ExampleCamera");
    goCamera = cam;
    trCamera = cam->transform();
    auto* cs = cam->GetComponent<engine::Camera>();
    // The empty object made for a missing template has no camera, so one is added; the code below
    // relies on cs being set.
    if (!cs) cs = cam->AddComponent<engine::Camera>();
    cs->fieldOfView = basefov;
    csCam = cs;
    PostEffects::SetCCC(true, cam);

    GameObject* ch = FromTemplate("prefabs/ExampleCharacter", "ExampleCharacter");
    goCharacter = ch;
    goControll = GameObject::Create("ExamplePlayer");
    // A character with a motor is placed through the motor, otherwise its transform is moved
    // directly. Both start five units above the origin until Spawn gives the real position.
    if (auto* motor = ch->GetComponent<engine::CharacterMotor>())
        motor->SetPosition(Vector3(0.0f, 5.0f, 0.0f), true);
    else
        ch->transform()->SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    // The capsule is only the editor's picture of the character.
    for (const char* path : {"Root/Meshes/Capsule", "Root/Meshes/Capsule/Cylinder"})
        if (auto* mr = Child<engine::MeshRenderer>(ch, path)) mr->SetEnabled(false);

    // Needs the character, the camera and the player object to exist already, so it comes after
    // all three.
    csPlayer = ExamplePlayer::Attach(ch, cam, goControll.get());
    asW = cam->AddComponent<engine::AudioSource>();
    asF = cam->AddComponent<engine::AudioSource>();

    GameObject* smoke = FromTemplate("prefabs/smoke/Quad", "Quad", trCamera.get());
    smoke->name = fmt::format("s_{}", smoke->GetInstanceID());
    smoke->transform()->SetLocalPosition(Vector3(0.0f, 0.0f, 0.5f));
    smoke->transform()->SetLocalRotation(Quaternion::identity());
    smoke->transform()->SetLocalScale(Vector3(8.0f, 4.0f, 1.0f));
    // Without a Fill child both mrSmoke and matSmokeFill stay empty, and users of the overlay have
    // to test them.
    mrSmoke = Child<engine::MeshRenderer>(smoke, "Fill");
    if (mrSmoke)
        matSmokeFill = mrSmoke->sharedMaterial();
    else
        Debug::LogError("GOSMOKEFILL NULL");
    smoke->SetActive(false);
    goSmoke = smoke;

    // Only a map with world settings changes the draw distance; other maps keep the camera's own
    // far plane.
    if (ceworld* w = FindWorldSettings()) cs->farClipPlane = w->distancedraw;
    if (Game::theme > 0) PrefabGen::SetTheme(Game::theme);
}

// The player is built before the camera switch because the switcher skips a camera that does not
// exist yet. Switching off hides the character but leaves the camera choice alone; Clear is what
// brings the menu camera back.
void Controll::SetActive(bool val) {
    active = val;
    if (val) {
        if (!isCreated()) Create();
        CamChanger::SetActive(GameCamera::ControlCamera);
    }
    SetCharacterActive(val);
}

void Controll::SetCharacterActive(bool val) {
    if (goCharacter) goCharacter->SetActive(val);
    if (voxelplayer && VoxelControll::goControll) VoxelControll::goControll->SetActive(val);
}

void Controll::SetCameraActiveOnlyForCamChanger(bool val) {
    if (goCamera) goCamera->SetActive(val);
    if (voxelplayer && VoxelControll::goCamera) VoxelControll::goCamera->SetActive(val);
}

bool Controll::Spawn(float x, float y, float z, float yaw) {
    // Recorded even when there is no player to move.
    lastspawn = spawnpos = Vector3(x, y, z);
    spawnrot = yaw;
    if (voxelplayer) {
        VoxelControll::SetPos(x, y, z);
        VoxelControll::SetRot(yaw);
    } else if (goCharacter) {
        // The motor, the camera's turn, the send state and the crouch state.
        if (csPlayer)
            ExamplePlayer::SpawnAt(x, y, z, yaw);
        else
            goCharacter->transform()->SetPositionAndRotation(Vector3(x, y, z), Quaternion::Euler(0, yaw, 0));
    }
    inReload = false;
    // Clear resets this flag, so the mode banner is tried once per match, not at each respawn. The
    // flag is set before the call.
    if (!firstspawn) {
        firstspawn = true;
        OnFirstSpawn();
    }
    ControllHooks::defuseIndicator(4);
    ControllHooks::autoSelectWeapon();
    if (ControllHooks::ingameMenuShown()) Main::SetCursor(true);
    return true;
}

void Controll::OnFirstSpawn() {
    SetMsgGameMode();
}

namespace {

// The key has three cases: null selects the literal title, an empty string gives an empty title
// without a language lookup, and anything else is looked up.
struct ModeText {
    int mode;
    const char* key;  // language key; the voxel team mode has a literal title
    const char* icon;
};
// SetMsgGameMode walks the whole table without stopping, so each mode number should appear once.
// Mode -1, the value left by Clear, shows the same banner as mode 4.
constexpr ModeText kModes[] = {
    {0, "GAME_MODE0", "tdm"},
    {1, "GAME_MODE1", "sniper"},
    {2, "GAME_MODE2", "bomb"},
    {3, "GAME_MODE3", "gungame"},
    {4, "GAME_POLY", "poligon"},
    {-1, "GAME_POLY", "poligon"},
    {5, "", "null"},
    {6, "GAME_MODE6", "zdm"},
    {100, nullptr, "ironhawk"},
};

// Must be true before MakeBanner is called, since that function uses the canvas without testing
// it.
bool CanvasActive() {
    return Main::goCanvas && Main::goCanvas->activeInHierarchy();
}

// A banner from its template under the HUD canvas, gone after five seconds in the given clean-up
// group; none without the template.
GameObject* MakeBanner(const std::shared_ptr<Template>& t, const char* prefix, int group) {
    if (!t) return nullptr;
    GameObject* go = engine::Instantiate(*t, Main::goCanvas->transform());
    go->name = fmt::format("{}{}", prefix, go->GetInstanceID());
    ControllHooks::expireAfter(go, 5.0f, group);
    return go;
}

// The strip unfolds from its middle, its cover bars fold away and the icon pops in.
void AnimateBanner(GameObject* banner) {
    // The icon doubles as the test for a usable banner: without it neither the strip nor the bars
    // are animated.
    Transform* icon = banner ? banner->transform()->Find("Icon") : nullptr;
    if (!icon) return;
    using engine::Ease;
    using engine::Tween;
    if (Transform* strip = banner->transform()->Find("RawImage")) {
        strip->SetLocalScale(Vector3(0.01f, 1.0f, 1.0f));
        Tween::Scale(strip, Vector3(1.0f, 1.0f, 1.0f), 0.25f).SetEase(Ease::Linear);
        for (const char* side : {"LeftImage", "RightImage"})
            if (Transform* bar = strip->Find(side)) {
                // Only the height shrinks; width and depth are kept. The bars start at 0.4 s,
                // after the strip has finished opening at 0.25 s, and are gone at 0.6 s.
                const Vector3 b = bar->localScale();
                Tween::Scale(bar, Vector3(b.x, 0.0f, b.z), 0.2f).SetEase(Ease::Linear).SetDelay(0.4f);
            }
    }
    icon->SetLocalScale(Vector3(0.1f, 0.1f, 0.1f));
    Tween::Scale(icon, 1.0f, 0.25f).SetEase(Ease::OutCubic);
}

}  // namespace

// With the canvas hidden nothing changes, not even the counter. A mode outside the table still
// gets a counted, animated banner, but it keeps the template's own picture and text.
void Controll::SetMsgGameMode() {
    if (!CanvasActive()) return;
    modebanner.text.clear();
    modebanner.icon.clear();
    bool known = false;
    for (const ModeText& m : kModes) {
        if (m.mode != gamemode) continue;
        known = true;
        modebanner.text = m.key ? (*m.key ? Lang::GetString(m.key) : std::string()) : "IRONHAWK OPERATIONS";
        // Mode 2, for example, gives "gui/gm/gamemode_bomb".
        modebanner.icon = fmt::format("gui/gm/gamemode_{}", m.icon);
    }
    ++modebanner.shown;
    GameObject* go = MakeBanner(Template::Load("prefabs/ui/GameMode"), "gamemode_", 0);
    modebanner.go = go;
    auto* icon = Child<engine::RawImage>(go, "Icon");
    auto* text = Child<engine::Text>(go, "RawImage/Text");
    if (icon && text && known) {
        icon->texture = engine::Texture2D::Load(modebanner.icon);
        text->text = modebanner.text;
    }
    AnimateBanner(go);
}

// The result is collected in a local RoundInfo and published at the end, so a rejected call leaves
// the previous banner's data intact. A missing template does not stop it: the data is still stored
// and the sound still requested.
void Controll::SetMsgRoundInfo(int kind, int value0, int value1) {
    if (kind != 1 || !CanvasActive()) return;
    ControllHooks::clearKillFeed();
    RoundInfo r;
    r.show = true;
    r.team = value0;
    r.reason = value1;
    // Has to match the five-second lifetime that MakeBanner gives the object.
    r.endtime = Time::time() + 5.0f;
    // A team other than 0 or 1 leaves the win text and icon name empty: the banner's title is
    // blanked while the template's icon and tint stay.
    if (value0 == 1) {
        r.wintext = Lang::GetString("SJ_WIN_THE_ROUND");
        r.icon = "icons/team_stormjay_icon";
        r.iconcolor = Color(1.0f, 0.6666667f, 0.19607843f, 1.0f);
    } else if (value0 == 0) {
        r.wintext = Lang::GetString("IH_WIN_THE_ROUND");
        r.icon = "icons/team_ironhawk_icon";
        r.iconcolor = Color(0.19607843f, 0.6666667f, 1.0f, 1.0f);
    }
    static constexpr const char* kReasons[] = {"ENEMY_ELIMINATED", "BOMB_HAS_BEEN_DEFUSED", "BOMB_ACTIVATED"};
    // Guards the index into kReasons. Any other value leaves reasontext empty and the template's
    // reason text untouched.
    const bool reason = value1 >= 0 && value1 <= 2;
    if (reason) r.reasontext = Lang::GetString(kReasons[value1]);

    // Kept for later rounds; after a failed load the next round tries again.
    if (!pgoRoundend) pgoRoundend = Template::Load("prefabs/ui/roundend");
    GameObject* go = MakeBanner(pgoRoundend, "roundend_", 2);
    r.go = go;
    if (auto* t = Child<engine::Text>(go, "RawImage/Text")) t->text = r.wintext;
    if (auto* icon = Child<engine::RawImage>(go, "Icon"); icon && !r.icon.empty()) {
        icon->texture = engine::Texture2D::Load(r.icon);
        icon->color = r.iconcolor;
    }
    if (reason) {
        auto* win = Child<engine::Text>(go, "TextWin");
        auto* shadow = Child<engine::Text>(go, "TextWin/Text");
        if (win) win->text = r.reasontext;
        if (win && shadow) shadow->text = win->text;
    }
    AnimateBanner(go);
    roundinfo = std::move(r);
    ControllHooks::roundEndSound();
}

// Does not destroy the player objects or touch voxelplayer and the last banners. Forgetting the
// saved fog lets the next match save its own, so a SetHuman meant to restore this match's fog must
// run before this.
void Controll::Clear() {
    active = inBuy = firstspawn = inFreeze = false;
    gamemode = -1;
    localid = -1;
    stored_fog = false;
    if (voxelplayer) VoxelRadar::Clear();
    CamChanger::SetActive(GameCamera::MenuCamera);
    // The map's advert boards go with the match.
    for (GameObject* root : engine::World::Get().activeScene().GetRootGameObjects())
        for (auto* unit : root->GetComponentsInChildren<engine::AdUnit>(true))
            Object::Destroy(unit->gameObject());
}

// Sets only the target and the speed in degrees per second; the camera changes in UpdateFov.
void Controll::SetFov(float f, float s) {
    fov = f;
    fovspeed = s;
}

void Controll::UpdateFov() {
    if (currfov == fov) return;
    // The last step lands exactly on the target, which is why the equality test above can end the
    // movement. From 50 to 30 at speed 100 with 0.02 s frames, each step is 2 degrees and the
    // change takes ten frames.
    const float step = fovspeed * Time::deltaTime();
    if (currfov < fov)
        currfov = currfov + step >= fov ? fov : currfov + step;
    else
        currfov = currfov - step <= fov ? fov : currfov - step;
    if (csCam) csCam->fieldOfView = currfov;
}

void Controll::CreateRadar() {
    if (GameObject* go = GameObject::Find("Radar")) go->SetActive(false);
    ControllHooks::showRadar(7.2f);
}

void Controll::SetZombie() {
    using engine::RenderSettings;
    // Saves only the first time, so a repeated call cannot store the green zombie fog as the
    // scene's own.
    if (!stored_fog) {
        stored_fogenable = RenderSettings::fog;
        stored_fogcolor = RenderSettings::fogColor;
        stored_fogmode = RenderSettings::fogMode;
        stored_fogstart = RenderSettings::fogStartDistance;
        stored_fogend = RenderSettings::fogEndDistance;
        stored_fog = true;
    }
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.19607843f, 1.0f, 0.0f, 1.0f);
    RenderSettings::fogMode = engine::FogMode::Linear;
    // The negative start puts some fog right at the camera: linear fog is (0 + 16) / (64 + 16) =
    // 20% there, half at 24 units and full at 64.
    RenderSettings::fogStartDistance = -16.0f;
    RenderSettings::fogEndDistance = 64.0f;
}

// The saved values stay marked as stored, so changing back and forth within a match returns to the
// same scene fog each time. Without an earlier SetZombie nothing is touched.
void Controll::SetHuman() {
    using engine::RenderSettings;
    if (!stored_fog) return;
    RenderSettings::fog = stored_fogenable;
    RenderSettings::fogColor = stored_fogcolor;
    RenderSettings::fogMode = stored_fogmode;
    RenderSettings::fogStartDistance = stored_fogstart;
    RenderSettings::fogEndDistance = stored_fogend;
}

// The value in freezetime is a point in game time, not a duration: a five-second freeze begun at
// 100 needs 105.
void Controll::UpdateFreeze() {
    if (inFreeze && Time::time() >= freezetime) inFreeze = false;
}
