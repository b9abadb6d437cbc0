// Quaternion construction, interpolation and Euler read-back (Z-X-Y order, degrees).
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

// Double precision keeps the half-angle trigonometry and the Euler read-back from losing digits
// before the final cast to float.
constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;

// Degrees into [0, 360) without ever yielding 360 after the float conversion, and never -0.
float WrapDegrees(double deg) {
    // fmod keeps the sign of its input, so -90 becomes 270 after the correction. An angle such as
    // -1e-9 ends just under 360 as a double but rounds to 360 as a float, hence the last test.
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r) + 0.0f;
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::Normalize(Quaternion q) {
    float n = std::sqrt(Dot(q, q));
    // Besides zero and NaN input, this catches finite components so large that their squares
    // overflow the float dot product.
    if (n < 1e-20f || !std::isfinite(n)) return identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// The axis may have any non-zero length, because s divides it out: 90 degrees about (0, 2, 0)
// gives s = 0.7071 / 2, hence y = w = 0.7071.
Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    float len = axis.magnitude();
    if (len < 1e-20f) return identity();
    double half = angle * kDeg2RadD * 0.5;
    float s = static_cast<float>(std::sin(half)) / len;
    return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    double hx = x * kDeg2RadD * 0.5, hy = y * kDeg2RadD * 0.5, hz = z * kDeg2RadD * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qY * qX * qZ expanded: qX = (sx,0,0,cx), qY = (0,sy,0,cy), qZ = (0,0,sz,cz).
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

// Returns angles for the same rotation, not necessarily those passed to Euler. Pitch is limited to
// -90..90 before wrapping, so Euler(100, 0, 0) reads back as about (80, 180, 180).
Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n < 1e-20 || !std::isfinite(n)) return Vector3::zero();
    qx /= n;
    qy /= n;
    qz /= n;
    qw /= n;

    // Rotation matrix entries R[row][col] of R = Ry * Rx * Rz; R12 = -sin(x).
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    // r10 and r11 are cos(x) times the sine and cosine of z, so their length is the non-negative
    // cos(x). Feeding it to atan2 stays accurate near 90 degrees, where an arcsine would not.
    double cosX = std::hypot(r10, r11);
    double ex = std::atan2(-r12, cosX);
    double ey, ez;
    // Below this limit all the entries used for yaw and roll are close to zero, and their atan2
    // would return noise.
    if (cosX > 1e-4) {
        double r02 = 2.0 * (qx * qz + qw * qy);
        double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
        double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double r20 = 2.0 * (qx * qz - qw * qy);
        // With sin(x) = 1 these entries hold only the difference of yaw and roll, so Euler(90, 30,
        // 10) reads back as about (90, 20, 0).
        ey = std::atan2(-r20, r00);
        ez = 0.0;
    }
    return {WrapDegrees(ex / kDeg2RadD), WrapDegrees(ey / kDeg2RadD), WrapDegrees(ez / kDeg2RadD)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // This is the sine of half the angle; Max guards against w rounding slightly past 1. Near zero
    // the axis has no usable direction, so a fixed one is returned.
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    if (s < 1e-6f) {
        angle = 0.0f;
        axis = Vector3::right();
        return;
    }
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    axis = Vector3(q.x / s, q.y / s, q.z / s);
}

// The three vectors must be unit length, mutually perpendicular and satisfy right = Cross(up,
// forward). Each branch takes a root for a component that is at least about 0.5, so the divisor s
// stays near 2 or above. A half turn about Y has trace -1 and r11 largest, giving s = 4 and y = 1.
Quaternion Quaternion::FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    // Columns of the rotation matrix: R[row][col].
    float r00 = right.x, r10 = right.y, r20 = right.z;
    float r01 = up.x, r11 = up.y, r21 = up.z;
    float r02 = forward.x, r12 = forward.y, r22 = forward.z;
    float trace = r00 + r11 + r22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(r21 - r12) / s, (r02 - r20) / s, (r10 - r01) / s, 0.25f * s};
    } else if (r00 > r11 && r00 > r22) {
        float s = std::sqrt(1.0f + r00 - r11 - r22) * 2.0f;
        q = {0.25f * s, (r01 + r10) / s, (r02 + r20) / s, (r21 - r12) / s};
    } else if (r11 > r22) {
        float s = std::sqrt(1.0f + r11 - r00 - r22) * 2.0f;
        q = {(r01 + r10) / s, 0.25f * s, (r12 + r21) / s, (r02 - r20) / s};
    } else {
        float s = std::sqrt(1.0f + r22 - r00 - r11) * 2.0f;
        q = {(r02 + r20) / s, (r12 + r21) / s, 0.25f * s, (r10 - r01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Vector3::Normalize(forward);
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    float rLen = r.magnitude();
    // Reached when up is parallel to forward or nearly zero, which leaves the roll undefined; the
    // shortest turn from +Z is used instead.
    if (rLen < 1e-6f) return FromToRotation(Vector3::forward(), f);
    r = r / rLen;
    // Up is recomputed, so the caller's up only needs to lean the right way, not be perpendicular
    // to forward.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = Vector3::Normalize(from);
    Vector3 b = Vector3::Normalize(to);
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // When a lies along the X axis the first cross product vanishes, so the Y axis supplies
        // the perpendicular.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // c has length sin(angle) and w is 1 + cos(angle), which normalises to the half-angle form: at
    // 90 degrees both are 1 and become 0.7071. Near 180 degrees both vanish, hence the branch
    // above.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float sq = Dot(q, q);
    if (sq < 1e-30f) return identity();
    // Dividing by the squared length makes this a true inverse for non-unit input too: (0, 0, 0,
    // 2) gives w = 0.5.
    return {-q.x / sq, -q.y / sq, -q.z / sq, q.w / sq};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = Normalize(a);
    b = Normalize(b);
    float d = Dot(a, b);
    if (d < 0.0f) {
        // q and -q are the same rotation; flipping b selects the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Rotations less than about 3.6 degrees apart go through the linear path, because sin(theta)
    // is too close to zero to divide by.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = Mathf::Min(Mathf::Abs(Dot(Normalize(a), Normalize(b))), 1.0f);
    // Abs treats q and -q as equal. Differences below roughly 0.16 degrees report exactly 0, which
    // RotateTowards relies on to finish on to and to avoid dividing by zero.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // A 30 degree step over a 90 degree gap gives t = 1/3. Min prevents overshoot, while a
    // negative step gives a negative t and turns away from to.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
