#include "menus/MusicPlayer.h"

MusicPlayer* MusicPlayer::cs = nullptr;

static engine::ComponentType<MusicPlayer> kMusicPlayerType("MusicPlayer");

void MusicPlayer::Start() {
    cs = this;
    PlayMain();
}

void MusicPlayer::OnDestroy() {
    if (cs == this) cs = nullptr;
}

// The music itself plays once audio exists.
void MusicPlayer::PlayMain() {}
