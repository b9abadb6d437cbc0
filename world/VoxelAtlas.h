// The block texture atlas. So far only the tiled-side switch the engine mode sets.
#pragma once

class VoxelAtlas {
public:
    static bool TiledSideMode;
};
