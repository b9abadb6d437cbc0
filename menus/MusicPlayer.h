// The menu music player, added to the Core root by the start sequence.
#pragma once

#include "core/EngineNames.h"

class MusicPlayer : public Component {
public:
    static MusicPlayer* cs;
    void Start() override;
    void OnDestroy() override;
    // Starts the main-menu music.
    void PlayMain();
};
