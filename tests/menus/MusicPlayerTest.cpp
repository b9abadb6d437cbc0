// The menu music: which clip plays on which camera, at what volume, and what stops it.
#include <gtest/gtest.h>

#include "core/Main.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "match/Controll.h"
#include "menus/MusicPlayer.h"
#include "tests/support/EngineFixture.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;

namespace {

class Music : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        menuCamera = GameObject::Create("MenuCamera");
        Main::goMenuCamera = menuCamera;
    }
    MusicPlayer* StartPlayer() {
        auto* player = GameObject::Create("Core")->AddComponent<MusicPlayer>();
        Step();
        return player;
    }
    static AudioSource* SourceOf(GameObject* go) { return go->GetComponent<AudioSource>(); }

    GameObject* menuCamera = nullptr;
};

}  // namespace

TEST_F(Music, MenuMusicStartsOnTheFirstFrameAtHalfTheMasterVolume) {
    AudioListener::SetVolume(0.8f);
    auto* player = StartPlayer();
    EXPECT_EQ(MusicPlayer::cs, player);
    auto* source = SourceOf(menuCamera);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->clip, AudioClip::Load("music/s_mainmenu"));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_EQ(source->priority, 256);
    EXPECT_FALSE(source->loop);

    // The volume option: the music follows the new master volume.
    AudioListener::SetVolume(0.3f);
    player->UpdateVolume();
    EXPECT_FLOAT_EQ(source->volume, 0.15f);
}

TEST_F(Music, JoiningStopsTheMenuMusicAndTheMenuDoesNotRestartIt) {
    auto* player = StartPlayer();
    player->StopMain();
    Step();
    EXPECT_FALSE(SourceOf(menuCamera));
    // Back in the menu: nothing plays by itself, and the calls without a source do nothing.
    menuCamera->SetActive(false);
    menuCamera->SetActive(true);
    Step(10);
    EXPECT_FALSE(SourceOf(menuCamera));
    player->UpdateVolume();
    player->StopMain();
    EXPECT_FALSE(SourceOf(menuCamera));
}

TEST_F(Music, ClipsPlayOnlyOnAnActiveCamera) {
    menuCamera->SetActive(false);
    auto* player = StartPlayer();
    EXPECT_FALSE(SourceOf(menuCamera)) << "inactive menu camera";

    // The end-of-match music before the local camera exists, while it is inactive, then active.
    player->PlayEnd();
    auto* local = GameObject::Create("PlayerCamera");
    local->SetActive(false);
    Controll::goCamera = local;
    player->PlayEnd();
    EXPECT_FALSE(SourceOf(local));
    local->SetActive(true);
    player->PlayEnd();
    ASSERT_TRUE(SourceOf(local));
    EXPECT_EQ(SourceOf(local)->clip, AudioClip::Load("music/s_endmatch"));
    EXPECT_TRUE(SourceOf(local)->isPlaying());

    // The statistics music reuses the menu camera's source once the camera is back.
    menuCamera->SetActive(true);
    AudioListener::SetVolume(0.5f);
    player->PlayStats();
    ASSERT_TRUE(SourceOf(menuCamera));
    EXPECT_EQ(SourceOf(menuCamera)->clip, AudioClip::Load("music/s_stats"));
    EXPECT_FLOAT_EQ(SourceOf(menuCamera)->volume, 0.25f);
    player->PlayMain();
    EXPECT_EQ(menuCamera->GetComponents<AudioSource>().size(), 1u);
}

TEST_F(Music, WithoutAMenuCameraNothingPlays) {
    Main::goMenuCamera = nullptr;
    auto* player = StartPlayer();
    player->PlayStats();
    player->StopMain();
    player->UpdateVolume();
    EXPECT_TRUE(AudioSource::All().empty());
}
