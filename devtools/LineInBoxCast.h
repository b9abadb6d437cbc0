// Segment tests in the plane and against axis-aligned boxes, for developer tools.
#pragma once

#include "core/EngineNames.h"

class LineInBoxCast {
public:
    static bool IsLineInBox() { return true; }
    // Whether the segments (x11, y11)-(x12, y12) and (x21, y21)-(x22, y22) intersect; parallel ones
    // never do.
    static bool IsLinesCross(int x11, int y11, int x12, int y12, int x21, int y21, int x22, int y22);
    // Whether the line through `origin` along `dir` passes strictly inside one face of the cube of
    // edge `side` centred at the world origin.
    static bool isIntersectionCube(const Vector3& origin, const Vector3& dir, float side);
    // One axis of the slab test: narrows [enter, exit] to where start + t * dir lies in [min, max];
    // false when nothing is left.
    static bool Line_AABB_1d(float start, float dir, float min, float max, float& enter, float& exit);
    // The segment s->e against the box [min, max]; on a hit, `hit` is the entry point, else zero.
    static bool Line_AABB(const Vector3& s, const Vector3& e, const Vector3& min, const Vector3& max,
                          Vector3& hit);
    // The same test keeping its direction and fractions in the statics below, without a hit point.
    static bool Line_AABB_2(const Vector3& s, const Vector3& e, const Vector3& min, const Vector3& max);

    static Vector3 dir2;
    static float enter2, exit2;
};
