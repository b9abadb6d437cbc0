#include "combat/ItemTools.h"

// The power-up base template is preloaded here once it exists.
void ItemTools::IntiVoxel() {}
