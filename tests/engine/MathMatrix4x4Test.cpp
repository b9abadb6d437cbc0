/*
 * Checks the 4x4 matrix against results worked out in other ways: quaternion and vector arithmetic
 * for transforms, and known corner points for projections. One table of position, rotation and
 * scale cases drives the tests that build, invert and decompose a matrix, and its mirrored row
 * covers a negative determinant. The remaining tests fix the conventions that callers depend on,
 * namely column-major storage, a view that looks along +z, and clip depth from -1 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Matrix4x4.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

struct TrsCase {
    Vector3 pos;
    Vector3 euler;
    Vector3 scale;
};

const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, -45, 60}, {2, 3, 0.5f}},
    {{7, -7, 7}, {-10, 200, 5}, {-1, 2, 2}},  // mirrored
};

// Reports the first element that differs. The index is column-major, so element 12 is row 0 of
// column 3.
testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > tol)
            return testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
    return testing::AssertionSuccess();
}

}  // namespace

TEST(MathMatrix4x4, TrsTransformsScaleThenRotateThenTranslate) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}};
    for (const TrsCase& c : kTrsCases) {
        Quaternion rot = Quaternion::Euler(c.euler);
        Matrix4x4 trs = Matrix4x4::TRS(c.pos, rot, c.scale);
        for (Vector3 p : points) {
            // The expected point is built without any matrix, so an error in TRS cannot cancel
            // itself out.
            Vector3 expected = rot * Vector3::Scale(c.scale, p) + c.pos;
            EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
            EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
            // A direction takes rotation and scale but not the translation.
            EXPECT_TRUE(Near(trs.MultiplyVector(p), rot * Vector3::Scale(c.scale, p)));
        }
        // Composition order of the builders matches TRS.
        EXPECT_TRUE(NearMatrix(
            Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(c.scale), trs));
        EXPECT_TRUE(Near(trs.GetPosition(), c.pos));
    }
}

TEST(MathMatrix4x4, InverseUndoesTrsAndSingularGivesZero) {
    for (const TrsCase& c : kTrsCases) {
        Matrix4x4 trs = Matrix4x4::TRS(c.pos, Quaternion::Euler(c.euler), c.scale);
        EXPECT_TRUE(NearMatrix(trs * trs.inverse(), Matrix4x4::identity()));
        EXPECT_TRUE(NearMatrix(trs.inverse() * trs, Matrix4x4::identity()));
        // Rotation and translation leave the determinant alone, so it is the product of the
        // scales: 2 * 3 * 0.5 = 3 in the third case and -1 * 2 * 2 = -4 in the mirrored one.
        EXPECT_NEAR(trs.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    }
    // A zero scale on y makes the determinant 0, so there is no inverse to compute.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_TRUE(NearMatrix(flat.inverse(), Matrix4x4::zero()));
}

TEST(MathMatrix4x4, DecomposesBackIntoRotationAndScale) {
    for (const TrsCase& c : kTrsCases) {
        Quaternion rot = Quaternion::Euler(c.euler);
        Matrix4x4 trs = Matrix4x4::TRS(c.pos, rot, c.scale);
        // The pieces rebuild the same matrix even when the scale mirrors.
        EXPECT_TRUE(NearMatrix(Matrix4x4::TRS(trs.GetPosition(), trs.rotation(), trs.lossyScale()), trs));
        // A mirrored matrix can be split into rotation and scale in more than one way, since the
        // negative sign may sit on another axis with a different rotation. For that case only the
        // rebuilt matrix is compared.
        if (c.scale.x > 0) {
            EXPECT_TRUE(SameRotation(trs.rotation(), rot));
            EXPECT_TRUE(Near(trs.lossyScale(), c.scale));
        }
    }
}

TEST(MathMatrix4x4, ElementLayoutIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.transpose()(3, 0), 1.0f);
    Matrix4x4 m;
    m.SetColumn(1, {5, 6, 7, 8});
    // Row 2 of column 1 is the third value set, 7.
    EXPECT_EQ(m(2, 1), 7.0f);
}

TEST(MathMatrix4x4, PerspectiveMapsTheViewFrustumToGlClipSpace) {
    const float fov = 60.0f, aspect = 16.0f / 9.0f, n = 0.3f, f = 1000.0f;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    // Half the height of the view at distance 1; times the depth it gives the top edge at that
    // depth.
    float halfH = std::tan(fov * 0.5f * engine::Mathf::Deg2Rad);
    struct Case {
        Vector3 view, ndc;
    };
    const Case cases[] = {
        {{0, 0, n}, {0, 0, -1}},
        {{0, 0, f}, {0, 0, 1}},
        {{halfH * aspect * 10, halfH * 10, 10}, {1, 1, 0}},  // z checked separately
        {{-halfH * aspect * n, -halfH * n, n}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        Vector4 clip = p * Vector4(c.view, 1.0f);
        // The clip w equals the view z, so dividing by w shrinks things with distance and points
        // in front have a positive w.
        EXPECT_NEAR(clip.w, c.view.z, 1e-4f);
        Vector3 ndc = p.MultiplyPoint(c.view);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f);
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f);
        // A 0 in the table means that depth is not compared. At view z 10 it is really about 0.94,
        // because most of the depth range is used up close to the near plane.
        if (c.ndc.z != 0.0f) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-3f);
        }
    }
    // Depth grows monotonically with distance.
    EXPECT_LT(p.MultiplyPoint({0, 0, 5}).z, p.MultiplyPoint({0, 0, 50}).z);
    // Degenerate input never yields infinities.
    EXPECT_TRUE(Matrix4x4::Perspective(60, 0, n, f).isIdentity());
    // Equal near and far planes would divide by zero; the identity is returned instead.
    EXPECT_TRUE(Matrix4x4::Perspective(60, aspect, 1, 1).isIdentity());
}

TEST(MathMatrix4x4, OrthoMapsTheBoxToTheUnitCube) {
    // Bottom is 600 and top is 0, so screen y = 0 lands at +1 and y = 600 at -1. The middle of the
    // depth range is (-1 + 100) / 2 = 49.5.
    Matrix4x4 o = Matrix4x4::Ortho(0, 800, 600, 0, -1, 100);  // y-down screen space
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -1}), {-1, 1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({800, 600, 100}), {1, -1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({400, 300, 49.5f}), {0, 0, 0}));
    EXPECT_TRUE(Matrix4x4::Ortho(0, 0, 0, 1, 0, 1).isIdentity());
}

TEST(MathMatrix4x4, LookAtIsTheWorldMatrixOfAnObjectFacingTheTarget) {
    // The offset is (3, 0, 4) with length 5, which is the distance expected at the end. Both
    // points share the same y, so the object's up stays exactly the world's up.
    Vector3 from(1, 2, 3), to(4, 2, 7);
    Matrix4x4 look = Matrix4x4::LookAt(from, to, Vector3::up());
    EXPECT_TRUE(Near(look.GetPosition(), from));
    EXPECT_TRUE(Near(look.MultiplyVector(Vector3::forward()), (to - from).normalized()));
    EXPECT_TRUE(Near(look.MultiplyVector(Vector3::up()), Vector3::up()));
    // The view matrix of that camera sees the target straight ahead at its distance.
    EXPECT_TRUE(Near(look.inverse().MultiplyPoint(to), {0, 0, 5}));
}
