#include "weapons_data/PrefabGen.h"

int PrefabGen::theme = 0;
