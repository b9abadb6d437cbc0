// The options screen. So far the statistics and chat options and opening and closing.
#pragma once

class GUIOptions {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // The frame-rate and ping display is on when above 0.
    static int d_stats;
    // 0/1 options of blood and bullet holes.
    static int r_blood;
    static int r_bullethole;
    // In-match chat is hidden when above 0.
    static int disable_chat;
    static bool show;
    // Shows or hides the screen with the menu's event system; over the pause menu the match stays
    // visible behind it.
    static void SetActive(bool val);
};
