#include "hud/MatchScreens.h"

bool GUITeam::show = false;
bool HUDScore::show = false;
int HUDScore::score0 = 0;
int HUDScore::score1 = 0;
std::array<bool, 10> HUDScore::dirty{};
int GameEnd::started = 0;
