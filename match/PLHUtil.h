// Helpers of the player table.
#pragma once

class PLHUtil {
public:
    // Preloads the power-up templates of the voxel world.
    static void IntiVoxel();
};
