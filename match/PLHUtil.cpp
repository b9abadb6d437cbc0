#include "match/PLHUtil.h"

// The power-up templates are preloaded here once they exist.
void PLHUtil::IntiVoxel() {}

// The dumps come with the player bodies.
void PLHUtil::DumpTransform(engine::GameObject*) {}
void PLHUtil::DumpRaycastPlayerFixed(engine::GameObject*) {}
