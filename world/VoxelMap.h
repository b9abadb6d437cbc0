// The voxel world. So far only the switches the engine mode sets; the store, meshing and files
// join it later.
#pragma once

#include "core/EngineNames.h"

class VoxelMap : public Component {
public:
    // Map files and game messages give sizes in units of this many blocks.
    static constexpr int SERVER_CHUNK_SIZE = 16;
    // Edge of an in-memory chunk in blocks (8, or 16 in the battle-royale engine mode).
    static int CHUNK_SIZE;
    static bool MeshOptimization;
    static bool GlassSupport;
};
