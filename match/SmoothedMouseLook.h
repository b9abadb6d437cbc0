// Exponential smoothing of the touch look deltas: the view follows a finger without jerks while the
// smoothed deltas still add up to the raw ones. `BufferV2` is the two-axis buffer; the look keeps one
// of them in static state.
#pragma once

#include "engine/math/Vector2.h"

class BufferV2 {
public:
    BufferV2() = default;
    BufferV2(engine::Vector2 target_, engine::Vector2 buffer_) : target(target_), buffer(buffer_) {}

    engine::Vector2 target;    // where the buffer goes
    engine::Vector2 buffer;    // where it is
    engine::Vector2 curDelta;  // its move in the last update
    engine::Vector2 curAbs;    // its value after the last update

    // One step towards the target (straight to it with byPass).
    void Update(float lambda, float dt, bool byPass);
    void UpdateByDelta(engine::Vector2 rawDelta, float lambda, float dt);
    void UpdateByNewTarget(engine::Vector2 newTarget, float lambda, float dt);
    // The fraction 1 - e^(-lambda * dt) of the way from current to target.
    static engine::Vector2 DampToTargetLambda(engine::Vector2 current, engine::Vector2 target, float lambda,
                                              float dt);
};

class SmoothedMouseLook {
public:
    enum class AxisClampMode { None, Hard, Soft };

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();

    static bool byPassSmoothing;
    static float mLambda;  // smoothing rate per second; 0 or less: the look is not smoothed
    static BufferV2 mouseBuffer;
    static AxisClampMode pitchClamp, yawClamp;

    // Called with (vertical delta, horizontal delta); the smoothed move of this frame is then
    // mouseBuffer.curDelta (x horizontal, y vertical).
    static void UpdateMouseBuffer(float x, float y);
};
