/*
 * Switches the viewer between a fly camera and a player by toggling scene objects and handing the
 * chosen camera's transform to Main. The first Update starts in fly mode. Each switch puts the
 * camera being shown where the other one stood, so the view does not jump. Objects left unset are
 * skipped.
 */
#include "match/VoxelPlayer.h"

#include "core/Main.h"

VoxelPlayer* VoxelPlayer::Instance = nullptr;

static engine::ComponentType<VoxelPlayer> kVoxelPlayerType(
    "VoxelPlayer", {
                       engine::Field("FlyCamera", &VoxelPlayer::FlyCamera),
                       engine::Field("PlayerMain", &VoxelPlayer::PlayerMain),
                       engine::Field("PlayerCamera", &VoxelPlayer::PlayerCamera),
                       engine::Field("PlayerController", &VoxelPlayer::PlayerController),
                   });

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void MoveTo(const Ref<GameObject>& go, const Ref<GameObject>& to) {
    if (go && to) go->transform()->SetPosition(to->transform()->position());
}

}  // namespace

void VoxelPlayer::ResetStatic() {
    Instance = nullptr;
}

void VoxelPlayer::Awake() {
    Instance = this;
}

void VoxelPlayer::OnDestroy() {
    // Another instance may have taken over the pointer since, and it must stay registered.
    if (Instance == this) Instance = nullptr;
}

void VoxelPlayer::Update() {
    if (started) return;
    started = true;
    // SetActiveFly moves the fly camera to the player camera, so without this step the fly camera
    // would lose its own starting place.
    MoveTo(PlayerCamera, FlyCamera);
    SetActiveFly();
}

void VoxelPlayer::SetActiveFly() {
    Show(PlayerMain, false);
    Show(PlayerCamera, false);
    Show(PlayerController, false);
    Show(FlyCamera, true);
    MoveTo(FlyCamera, PlayerCamera);
    if (FlyCamera) Main::SetViewer(FlyCamera->transform());
}

void VoxelPlayer::SetActivePlayer() {
    Show(FlyCamera, false);
    Show(PlayerMain, true);
    Show(PlayerCamera, true);
    Show(PlayerController, true);
    MoveTo(PlayerCamera, FlyCamera);
    MoveTo(PlayerController, FlyCamera);
    if (PlayerCamera) Main::SetViewer(PlayerCamera->transform());
}
