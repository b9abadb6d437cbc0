#include "match/Controll.h"

bool Controll::voxelplayer = false;
