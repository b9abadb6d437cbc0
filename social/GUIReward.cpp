#include "social/GUIReward.h"

// The calendar comes with the rewards screens.
void GUIReward::SetDay(int, int) {}
