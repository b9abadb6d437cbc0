// The menu music player, added to the Core root by the start sequence. It plays the main-menu
// music on the menu camera, the end-of-match music on the local player's camera and the statistics
// music on the menu camera after a match, always at half the master volume.
#pragma once

#include <string_view>

#include "core/EngineNames.h"

class MusicPlayer : public Component {
public:
    static MusicPlayer* cs;
    // Half of the master volume: what every piece of menu music plays at.
    static float Volume();

    void Start() override;
    void OnDestroy() override;
    // Starts the main-menu music on the menu camera.
    void PlayMain();
    // Starts the end-of-match music on the local player's camera.
    void PlayEnd();
    // Starts the statistics music on the menu camera.
    void PlayStats();
    // Stops the menu camera's music and removes its audio source.
    void StopMain();
    // The menu camera's music follows the master volume.
    void UpdateVolume();

private:
    // Plays a built-in clip on the camera object's audio source (added when missing); nothing
    // without the clip or without an active camera object.
    static void Play(GameObject* camera, std::string_view clip);
};
