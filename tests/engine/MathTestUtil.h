// Tolerant comparisons for the maths tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace mathtest {

// The tolerance holds for each axis by itself and includes its limit, so the distance between a
// and b may be slightly more than tol. A NaN component fails every comparison and so ends in the
// failure message.
inline testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b, float tol = 1e-4f) {
    if (engine::Mathf::Abs(a.x - b.x) <= tol && engine::Mathf::Abs(a.y - b.y) <= tol &&
        engine::Mathf::Abs(a.z - b.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// Same rotation (q and -q alike), checked by where it sends the axes.
inline testing::AssertionResult SameRotation(engine::Quaternion a, engine::Quaternion b, float tol = 1e-4f) {
    using engine::Vector3;
    // Three independent axes pin a rotation down, so agreeing on all of them is enough. tol
    // measures how far an axis tip lands off, not an angle in degrees.
    for (Vector3 v : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        auto r = Near(a * v, b * v, tol);
        // Near reports only the rotated axes, so the quaternions are added to its message here.
        if (!r)
            return r << " (quaternions " << a.x << " " << a.y << " " << a.z << " " << a.w << " vs " << b.x
                     << " " << b.y << " " << b.z << " " << b.w << ")";
    }
    return testing::AssertionSuccess();
}

}  // namespace mathtest
