#include "match/Controll.h"

bool Controll::voxelplayer = false;
int Controll::localid = -1;
int Controll::gamemode = 0;
