// Sounds of the players: footsteps and the like.
#pragma once

class PlayerAudio {
public:
    // Loads the footstep clips once.
    static void Init();
};
