/*
 * Softens a pitch change: the current easing is undone, the turn added, and the sum eased again
 * and clamped.
 */
#include "devtools/Wrap.h"

#include <algorithm>

float SoftPitchClamping::DeltaMod(float currentPitch, float delta, float softMax, float hardMax) {
    const float p = Wrap::Float(currentPitch, -180.0f, 180.0f);
    const float s = p >= 0 ? 1.0f : -1.0f;
    float a = std::fabs(p);
    // This is the inverse of the logarithm below, so a zero delta past softMax changes nothing
    // while the pitch is within hardMax.
    if (a > softMax) a = softMax * std::exp(a / softMax - 1.0f);
    float b = s * delta + a;
    if (b > softMax) b = softMax * (std::log(b / softMax) + 1.0f);
    return std::clamp(s * b, -hardMax, hardMax) - p;
}
