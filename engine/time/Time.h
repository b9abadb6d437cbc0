// Time as the game sees it: game time (scaled), real time since start-up, frame deltas, the fixed
// step, the frame count and the calendar. The frame loop advances it; tests drive it by hand with
// a manual clock, and can pin the calendar to a chosen date.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;  // 0 = Sunday
};

class Time {
public:
    static float time() { return s.inFixedStep ? s.fixedTime : s.time; }
    static float unscaledTime() { return s.unscaledTime; }
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float smoothDeltaTime() { return s.smoothDeltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static float fixedTime() { return s.fixedTime; }
    static float timeScale() { return s.timeScale; }
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    static float realtimeSinceStartup();
    static int frameCount() { return s.frameCount; }

    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    static void SetFixedDeltaTime(float dt) { s.fixedDeltaTime = dt > 0 ? dt : s.fixedDeltaTime; }

    // Calendar: the device's local date and UTC, and Unix seconds.
    static DateTime LocalNow();
    static DateTime UtcNow();
    static int64_t UnixSeconds();
    // Pins "now" for the calendar (tests); nullopt returns to the system clock. The local date then
    // reads the pinned instant in the local zone.
    static void SetNowOverride(std::optional<std::chrono::system_clock::time_point> now);
    // Pins the local calendar date itself, whatever the zone (tests of date rules).
    static void SetLocalDateOverride(std::optional<DateTime> date);

    // Real time source: the steady clock, or a manual one that tests advance.
    static void UseManualClock(bool manual);
    static bool IsManualClock() { return s.manualClock; }
    static void AdvanceManualClock(double seconds);

    // Called by the frame loop.
    static void Reset();
    static void BeginFrame();
    // True while a fixed step is due this frame; advances the fixed clock and enters the step, during
    // which time() and deltaTime() read the fixed clock.
    static bool BeginFixedStep();
    static void EndFixedStep() { s.inFixedStep = false; }

    struct State {
        float time = 0, unscaledTime = 0, deltaTime = 0, unscaledDeltaTime = 0;
        float smoothDeltaTime = 0, fixedDeltaTime = 0.02f, fixedTime = 0, timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f;
        bool inFixedStep = false;
        int frameCount = 0;
        bool manualClock = false;
        double manualNow = 0;
        double lastFrameReal = 0;
        bool firstFrame = true;
    };

private:
    static State s;
};

}  // namespace engine
