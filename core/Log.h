// The on-screen log: the last 15 lines written with Log::Add, each stamped with the game time,
// shown at the left edge of the screen. Off at start; while off, Add only tests a flag and keeps
// nothing. The console switches it (SetActive). Headless runs also mirror each kept line to stderr.
// Static state with one scene component that draws it; main thread only.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "engine/math/Rect.h"

class Log : public Component {
public:
    struct LogData {
        std::string msg;    // the finished line, stamp included
        float time = 0.0f;  // not used
    };

    static constexpr int kMaxLines = 15;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool active;
    static std::deque<LogData> loglist;  // oldest first, at most kMaxLines
    static int min;                      // index of the first line to draw
    static int count;                    // lines in loglist after the last add

    // Switching on or off always starts an empty log.
    static void SetActive(bool on);
    static void Add(std::string_view msg);

    // "[ mm:ss ] " for a game time in seconds: whole minutes, then the seconds rounded to the
    // nearest (a half to even, so 59.5 shows as 60), each with at least two digits.
    static std::string Stamp(float seconds);
    // The lines the overlay draws, top to bottom.
    static std::vector<std::string_view> ShownLines();
    // Where line a (0 at the top) is drawn, in units of the 720-line reference height.
    static engine::Rect LineRect(int a);

    void OnGUI() override;

    engine::Rect r;  // the line being drawn, in screen pixels
};
