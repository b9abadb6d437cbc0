#include "hud/MatchScreens.h"

bool GUITeam::show = false;
bool HUDScore::show = false;
int GameEnd::started = 0;
