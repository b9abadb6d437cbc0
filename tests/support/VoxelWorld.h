// Setting up the voxel world for a test: the engine mode with its block categories and atlas, and
// an empty world of a given size.
#pragma once

#include "core/EngineSettings.h"

namespace testsupport {

// Selects the voxel world in that engine mode and makes its block categories and atlas afresh.
void UseVoxelMode(EngineMode mode = EngineMode::ClassicWithOptimizationAndGlass);
// Replaces the world by an empty one of x * y * z 16-block units named "Map" (fails the test when
// none was made).
void NewVoxelWorld(int x = 1, int y = 1, int z = 1);

}  // namespace testsupport
