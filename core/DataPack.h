// The own player's statistics as last received from the master server.
#pragma once

#include <string>

#include "core/EngineNames.h"

class DataPack : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static int req;  // 255 once the statistics have arrived
    static int exp;
    static int f;
    static int d;
    static int a;
    static int h;
    static int pts;
    static int level;
    static std::string hash;
};
