// Helpers of the player table.
#pragma once

namespace engine {
class GameObject;
}

class PLHUtil {
public:
    // Preloads the power-up templates of the voxel world.
    static void IntiVoxel();
    // Developer aids: write a body's bones, or its fixed ray-cast pose, to the engine log.
    static void DumpTransform(engine::GameObject* go);
    static void DumpRaycastPlayerFixed(engine::GameObject* go);
};
