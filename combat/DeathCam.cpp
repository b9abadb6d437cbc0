#include "combat/DeathCam.h"

#include "core/PlayerData.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "hud/MatchScreens.h"
#include "match/CamChanger.h"
#include "match/Controll.h"
#include "match/PLH.h"

DeathCam::Mode DeathCam::mode = DeathCam::Mode::None;
bool DeathCam::show = false;
Ref<GameObject> DeathCam::goDeathCam;
Vector3 DeathCam::specpos;
Vector3 DeathCam::specrot;
int DeathCam::followid = -1;

bool DeathCam::FirstPerson = false;

void DeathCam::ResetStatic() {
    mode = Mode::None;
    show = false;
    goDeathCam.reset();
    specpos = specrot = Vector3();
    followid = -1;
    FirstPerson = false;
    lastdeath = {};
    deaths = shots = reloads = 0;
}

void DeathCam::Init() {
    mode = Mode::None;
    GameObject* go = GameObject::Create("deathcam");
    go->AddComponent<engine::Camera>();
    go->SetActive(false);
    goDeathCam = go;
}

Vector3 DeathCam::GetScreenPoint(const Vector3& worldPosition) {
    auto* cam = goDeathCam ? goDeathCam->GetComponent<engine::Camera>() : nullptr;
    return cam ? cam->WorldToScreenPoint(worldPosition) : Vector3();
}

// Spectating comes with the rest of the death camera.
bool DeathCam::TryFollowNextSpecPlayer(int, int) {
    return false;
}
void DeathCam::SetMapSpectatePosition(Vector3 position, Vector3 rotation) {
    specpos = position;
    specrot = rotation;
}

void DeathCam::MapSpectatorActivate() {
    mode = Mode::MapSpectator;
    show = true;
    followid = -1;
    if (goDeathCam) {
        goDeathCam->transform()->SetPositionAndRotation(specpos,
                                                        Quaternion::Euler(specrot.x, specrot.y, specrot.z));
        goDeathCam->SetActive(true);
    }
    GUITeam::SetActive(false);
}

DeathCam::Death DeathCam::lastdeath;
int DeathCam::deaths = 0;
int DeathCam::shots = 0;
int DeathCam::reloads = 0;

void DeathCam::Deactivate() {
    mode = Mode::None;
    show = false;
    followid = -1;
}

void DeathCam::DeathCamActivate(int killer, int victim, Vector3 pos, Vector3 rot, Vector3 push) {
    lastdeath = {killer, victim, pos, rot, push};
    ++deaths;
    if (victim != Controll::localid) return;
    mode = Mode::Follow;
    show = true;
    Controll::SetActive(false);
    CamChanger::SetActive(GameCamera::DeathCamera);
}

void DeathCam::Shoot(int id) {
    if (show && id == followid) ++shots;
}

void DeathCam::Reload(int id) {
    if (show && id == followid) ++reloads;
}

void DeathCam::SetCameraActiveOnlyForCamChanger(bool val) {
    if (goDeathCam) goDeathCam->SetActive(val);
}

void DeathCam::FollowNextPlayerOrMapCameraActivate() {
    const GameClass::PlayerData* local = PLH::Get(Controll::localid);
    if (local) {
        for (int step = 1; step <= PLH::kSlots; ++step) {
            const int id = (followid < 0 ? Controll::localid : followid) + step;
            const GameClass::PlayerData* p = PLH::Get(id % PLH::kSlots);
            if (!p || p->localplayer || p->team != local->team || p->health <= 0 || !p->po || !p->po->go)
                continue;
            mode = Mode::Follow;
            show = true;
            followid = p->id;
            return;
        }
    }
    MapSpectatorActivate();
}

void DeathCam::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!goDeathCam || !clip) return;
    if (auto* as = goDeathCam->GetComponent<engine::AudioSource>()) as->PlayOneShot(clip);
}
