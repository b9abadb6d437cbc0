// The in-match screens that the game-end message drives: the team choice, the scoreboard and the
// end-of-match sequence. So far only whether each is shown; their widgets come with the in-match
// interface.
#pragma once

#include "core/EngineNames.h"

class GUITeam {
public:
    static bool show;
    static void SetActive(bool val) { show = val; }
};

class HUDScore {
public:
    static bool show;
    // Shows the scoreboard with fresh rows, or hides it.
    static void SetActive(bool on) { show = on; }
};

// The end-of-match view on the menu world's level object (podium and rewards).
class GameEnd : public Component {
public:
    // Copies the scoreboard's rows into the end-of-match rows.
    static void SetData() {}
    // Starts the end-of-match sequence; counted until the sequence exists.
    static void StartGameEnd() { ++started; }
    static int started;
};
