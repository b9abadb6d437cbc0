/*
 * Tests segments and lines by solving for the fraction at which they meet a boundary. Both box
 * tests start from the whole segment, fractions 0 to 1, and let Line_AABB_1d narrow that interval
 * axis by axis until one axis rules it out. Line_AABB_2 keeps its interval in statics, so each
 * call overwrites the last result.
 */
#include "devtools/LineInBoxCast.h"

#include <algorithm>
#include <cmath>
#include <utility>

Vector3 LineInBoxCast::dir2;
float LineInBoxCast::enter2 = 0;
float LineInBoxCast::exit2 = 1;

bool LineInBoxCast::IsLinesCross(int x11, int y11, int x12, int y12, int x21, int y21, int x22, int y22) {
    // Bounding boxes first, then the parameters of the crossing point on both segments. Products in
    // 64 bits: map coordinates multiplied together overflow 32.
    if (std::max(x11, x12) < std::min(x21, x22) || std::max(x21, x22) < std::min(x11, x12) ||
        std::max(y11, y12) < std::min(y21, y22) || std::max(y21, y22) < std::min(y11, y12))
        return false;
    const long long dx1 = x12 - x11, dy1 = y12 - y11, dx2 = x22 - x21, dy2 = y22 - y21;
    const long long den = dx1 * dy2 - dy1 * dx2;
    // Zero also for collinear overlaps and zero-length segments, which therefore count as not
    // crossing.
    if (den == 0) return false;
    // For (0,0)-(4,4) and (0,4)-(4,0), den is -32 and both u and v are -16 / -32 = 0.5. Touching
    // end points count.
    const double u = static_cast<double>((x21 - x11) * dy2 - (y21 - y11) * dx2) / static_cast<double>(den);
    const double v = static_cast<double>((x21 - x11) * dy1 - (y21 - y11) * dx1) / static_cast<double>(den);
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

bool LineInBoxCast::isIntersectionCube(const Vector3& origin, const Vector3& dir, float side) {
    const float h = side * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        if (dir[axis] == 0) continue;
        for (float plane : {-h, h}) {
            // t may be negative, so faces behind `origin` count too.
            const float t = (plane - origin[axis]) / dir[axis];
            const Vector3 p = origin + dir * t;
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            if (p[a] > -h && p[a] < h && p[b] > -h && p[b] < h) return true;
        }
    }
    return false;
}

bool LineInBoxCast::Line_AABB_1d(float start, float dir, float min, float max, float& enter, float& exit) {
    if (std::fabs(dir) < 1.0e-8f) return start >= min && start <= max;
    float t0 = (min - start) / dir;
    float t1 = (max - start) / dir;
    // A negative `dir` reaches `max` first. Example: start 0, dir 10, slab 2 to 4 narrows [0, 1]
    // to [0.2, 0.4].
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > exit || t1 < enter) return false;
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    return true;
}

bool LineInBoxCast::Line_AABB(const Vector3& s, const Vector3& e, const Vector3& min, const Vector3& max,
                              Vector3& hit) {
    float enter = 0, exit = 1;
    const Vector3 d = e - s;
    hit = Vector3::zero();
    for (int axis = 0; axis < 3; ++axis)
        if (!Line_AABB_1d(s[axis], d[axis], min[axis], max[axis], enter, exit)) return false;
    // With `s` inside the box, `enter` is still 0 and the hit is `s` itself.
    hit = s + d * enter;
    return true;
}

bool LineInBoxCast::Line_AABB_2(const Vector3& s, const Vector3& e, const Vector3& min, const Vector3& max) {
    enter2 = 0;
    exit2 = 1;
    dir2 = e - s;
    // On a miss the statics keep whatever the earlier axes narrowed, so they describe a hit only
    // after true.
    for (int axis = 0; axis < 3; ++axis)
        if (!Line_AABB_1d(s[axis], dir2[axis], min[axis], max[axis], enter2, exit2)) return false;
    return true;
}
