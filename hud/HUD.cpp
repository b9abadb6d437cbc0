#include "hud/HUD.h"

int HUD::moneytype = 0;

// The power-up sprite table is filled here once sprites can be loaded.
void HUD::IntiVoxel() {}
