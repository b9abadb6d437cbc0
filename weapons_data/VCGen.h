// The first-person hands generator.
#pragma once

#include "core/EngineNames.h"

class VCGen {
public:
    // Builds the voxel hands; none until the model generator can build them.
    static GameObject* BuildHands();
    // Builds the hands once and keeps them as the template later hand builds copy: kept across
    // scene loads and parked far below the world.
    static void CacheHandsTemplate();
    static Ref<GameObject> goHandsTemplate;
};
