#include "match/Controll.h"

#include <fmt/format.h>

#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "core/Game.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/render/Camera.h"
#include "hud/HUD.h"
#include "hud/HUDIndicator.h"
#include "hud/Radar.h"
#include "match/CamChanger.h"
#include "match/ExampleCharacterController.h"
#include "match/VoxelControll.h"
#include "menus/GUIMain.h"
#include "weapons_data/PrefabGen.h"
#include "world/VoxelRadar.h"

bool Controll::voxelplayer = false;
bool Controll::developer = false;
int Controll::localid = -1;
int Controll::gamemode = -1;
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
Ref<engine::AudioSource> Controll::asW;
Ref<engine::AudioSource> Controll::asF;
bool Controll::stored_fog = false;
bool Controll::stored_fogenable = false;
Color Controll::stored_fogcolor;
engine::FogMode Controll::stored_fogmode = engine::FogMode::ExponentialSquared;
float Controll::stored_fogstart = 0.0f;
float Controll::stored_fogend = 0.0f;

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
    asW = asF = {};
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
    Transform* t = voxelplayer ? VoxelControll::trCamera.get() : trCamera.get();
    return t ? t->localEulerAngles().x : 0.0f;
}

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
    return Vector3();  // the classic motor keeps its own velocity
}

// Classic kind: the camera with its field of view and the character stand-in; the motor, the
// capsule drawing and the smoke quad belong to the classic controller.
void Controll::Create() {
    if (voxelplayer) {
        VoxelControll::Create();
        return;
    }
    GameObject* cam = GameObject::Create("ExampleCamera");
    goCamera = cam;
    trCamera = cam->transform();
    auto* cs = cam->AddComponent<engine::Camera>();
    cs->fieldOfView = basefov;
    csCam = cs;
    GameObject* ch = GameObject::Create("ExampleCharacter");
    ch->transform()->SetLocalPosition(Vector3(0.0f, 5.0f, 0.0f));
    goCharacter = ch;
    goControll = GameObject::Create("ExamplePlayer");
    ExamplePlayer::Attach(ch, cam, goControll.get());
    asW = cam->AddComponent<engine::AudioSource>();
    asF = cam->AddComponent<engine::AudioSource>();
    if (Game::theme > 0) PrefabGen::SetTheme(Game::theme);
}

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
    lastspawn = spawnpos = Vector3(x, y, z);
    spawnrot = yaw;
    if (voxelplayer) {
        VoxelControll::SetPos(x, y, z);
        VoxelControll::SetRot(yaw);
    } else if (goCharacter) {
        goCharacter->transform()->SetLocalPosition(Vector3(x, y, z));
        goCharacter->transform()->SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
        if (trCamera) {
            trCamera->SetLocalPosition(Vector3(x, y + 1.62f, z));
            trCamera->SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
        }
        ExamplePlayer::SpawnAt(x, y, z, yaw);
    }
    inReload = false;
    if (!firstspawn) {
        firstspawn = true;
        OnFirstSpawn();
    }
    HUDIndicator::SetDefuse(4);
    if (GUIMain::showingame) Main::SetCursor(true);
    return true;
}

void Controll::OnFirstSpawn() {
    SetMsgGameMode();
}

namespace {

struct ModeText {
    int mode;
    const char* key;  // language key; the voxel team mode has a literal title
    const char* icon;
};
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

bool CanvasActive() {
    return Main::goCanvas && Main::goCanvas->activeInHierarchy();
}

// A banner object under the HUD canvas, gone after five seconds in the given clean-up group.
GameObject* MakeBanner(const char* prefix, int group) {
    GameObject* go = GameObject::Create("banner");
    go->transform()->SetParent(Main::goCanvas->transform(), false);
    go->name = fmt::format("{}{}", prefix, go->GetInstanceID());
    GOC::Add(go, 5.0f, group);
    return go;
}

}  // namespace

void Controll::SetMsgGameMode() {
    if (!CanvasActive()) return;
    modebanner.text.clear();
    modebanner.icon.clear();
    for (const ModeText& m : kModes) {
        if (m.mode != gamemode) continue;
        modebanner.text = m.key ? (*m.key ? Lang::GetString(m.key) : std::string()) : "IRONHAWK OPERATIONS";
        modebanner.icon = fmt::format("gui/gm/gamemode_{}", m.icon);
    }
    ++modebanner.shown;
    modebanner.go = MakeBanner("gamemode_", 0);
}

void Controll::SetMsgRoundInfo(int kind, int value0, int value1) {
    if (kind != 1 || !CanvasActive()) return;
    HUD::ClearFrag();
    RoundInfo r;
    r.show = true;
    r.team = value0;
    r.reason = value1;
    r.endtime = Time::time() + 5.0f;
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
    if (value1 >= 0 && value1 <= 2) r.reasontext = Lang::GetString(kReasons[value1]);
    r.go = MakeBanner("roundend_", 2);
    roundinfo = std::move(r);
    Misc::PlayRoundEnd();
}

void Controll::Clear() {
    active = inBuy = firstspawn = inFreeze = false;
    gamemode = -1;
    localid = -1;
    stored_fog = false;
    if (voxelplayer) VoxelRadar::Clear();
    CamChanger::SetActive(GameCamera::MenuCamera);
}

void Controll::SetFov(float f, float s) {
    fov = f;
    fovspeed = s;
}

void Controll::UpdateFov() {
    if (currfov == fov) return;
    const float step = fovspeed * Time::deltaTime();
    if (currfov < fov)
        currfov = currfov + step >= fov ? fov : currfov + step;
    else
        currfov = currfov - step <= fov ? fov : currfov - step;
    if (csCam) csCam->fieldOfView = currfov;
}

void Controll::CreateRadar() {
    if (GameObject* go = GameObject::Find("Radar")) go->SetActive(false);
    Radar::Init(7.2f);
    Radar::SetActive(true);
}

void Controll::SetZombie() {
    using engine::RenderSettings;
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
    RenderSettings::fogStartDistance = -16.0f;
    RenderSettings::fogEndDistance = 64.0f;
}

void Controll::SetHuman() {
    using engine::RenderSettings;
    if (!stored_fog) return;
    RenderSettings::fog = stored_fogenable;
    RenderSettings::fogColor = stored_fogcolor;
    RenderSettings::fogMode = stored_fogmode;
    RenderSettings::fogStartDistance = stored_fogstart;
    RenderSettings::fogEndDistance = stored_fogend;
}

void Controll::UpdateFreeze() {
    if (inFreeze && Time::time() >= freezetime) inFreeze = false;
}
