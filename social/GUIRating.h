// The rating screen. So far the player's experience per game mode, which the master sends.
#pragma once

#include <array>

class GUIRating {
public:
    static std::array<int, 8> gexp;
};
