// 3D float vector for positions, directions and scales, and its integer companion Vector3Int
// (block coordinates). Left-handed space: +X right, +Y up, +Z forward; Cross(right, up) == forward.
// == is approximate: two vectors are equal when their squared distance is below 1e-10.
// Vector3 * Vector3 is deliberately not defined: use Scale. A Vector2 widens to a Vector3 (z = 0)
// implicitly; the other way is explicit (Vector2(v3) drops z).
// operator[] clamps the index into 0..2 rather than reading out of range.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// Plain value type: the binary operators and static helpers return new vectors, while the compound
// assignments, Set and Normalize() change the object in place.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: widening, as engines allow
    constexpr Vector3(Vector2 v, float z_) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    // Usable as the start of a running Min over points, with negativeInfinity() for the matching
    // Max, so the first finite point replaces it.
    static constexpr Vector3 positiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector3 negativeInfinity() {
        return {-Mathf::Infinity, -Mathf::Infinity, -Mathf::Infinity};
    }

    constexpr float& operator[](int i) { return i <= 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i <= 0 ? x : (i == 1 ? y : z); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. The order matters:
    // Cross(right, up) is forward, but Cross(up, right) is back.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Moves at most maxDistanceDelta and lands exactly on target. From z = 0 towards z = 10 with
    // steps of 3 it passes 3, 6 and 9, then returns target because the remaining 1 is within a
    // step. A negative step moves away from target, which is why the reach test also checks the
    // sign.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 d = target - current;
        float sq = d.sqrMagnitude();
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + d / std::sqrt(sq) * maxDistanceDelta;
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Zero for vectors shorter than 1e-5.
    static Vector3 Normalize(Vector3 v) {
        float m = v.magnitude();
        // The threshold avoids dividing by zero and blowing up rounding noise into a direction.
        // Callers that need a direction should expect a zero result here.
        return m > 1e-5f ? v / m : zero();
    }
    // v projected onto the line of onNormal (zero when onNormal is zero).
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
        // has dot 6 and sq 4, so the factor 1.5 gives (3, 0, 0).
        float sq = Dot(onNormal, onNormal);
        if (sq < 1e-30f) return zero();
        return onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part along the normal, so (3, 4, 0) with normal up leaves (3, 0, 0). A zero
    // normal leaves v unchanged, because Project then returns zero.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // Expects a unit normal, as its length is not divided out. A direction along the plane has a
    // dot product of 0 and comes back unchanged.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is zero.
    static float Angle(Vector3 from, Vector3 to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // The clamp keeps rounding from handing acos a value just outside [-1, 1], which would
        // give NaN for nearly parallel or opposite vectors.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Angle from -> to, signed by the rotation sense about axis: forward -> right about up is +90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        // The axis decides the sign and nothing else: the size is the full angle between the
        // vectors, not the angle of their projections around the axis. Cross(forward, right) is
        // up, so the dot product with up is 1 and the result +90.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    // Shortens v to maxLength but keeps its direction; shorter vectors, zero included, skip the
    // division. maxLength is expected to be non-negative.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sq = v.sqrMagnitude();
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    // Vector version of Mathf::SmoothDamp; a non-positive deltaTime changes nothing.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        // Written as a negated test so that a NaN deltaTime also returns here, before velocity is
        // touched.
        if (!(deltaTime > 0.0f)) return current;
        // The lower bound keeps the division for omega finite when smoothTime is zero or negative.
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        // Approximates exp(-x) without calling exp; at x = 1 it gives 1 / 2.715, about 0.368. It
        // stays between 0 and 1 for positive x, so a long frame damps harder instead of becoming
        // unstable.
        float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        Vector3 change = current - target;
        Vector3 originalTarget = target;
        // Limits how far away the spring sees its target, which limits the chase speed: with
        // maxSpeed 10 and smoothTime 0.5 the pull acts as if the target were at most 5 away.
        float maxChange = maxSpeed * smoothTime;
        float sq = change.sqrMagnitude();
        if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
        // Moves the working target to match the limited distance; originalTarget keeps the real
        // one for the overshoot test below.
        target = current - change;
        Vector3 temp = (velocity + omega * change) * deltaTime;
        // Must follow temp, which needs the velocity from before this step.
        velocity = (velocity - omega * temp) * decay;
        Vector3 output = target + (change + temp) * decay;
        // A positive dot product means output has gone past the real target as seen from current.
        // Snapping to it and clearing velocity stops the value from swinging back and forth.
        if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
            output = originalTarget;
            velocity = zero();
        }
        return output;
    }
};

// Defined here because it reads the fields of a complete Vector3; inline because the header is
// included from many sources.
inline Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Integer triple with exact equality and a hash, so it can key unordered containers. It widens to
// Vector3 implicitly; the ToInt functions go the other way with a named rounding.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    constexpr int& operator[](int i) { return i <= 0 ? x : (i == 1 ? y : z); }
    constexpr int operator[](int i) const { return i <= 0 ? x : (i == 1 ? y : z); }

    // Computed in int, so the sum has to fit: components up to 26000 in size do. magnitude()
    // converts to Vector3 first and multiplies in float.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Vector3(*this).magnitude(); }
    // float holds integers exactly up to 16777216 in size; larger coordinates may be rounded.
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    constexpr Vector3Int& operator+=(Vector3Int o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3Int& operator-=(Vector3Int o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3Int operator*(Vector3Int a, int s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(Vector3Int a, Vector3Int b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(Vector3Int a, Vector3Int b) { return !(a == b); }

    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static float Distance(Vector3Int a, Vector3Int b) { return (a - b).magnitude(); }
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
};

}  // namespace engine

// Combines the components in order, so swapping coordinates generally changes the hash: (1, 0, 0)
// contributes the multiplier squared, (0, 1, 0) the multiplier once. Collisions remain possible
// and are settled by the exact ==.
template <>
struct std::hash<engine::Vector3Int> {
    size_t operator()(const engine::Vector3Int& v) const noexcept {
        // Going through unsigned gives negative coordinates a defined 32-bit pattern, and the
        // unsigned arithmetic that follows may wrap harmlessly.
        size_t h = static_cast<unsigned>(v.x);
        h = h * 0x9E3779B97F4A7C15ull + static_cast<unsigned>(v.y);
        h = h * 0x9E3779B97F4A7C15ull + static_cast<unsigned>(v.z);
        // Folds high bits into the low ones, which matter most to tables that pick a bucket from
        // the low bits.
        return h ^ (h >> 29);
    }
};
