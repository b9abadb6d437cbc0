// Wrapping of values into a range, and the soft pitch limit built on it: developer helpers that no
// screen of the client calls.
#pragma once

#include <cmath>

struct Wrap {
    // value moved by whole periods into [start, end).
    static float Float(float value, float start, float end) {
        const float period = end - start;
        return value - period * std::floor((value - start) / period);
    }
    // start + the truncated remainder of (value - start) by the period, which keeps the sign of
    // value - start (so -1 in [0, 10) stays -1). A period of 0 gives start.
    static int Int(int value, int start, int end) {
        const int period = end - start;
        if (period == 0) return start;
        return start + (value - start) % period;
    }
};

struct SoftPitchClamping {
    // The change to apply to `currentPitch` for a turn of `delta` degrees, easing off logarithmically
    // past `softMax` and never passing `hardMax`.
    static float DeltaMod(float currentPitch, float delta, float softMax, float hardMax);
};
