#include "match/VUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "world/VoxelMap.h"

namespace {

// The cell index of a coordinate, truncated toward zero; anything not finite lands in no real cell.
long long Cell(float v) {
    if (!std::isfinite(v)) return LLONG_MIN;
    return static_cast<long long>(std::trunc(std::clamp(v, -1e9f, 1e9f)));
}

}  // namespace

bool VUtil::headcontact = false;
bool VUtil::groundcontact = false;
bool VUtil::bodycontact = false;
std::array<Vector3, 16> VUtil::p{};
int VUtil::count = 0;

void VUtil::ResetStatic() {
    headcontact = groundcontact = bodycontact = false;
    p.fill(Vector3());
    count = 0;
}

void VUtil::FillBox(float x, float y, float z, float rad, float height) {
    // Corners in the order (+r, +r), (-r, +r), (-r, -r), (+r, -r) on x and z.
    const float cx[4] = {x + rad, x - rad, x - rad, x + rad};
    const float cz[4] = {z + rad, z + rad, z - rad, z - rad};
    const float levels[4] = {0.0f, height, 1.0f, 2.0f};
    // The list is counted rather than ended by a zero point: a corner may lie at the origin.
    count = height > 2.0f ? 16 : 12;
    for (int i = 0; i < count; ++i) p[i] = Vector3(cx[i % 4], y + levels[i / 4], cz[i % 4]);
    for (int i = count; i < 16; ++i) p[i] = Vector3();
}

bool VUtil::isValidBBox(float x, float y, float z, float rad, float height) {
    headcontact = groundcontact = bodycontact = false;
    FillBox(x, y, z, rad, height);
    for (int i = 0; i < count; ++i) {
        if (p[i].y >= 128.0f) continue;
        if (VoxelMap::GetBlock(p[i]) == 0) continue;
        if (i < 4)
            groundcontact = true;
        else if (i < 8)
            headcontact = true;
        else
            bodycontact = true;
        return false;
    }
    return true;
}

bool VUtil::isValidBlockPlace(float x, float y, float z, float rad, float height, float bx, float by,
                              float bz) {
    FillBox(x, y, z, rad, height);
    const long long cx = Cell(bx), cy = Cell(by), cz = Cell(bz);
    for (int i = 0; i < count; ++i)
        if (Cell(p[i].x) == cx && Cell(p[i].y) == cy && Cell(p[i].z) == cz) return false;
    return true;
}
