#include "combat/DeathCam.h"

#include "engine/Camera.h"

DeathCam::Mode DeathCam::mode = DeathCam::Mode::None;
bool DeathCam::show = false;
Ref<GameObject> DeathCam::goDeathCam;

void DeathCam::Init() {
    mode = Mode::None;
    GameObject* go = GameObject::Create("deathcam");
    go->AddComponent<engine::Camera>();
    go->SetActive(false);
    goDeathCam = go;
}

// Spectating comes with the rest of the death camera.
bool DeathCam::TryFollowNextSpecPlayer(int, int) { return false; }
