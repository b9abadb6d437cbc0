/*
 * Resets the global voxel state for a test. UseVoxelMode applies the mode before it rebuilds the
 * atlas. The assertion in NewVoxelWorld returns from that helper alone, so the calling test
 * continues after a failure.
 */
#include "tests/support/VoxelWorld.h"

#include <gtest/gtest.h>

#include "match/Controll.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"

namespace testsupport {

void UseVoxelMode(EngineMode mode) {
    EngineSettings::ApplyEngineMode(mode);
    Controll::voxelplayer = true;
    VoxelAtlas::loaded = false;
    VoxelAtlas::Init();
}

void NewVoxelWorld(int x, int y, int z) {
    VoxelMap::Clear();
    VoxelMap::Create(x, y, z, "Map", engine::Vector3Int(0, 0, 0));
    ASSERT_TRUE(VoxelMap::chunks);
}

}  // namespace testsupport
