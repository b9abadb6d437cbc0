// Box and placement questions of the voxel world against the block grid. A player box is sampled
// at a fixed set of corner points instead of intersecting volumes: the box is narrower than a block,
// so its corners find every cell it overlaps.
#pragma once

#include <array>

#include "core/EngineNames.h"

class VUtil {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();

    // Which corner group stopped the last failed box test: bottom, top, or 1 or 2 above the bottom.
    static bool headcontact, groundcontact, bodycontact;
    // The corner points of the last box: four at the bottom, four at the top, four 1 above the
    // bottom and, for a box higher than 2, four 2 above it. `count` says how many are in use.
    static std::array<Vector3, 16> p;
    static int count;

    // The box with bottom centre (x, y, z), half width rad and height `height` meets no block.
    // Points at y 128 or higher never block; points outside the map always do.
    static bool isValidBBox(float x, float y, float z, float rad, float height);
    static bool isValidBBox(const Vector3& at, float rad, float height) {
        return isValidBBox(at.x, at.y, at.z, rad, height);
    }
    static bool isHeadContact() { return headcontact; }
    static bool isGroundContact() { return groundcontact; }
    // A block in the cell of (bx, by, bz) would not cut into the box.
    static bool isValidBlockPlace(float x, float y, float z, float rad, float height, float bx, float by,
                                  float bz);

private:
    static void FillBox(float x, float y, float z, float rad, float height);
};
