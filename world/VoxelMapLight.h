// Height of the highest block in every column of the voxel world, computed once a map is loaded.
// Static state; the debug picture of the heights comes with the renderer's textures.
#pragma once

#include <vector>

#include "core/EngineNames.h"

class VoxelMapLight : public Component {
public:
    // Heights by [x, z] (index x * BLOCK_SIZE_Z + z); empty until GenerateLight.
    static std::vector<int> data;
    static int dataSizeX;
    static int dataSizeZ;

    // Rebuilds the grid for the current world size.
    static void GenerateLight();
    // The highest y of the column holding a block (type above 0), else 0.
    static int GetHighBlock(int x, int z);
    // The stored height; -1 outside the grid.
    static int GetData(int x, int z);
    static void ClearData();
};
