/*
 * Plays one clip at a time on a camera's audio source. PlayMain, PlayEnd and PlayStats pick the
 * camera and clip, and Play does the shared work. The source belongs to the camera object, so
 * StopMain and UpdateVolume look it up again on each call and return quietly when it is gone.
 */
#include "menus/MusicPlayer.h"

#include "core/Main.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "match/Controll.h"

MusicPlayer* MusicPlayer::cs = nullptr;

static engine::ComponentType<MusicPlayer> kMusicPlayerType("MusicPlayer");

float MusicPlayer::Volume() {
    return engine::AudioListener::volume() * 0.5f;
}

void MusicPlayer::Start() {
    cs = this;
    PlayMain();
}

void MusicPlayer::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void MusicPlayer::Play(GameObject* camera, std::string_view clipPath) {
    if (!camera || !camera->activeInHierarchy()) return;
    auto clip = engine::AudioClip::Load(clipPath);
    if (!clip) return;
    // Reusing the source lets the statistics music replace the main-menu music on the shared menu
    // camera instead of sounding over it.
    auto* source = camera->GetComponent<engine::AudioSource>();
    if (!source) source = camera->AddComponent<engine::AudioSource>();
    source->volume = Volume();
    source->priority = 256;  // music gives way to every other sound
    source->clip = clip;
    source->Play();
}

void MusicPlayer::PlayMain() {
    Play(Main::goMenuCamera.get(), "music/s_mainmenu");
}

void MusicPlayer::PlayEnd() {
    Play(Controll::goCamera.get(), "music/s_endmatch");
}

void MusicPlayer::PlayStats() {
    Play(Main::goMenuCamera.get(), "music/s_stats");
}

void MusicPlayer::StopMain() {
    GameObject* camera = Main::goMenuCamera.get();
    if (!camera) return;
    auto* source = camera->GetComponent<engine::AudioSource>();
    if (!source) return;
    source->Stop();
    // With the source removed, the next Play on this camera adds a new one.
    Object::Destroy(source);
}

void MusicPlayer::UpdateVolume() {
    GameObject* camera = Main::goMenuCamera.get();
    if (!camera) return;
    if (auto* source = camera->GetComponent<engine::AudioSource>()) source->volume = Volume();
}
