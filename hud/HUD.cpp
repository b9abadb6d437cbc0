#include "hud/HUD.h"

int HUD::moneytype = 0;

// The power-up sprite table is filled here once sprites can be loaded.
void HUD::IntiVoxel() {}

// The statistics label comes with the HUD's widgets; there is nothing to write into yet.
void HUD::UpdateStats(int, int) {}

// The badge and the banner come with the HUD's widgets.
void HUD::SetPowerup(int, int) {}
void HUD::SetHastePhase(int) {}
