/*
 * Advances game time from a real clock, steady or manual, and reads the calendar from the system
 * clock or a pinned value. BeginFrame turns the real time since the last frame into a clamped,
 * scaled delta and adds it to game time; BeginFixedStep then lets the fixed clock catch up, one
 * step per call. Reset restores the frame clocks but leaves the calendar pins in place.
 */
#include "engine/time/Time.h"

#include <ctime>

namespace engine {

Time::State Time::s;

namespace {

const auto kStart = std::chrono::steady_clock::now();
std::optional<std::chrono::system_clock::time_point> g_nowOverride;
std::optional<DateTime> g_localDateOverride;

DateTime FromTm(const std::tm& tm, int ms) {
    DateTime d;
    // tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = ms;
    d.dayOfWeek = tm.tm_wday;
    return d;
}

std::chrono::system_clock::time_point Now() {
    return g_nowOverride ? *g_nowOverride : std::chrono::system_clock::now();
}

}  // namespace

float Time::realtimeSinceStartup() {
    if (s.manualClock) return static_cast<float>(s.manualNow);
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - kStart).count();
}

DateTime Time::LocalNow() {
    // This pin bypasses both clock and zone; UtcNow and UnixSeconds do not see it.
    if (g_localDateOverride) return *g_localDateOverride;
    auto now = Now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return FromTm(tm, ms);
}

DateTime Time::UtcNow() {
    auto now = Now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return FromTm(tm, ms);
}

int64_t Time::UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

void Time::SetNowOverride(std::optional<std::chrono::system_clock::time_point> now) {
    g_nowOverride = now;
}
void Time::SetLocalDateOverride(std::optional<DateTime> date) {
    g_localDateOverride = date;
}

void Time::UseManualClock(bool manual) {
    s.manualClock = manual;
    // Restarts the frame measurement on the chosen clock, or the next delta would span two
    // unrelated clocks.
    s.lastFrameReal = realtimeSinceStartup();
}

void Time::AdvanceManualClock(double seconds) {
    s.manualNow += seconds;
}

void Time::Reset() {
    bool manual = s.manualClock;
    s = State{};
    s.manualClock = manual;  // a manual clock starts again at 0 with each engine
    s.lastFrameReal = realtimeSinceStartup();
}

void Time::BeginFrame() {
    double now = realtimeSinceStartup();
    double dt = now - s.lastFrameReal;
    s.lastFrameReal = now;
    if (s.firstFrame) {
        // The first frame has no previous one: game time starts at 0.
        dt = 0;
        s.firstFrame = false;
    }
    if (dt < 0) dt = 0;
    float udt = static_cast<float>(dt);
    // The excess is dropped, not carried over: at the default limit a 0.5 s stall adds about 0.333
    // s of unscaled time.
    if (udt > s.maximumDeltaTime) udt = s.maximumDeltaTime;
    s.unscaledDeltaTime = udt;
    s.unscaledTime += udt;
    s.deltaTime = udt * s.timeScale;
    s.time += s.deltaTime;
    s.smoothDeltaTime =
        s.frameCount == 0 ? s.deltaTime : s.smoothDeltaTime + (s.deltaTime - s.smoothDeltaTime) * 0.2f;
    ++s.frameCount;
}

bool Time::BeginFixedStep() {
    // With time at 0.05 and a step of 0.02, calls advance to 0.02 and 0.04, then stop because 0.06
    // is ahead; the small tolerance keeps rounding from delaying a step that is due.
    if (s.fixedTime + s.fixedDeltaTime > s.time + 1e-6f) return false;
    s.fixedTime += s.fixedDeltaTime;
    s.inFixedStep = true;
    return true;
}

}  // namespace engine
