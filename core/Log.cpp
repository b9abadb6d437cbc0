/*
 * Keeps a short rolling list of stamped text lines and draws it over the game. Add stamps a
 * message, appends it and drops the oldest lines past the limit, and OnGUI draws what ShownLines
 * picks between min and count. SetActive has to switch the log on first, because Add discards
 * messages while it is off.
 */
#include "core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GUIM.h"

bool Log::active = false;
std::deque<Log::LogData> Log::loglist;
int Log::min = 0;
int Log::count = 0;

void Log::ResetStatic() {
    active = false;
    loglist.clear();
    min = 0;
    count = 0;
}

static engine::ComponentType<Log> kLogType("Log");

namespace {

// Rounds to the nearest whole number, a half to the even one, whatever the floating-point mode.
double RoundHalfEven(double v) {
    double down = std::floor(v);
    double rest = v - down;
    if (rest > 0.5) return down + 1;
    if (rest < 0.5) return down;
    // Exactly half: the parity of down decides, so 4.5 gives 4 and 5.5 gives 6.
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

}  // namespace

void Log::SetActive(bool on) {
    active = on;
    loglist.clear();
    min = 0;
    count = 0;
}

void Log::Add(std::string_view msg) {
    if (!active) return;
    LogData line;
    line.msg = Stamp(Time::time());
    line.msg += msg;
    if (Debug::MirrorToStderr()) fmt::print(stderr, "[screen log] {}\n", line.msg);
    loglist.push_back(std::move(line));
    while (static_cast<int>(loglist.size()) > kMaxLines) loglist.pop_front();
    count = static_cast<int>(loglist.size());
    min = std::max(count - kMaxLines, 0);
}

std::string Log::Stamp(float seconds) {
    // Game time is never negative nor endless; anything else reads as 0 rather than overflowing.
    double t = seconds;
    if (!std::isfinite(t) || t < 0 || t > 1e12) t = 0;
    // Minutes are floored and seconds rounded on their own, with no carry between them: 125.5
    // shows as 02:06 and 119.6 as 01:60.
    auto minutes = static_cast<long long>(std::floor(t / 60.0));
    auto secs = static_cast<long long>(RoundHalfEven(std::fmod(t, 60.0)));
    return fmt::format("[ {:02d}:{:02d} ] ", minutes, secs);
}

// The views point into the strings of loglist, so they must be used before the next Add or
// SetActive changes it.
std::vector<std::string_view> Log::ShownLines() {
    std::vector<std::string_view> lines;
    for (int i = min; i < count && i < static_cast<int>(loglist.size()); ++i) lines.push_back(loglist[i].msg);
    return lines;
}

engine::Rect Log::LineRect(int a) {
    return {8.0f, 200.0f + 16.0f * static_cast<float>(a), 256.0f, 16.0f};
}

void Log::OnGUI() {
    if (!active) return;
    const auto lines = ShownLines();
    for (size_t a = 0; a < lines.size(); ++a) {
        const engine::Rect ref = LineRect(static_cast<int>(a));
        r = engine::Rect(GUIM::YRES(ref.x), GUIM::YRES(ref.y), GUIM::YRES(ref.width), GUIM::YRES(ref.height));
        GUIM::DrawText(r, lines[a], static_cast<int>(engine::TextAnchor::MiddleLeft), BaseColor::White, 1, 12,
                       true);
    }
}
