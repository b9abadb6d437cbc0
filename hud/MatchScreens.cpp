#include "hud/MatchScreens.h"

bool HUDScore::show = false;
int HUDScore::score0 = 0;
int HUDScore::score1 = 0;
std::array<bool, 10> HUDScore::dirty{};
float HUDScore::loadingbar = 0;
int GameEnd::started = 0;
const std::array<Color, 2> GameEnd::teamcolor = {Color(0, 82 / 255.0f, 182 / 255.0f, 1),
                                                 Color(182 / 255.0f, 82 / 255.0f, 0, 1)};

void GameEnd::ResetStatic() {
    started = 0;
}

void HUDScore::ResetStatic() {
    show = false;
    Clear();
}
