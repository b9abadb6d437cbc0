#include "hud/MatchScreens.h"

bool GUITeam::show = false;
bool HUDScore::show = false;
int HUDScore::score0 = 0;
int HUDScore::score1 = 0;
std::array<bool, 10> HUDScore::dirty{};
int GameEnd::started = 0;

void GameEnd::ResetStatic() {
    started = 0;
}

void HUDScore::ResetStatic() {
    show = false;
    score0 = score1 = 0;
    dirty.fill(false);
}

void GUITeam::ResetStatic() {
    show = false;
}
