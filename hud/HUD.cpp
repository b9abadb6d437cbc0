#include "hud/HUD.h"

int HUD::moneytype = 0;
engine::Color HUD::color_yellow{1.0f, 0.85f, 0.0f, 1.0f};

// The power-up sprite table is filled here once sprites can be loaded.
void HUD::IntiVoxel() {}

// The statistics label comes with the HUD's widgets; there is nothing to write into yet.
void HUD::UpdateStats(int, int) {}

// The overlay, the bar, the icons and the labels come with the HUD's widgets.
void HUD::AddStats(bool) {}
void HUD::SetFadeBar(const engine::Color&, float, float) {}
void HUD::SetFrag(int) {}
void HUD::SetMoney(int, int) {}
