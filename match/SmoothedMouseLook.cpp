/*
 * Eases a buffered value towards a target that the raw input moves. The Update variants first set
 * the target, then step the buffer and record the step in curDelta, which is what the look
 * consumes. What one step leaves over stays as distance to the target and comes out in later ones.
 */
#include "match/SmoothedMouseLook.h"

#include <cmath>

#include "engine/time/Time.h"

using engine::Vector2;

Vector2 BufferV2::DampToTargetLambda(Vector2 current, Vector2 target, float lambda, float dt) {
    // The exponential makes the result independent of the frame rate: for a fixed target two steps
    // of dt / 2 end where one of dt does. Lambda 50 and dt 0.02 cover about 63 percent of the way.
    float t = 1.0f - std::exp(-lambda * dt);
    return current + (target - current) * t;
}

void BufferV2::Update(float lambda, float dt, bool byPass) {
    Vector2 old = buffer;
    Vector2 now = byPass ? target : DampToTargetLambda(buffer, target, lambda, dt);
    buffer = now;
    curDelta = now - old;
    curAbs = now;
}

void BufferV2::UpdateByDelta(Vector2 rawDelta, float lambda, float dt) {
    target = target + rawDelta;
    Update(lambda, dt, false);
}

void BufferV2::UpdateByNewTarget(Vector2 newTarget, float lambda, float dt) {
    target = newTarget;
    Update(lambda, dt, false);
}

bool SmoothedMouseLook::byPassSmoothing = false;
float SmoothedMouseLook::mLambda = 50.0f;
BufferV2 SmoothedMouseLook::mouseBuffer;
SmoothedMouseLook::AxisClampMode SmoothedMouseLook::pitchClamp = AxisClampMode::None;
SmoothedMouseLook::AxisClampMode SmoothedMouseLook::yawClamp = AxisClampMode::None;

void SmoothedMouseLook::ResetStatic() {
    byPassSmoothing = false;
    mLambda = 50.0f;
    mouseBuffer = BufferV2();
    pitchClamp = yawClamp = AxisClampMode::None;
}

// The axes cross on purpose: x arrives as the vertical delta and lands in the buffer's y.
void SmoothedMouseLook::UpdateMouseBuffer(float x, float y) {
    // A clamp other than None stops new input on that axis, but the buffer still travels the rest
    // of the way to its old target.
    if (pitchClamp == AxisClampMode::None) mouseBuffer.target.x += y;
    if (yawClamp == AxisClampMode::None) mouseBuffer.target.y += x;
    mouseBuffer.Update(mLambda, engine::Time::deltaTime(), byPassSmoothing);
}
