// Match-wide values shared by every subsystem, and the choice of the menu scene.
#pragma once

#include <string>

#include "core/EngineNames.h"

class Game : public Component {
public:
    static constexpr int MAX_PLAYERS = 10;
    static constexpr int MAX_WEAPONS = 80;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static int winteam;
    static int theme;
    static bool gamestate_ending;
    static int shaderquality;
    static std::string menumap;

    // Picks the menu scene by the device's local date (a seasonal one from 26 October to 4 November).
    static void Init();
};
