// Height of the highest block in every column of the voxel world, computed once a map is loaded,
// and a grey debug picture of those heights. Static state; a component of this type in a scene
// draws the picture in the top-left corner.
//
// The heights are kept per column of the chunk grid, and only for the columns that hold a chunk
// (the others are all 0); the picture is made the first time it is asked for. So a large, mostly
// empty world costs what its chunks cost.
#pragma once

#include <memory>
#include <vector>

#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"

class VoxelMapLight : public Component {
public:
    // Heights of the chunk-grid column (cx, cz) at index cx * MAP_SIZE_Z + cz, each a block of
    // CHUNK_SIZE_X x CHUNK_SIZE_Z heights by [x, z] within the column (index x * CHUNK_SIZE_Z + z);
    // none for a column without chunks. Empty until GenerateLight.
    static std::vector<std::unique_ptr<int[]>> data;
    static int dataSizeX;
    static int dataSizeZ;
    // The picture of the heights (see Picture), once made.
    static std::shared_ptr<engine::Texture2D> tex;

    // Rebuilds the heights for the current world; the picture is made again when next asked for.
    static void GenerateLight();
    // The heights as a picture: pixel (x, z) has the grey level height / BLOCK_SIZE_Y; RGB24, no
    // mip maps. Made on the first call after GenerateLight; none before it, and for a world too
    // large for a texture.
    static std::shared_ptr<engine::Texture2D> Picture();
    // The highest y of the column holding a block (type above 0), else 0.
    static int GetHighBlock(int x, int z);
    // The stored height; -1 outside the grid.
    static int GetData(int x, int z);
    // Forgets the heights and the picture.
    static void ClearData();

    // Draws the picture at (0, 0), 256 x 256 pixels, when there is one.
    void OnGUI() override;

private:
    inline static bool s_pictureDue = false;
    inline static int s_columnX = 1, s_columnZ = 1, s_gridZ = 0, s_levels = 1;
};
