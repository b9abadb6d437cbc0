#include "hud/HUDIndicator.h"

// The rows, counters and messages come with the HUD's widgets.
void HUDIndicator::SetDeathMsg(int, int, int, int) {}
void HUDIndicator::SetDmgCount(int, bool, bool) {}
void HUDIndicator::SetFragMsg(int, int, int) {}
