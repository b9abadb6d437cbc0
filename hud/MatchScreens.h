// The in-match screens that the game-end message drives: the scoreboard and the end-of-match
// sequence (the team choice has its own file). So far only whether each is shown, and the
// scoreboard's avatar pictures; their widgets come with the in-match interface.
#pragma once

#include <array>
#include <memory>

#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"
#include "hud/GUITeam.h"

namespace engine {
class Image;
class RawImage;
}  // namespace engine

class HUDScore {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool show;
    // Shows the scoreboard with fresh rows, or hides it.
    static void SetActive(bool on) { show = on; }
    static int score0, score1;
    static void SetScore(int team0, int team1) {
        score0 = team0;
        score1 = team1;
    }
    // Rows to rewrite at the next refresh, by slot.
    static std::array<bool, 10> dirty;
    static void UpdateStats(int id) {
        if (id >= 0 && id < static_cast<int>(dirty.size())) dirty[id] = true;
    }
    // The slot's row goes at the next refresh.
    static void DeletePlayerPanel(int id) { UpdateStats(id); }
    // The next-map bar: its length in seconds, 0 when there is none.
    static float loadingbar;
    static void AddLoadingBar(float seconds) { loadingbar = seconds; }
    // Empties the rows and drops the bar.
    static void Clear() {
        dirty.fill(false);
        score0 = score1 = 0;
        loadingbar = 0;
    }
    // Avatar picture `avaid` (0-63) into the image, tinted white; other ids change nothing. A
    // picture is loaded once; while it is missing the image is left alone and the next call tries
    // again.
    static void SetAvatar(engine::Image* image, int avaid);
    static void SetAvatar(engine::RawImage* image, int avaid);
    static std::array<std::shared_ptr<engine::Texture2D>, 64> avatars;
};

// The end-of-match view on the menu world's level object (podium and rewards).
class GameEnd : public Component {
public:
    // Copies the scoreboard's rows into the end-of-match rows.
    static void SetData() {}
    // Starts the end-of-match sequence; counted until the sequence exists.
    static void StartGameEnd() { ++started; }
    // The camera background after a win, by winning team.
    static const std::array<Color, 2> teamcolor;
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static int started;
};
