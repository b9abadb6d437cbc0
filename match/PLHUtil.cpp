#include "match/PLHUtil.h"

// The power-up templates are preloaded here once they exist.
void PLHUtil::IntiVoxel() {}
