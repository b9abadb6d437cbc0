// What core hands to the world floor: the voxel world's switches of an engine mode.
#include "core/EngineSettings.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/WorldModule.h"

void WorldModule::RegisterCore() {
    EngineSettings::applyWorldSwitches.Set([](const EngineSettings::WorldSwitches& s) {
        VoxelMap::CHUNK_SIZE = s.chunkSize;
        VoxelMap::MeshOptimization = s.meshOptimization;
        VoxelAtlas::TiledSideMode = s.tiledSideMode;
        VoxelMap::GlassSupport = s.glassSupport;
    });
}
