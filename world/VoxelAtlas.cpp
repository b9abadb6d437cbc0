#include "world/VoxelAtlas.h"

bool VoxelAtlas::TiledSideMode = false;
