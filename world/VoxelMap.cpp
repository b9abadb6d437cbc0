#include "world/VoxelMap.h"

int VoxelMap::CHUNK_SIZE = 8;
bool VoxelMap::MeshOptimization = false;
bool VoxelMap::GlassSupport = false;
