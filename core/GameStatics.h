// The game-wide static state and the way back to its start-up values. Every folder adds the resets
// of its classes (their ResetStatic, the singletons they keep) at start-up, in the order they must
// run; Reset runs them all, lowest floor first. Tests reset around every case and benchmarks between
// their runs; the client itself never needs it, as start-up state lives for the whole run.
#pragma once

#include <functional>

class GameStatics {
public:
    static void Add(std::function<void()> reset);
    static void Reset();
    // How many resets are known (for the check that start-up wired every floor).
    static int Count();
};
