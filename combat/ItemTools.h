// Dropped items and power-ups.
#pragma once

class ItemTools {
public:
    // Preloads the power-up base template of the voxel world.
    static void IntiVoxel();
};
