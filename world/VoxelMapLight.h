// Height of the highest block in every column of the voxel world, computed once a map is loaded,
// and a grey debug picture of those heights. Static state; a component of this type in a scene
// draws the picture in the top-left corner.
#pragma once

#include <memory>
#include <vector>

#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"

class VoxelMapLight : public Component {
public:
    // Heights by [x, z] (index x * BLOCK_SIZE_Z + z); empty until GenerateLight.
    static std::vector<int> data;
    static int dataSizeX;
    static int dataSizeZ;
    // The heights as a picture: pixel (x, z) has the grey level height / BLOCK_SIZE_Y; RGB24,
    // no mip maps. None until GenerateLight, and for a world too large for a texture.
    static std::shared_ptr<engine::Texture2D> tex;

    // Rebuilds the grid and its picture for the current world size.
    static void GenerateLight();
    // The highest y of the column holding a block (type above 0), else 0.
    static int GetHighBlock(int x, int z);
    // The stored height; -1 outside the grid.
    static int GetData(int x, int z);
    // Forgets the grid and the picture.
    static void ClearData();

    // Draws the picture at (0, 0), 256 x 256 pixels, when there is one.
    void OnGUI() override;
};
