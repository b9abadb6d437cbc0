#include "match/Controll.h"

bool Controll::voxelplayer = false;
int Controll::localid = -1;
int Controll::gamemode = 0;

// The in-match radar comes with the HUD; there is nothing to start yet.
void Controll::CreateRadar() {}
