// 4x4 float matrix for transforms and projections.
// Storage is column-major: m[col * 4 + row], so m can be handed to OpenGL as is (no transpose).
// Read element (row, col) with operator()(row, col). Points are columns: M * v, and
// (A * B).MultiplyPoint(p) == A.MultiplyPoint(B.MultiplyPoint(p)).
// A default-constructed matrix is the identity; zero() is the all-zero matrix.
//
// Projections produce OpenGL clip space directly from the engine's left-handed view space
// (+X right, +Y up, +Z forward, camera at the origin looking down +Z):
//   - Perspective maps view z in [near, far] to NDC z in [-1, 1] with clip w = +z;
//   - Ortho maps x in [left, right], y in [bottom, top] to [-1, 1] and z in [near, far] to [-1, 1].
// So a view matrix (inverse of the camera's world matrix) goes straight into them, no z flip.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() { return {{}, {}, {}, {}}; }

    // Indices outside 0..3 are clamped.
    constexpr float& operator()(int row, int col) { return m[Index(row, col)]; }
    constexpr float operator()(int row, int col) const { return m[Index(row, col)]; }
    const float* data() const { return m; }

    Vector4 GetColumn(int i) const;
    void SetColumn(int i, Vector4 c);
    Vector4 GetRow(int i) const;
    void SetRow(int i, Vector4 r);
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Full projective transform (divides by w unless w is 0).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: rotation, scale and translation; ignores the bottom row.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction: rotation and scale only.
    Vector3 MultiplyVector(Vector3 v) const;

    // Zero matrix when singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    // Rotation of the upper 3x3 with scale removed (mirroring goes into lossyScale().x).
    Quaternion rotation() const;
    // Column lengths of the upper 3x3; x is negative when the matrix mirrors.
    Vector3 lossyScale() const;
    bool isIdentity() const { return *this == identity(); }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
    // Approximate, column by column like Vector4 ==.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

    // World-from-object: scale, then rotate, then translate.
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Vertical field of view in degrees. Degenerate input (aspect 0, near == far, fov 0 or 180) gives
    // the identity rather than infinities.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // Degenerate (empty) ranges give the identity.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World-from-object matrix of an object at from whose forward points at to (up as in LookRotation).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

private:
    static constexpr int Index(int row, int col) {
        row = row < 0 ? 0 : (row > 3 ? 3 : row);
        col = col < 0 ? 0 : (col > 3 ? 3 : col);
        return col * 4 + row;
    }
};

}  // namespace engine
