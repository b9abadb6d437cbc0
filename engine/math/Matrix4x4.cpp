// Matrix4x4 products, inverse, decomposition and the transform/projection builders.
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

namespace {

// Keeps row and column lookups inside the 16 floats of m: GetColumn(7) reads column 3 and
// GetRow(-2) reads row 0, so a bad index gives a wrong but in-bounds element.
int Clamp03(int i) {
    return i < 0 ? 0 : (i > 3 ? 3 : i);
}

}  // namespace

// A column is four consecutive floats starting at i * 4, whereas GetRow and SetRow have to step
// through m four floats at a time.
Vector4 Matrix4x4::GetColumn(int i) const {
    const float* c = m + Clamp03(i) * 4;
    return {c[0], c[1], c[2], c[3]};
}

void Matrix4x4::SetColumn(int i, Vector4 v) {
    float* c = m + Clamp03(i) * 4;
    c[0] = v.x;
    c[1] = v.y;
    c[2] = v.z;
    c[3] = v.w;
}

Vector4 Matrix4x4::GetRow(int i) const {
    i = Clamp03(i);
    return {m[i], m[4 + i], m[8 + i], m[12 + i]};
}

void Matrix4x4::SetRow(int i, Vector4 r) {
    i = Clamp03(i);
    m[i] = r.x;
    m[4 + i] = r.y;
    m[8 + i] = r.z;
    m[12 + i] = r.w;
}

// Column col of the result is a applied to column col of b, so b acts first on a point. The sums
// go into a separate matrix, so a = a * b reads only old values.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r = Matrix4x4::zero();
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.GetColumn(i) != b.GetColumn(i)) return false;
    }
    return true;
}

// The divide matters for projections: a Perspective matrix sets w to the view-space z, so a point
// on the camera plane (z = 0) takes the undivided path.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    if (r.w != 0.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return r.xyz();
}

// Agrees with MultiplyPoint only while the bottom row is 0, 0, 0, 1, as TRS, Translate, Rotate and
// Scale build it. A Perspective matrix needs MultiplyPoint, because its w is never computed here.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// The translation in m[12..14] is left out, as if w were 0. The result is not normalised, so scale
// changes its length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m[row * 4 + col] = m[col * 4 + row];
    return r;
}

// Cofactor expansion; inv holds the adjugate (transposed cofactors) in the same column-major layout.
static void Adjugate(const float* a, float* inv) {
    // Entries are written while a is still being read, so inv must not overlap a. Multiplying a by
    // the finished adjugate gives the determinant times the identity, which is what determinant()
    // and inverse() build on.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
}

float Matrix4x4::determinant() const {
    float inv[16];
    Adjugate(m, inv);
    // Row 0 of the adjugate times column 0 of m gives the determinant, so the expansion reuses
    // cofactors already computed.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    Adjugate(m, r.m);
    float det = m[0] * r.m[0] + m[1] * r.m[4] + m[2] * r.m[8] + m[3] * r.m[12];
    // Only an exact zero counts as singular, since a small determinant can be valid: a uniform
    // scale of 0.01 has about 1e-6. The finite test also turns NaN or overflowing input into the
    // zero matrix.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    float invDet = 1.0f / det;
    for (float& v : r.m) v *= invDet;
    return r;
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 s(Vector3(m[0], m[1], m[2]).magnitude(), Vector3(m[4], m[5], m[6]).magnitude(),
              Vector3(m[8], m[9], m[10]).magnitude());
    float det3 = Vector3::Dot(Vector3::Cross(Vector3(m[0], m[1], m[2]), Vector3(m[4], m[5], m[6])),
                              Vector3(m[8], m[9], m[10]));
    // The triple product is negative when an odd number of axes is mirrored; two mirrored axes
    // amount to a half turn and keep it positive. The sign goes on x because rotation() takes its
    // directions from columns 1 and 2. For Scale(1, -1, 1) this gives (-1, 1, 1), paired with a
    // half turn about Z.
    if (det3 < 0.0f) s.x = -s.x;
    return s;
}

Quaternion Matrix4x4::rotation() const {
    Vector3 c0(m[0], m[1], m[2]), c1(m[4], m[5], m[6]), c2(m[8], m[9], m[10]);
    // Forward and up decide the rotation; a flattened axis is rebuilt from the other two.
    Vector3 f = c2.sqrMagnitude() > 1e-12f ? c2 : Vector3::Cross(c0, c1);
    // Uses f rather than c2, so up can still be rebuilt when the forward column was flattened too.
    // The argument order follows z cross x = y; swapping it would turn up upside down.
    Vector3 u = c1.sqrMagnitude() > 1e-12f ? c1 : Vector3::Cross(f, c0);
    return Quaternion::LookRotation(f, u);
}

// Expects a unit quaternion, as nothing is normalised here; other lengths would distort the axes.
// Each braced group is a column, not a row. For 90 degrees about Y, y = w = 0.7071, so yy and wy
// are 1 and column 2 becomes (1, 0, 0): forward turns to +X.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {{1.0f - (yy + zz), xy + wz, xz - wy, 0.0f},
            {xy - wz, 1.0f - (xx + zz), yz + wx, 0.0f},
            {xz + wy, yz - wx, 1.0f - (xx + yy), 0.0f},
            {0.0f, 0.0f, 0.0f, 1.0f}};
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r;
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r;
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    return r;
}

// Same result as Translate * Rotate * Scale without the two products. Scaling whole columns makes
// the scale act before the rotation; scaling rows would apply it along the parent axes instead.
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    Matrix4x4 r = Rotate(rot);
    for (int i = 0; i < 3; ++i) {
        r.m[i] *= scale.x;
        r.m[4 + i] *= scale.y;
        r.m[8 + i] *= scale.z;
    }
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    float t = std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    if (aspect == 0.0f || zFar == zNear || t == 0.0f || !std::isfinite(t)) return identity();
    float f = 1.0f / t;
    // Starts from zero so that m[15] is 0 and clip w is exactly the view z; an identity start
    // would add 1 to it.
    Matrix4x4 r = zero();
    r.m[0] = f / aspect;
    r.m[5] = f;
    // Together with m[14] this maps depth after the divide by w. With near 1 and far 3 the terms
    // are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    r.m[10] = (zFar + zNear) / (zFar - zNear);
    r.m[14] = -2.0f * zFar * zNear / (zFar - zNear);
    r.m[11] = 1.0f;  // clip w = +z
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (right == left || top == bottom || zFar == zNear) return identity();
    // The identity start leaves w at 1, so no perspective divide takes effect. For left 0 and
    // right 800, m[0] is 0.0025 and m[12] is -1, taking x = 0 to -1 and x = 800 to 1. Only equal
    // bounds are rejected, so swapped bounds mirror that axis.
    Matrix4x4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = 2.0f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // This places an object in the world; to use it as a view matrix, take its inverse() first.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

}  // namespace engine
