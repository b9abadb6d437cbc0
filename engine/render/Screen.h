// The screen the game draws on: its size in pixels and whether the device may dim it.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int width() { return s_width; }
    static int height() { return s_height; }
    static void SetSize(int w, int h) {
        if (w > 0) s_width = w;
        if (h > 0) s_height = h;
    }
    static int sleepTimeout;

private:
    static inline int s_width = 1280;
    static inline int s_height = 720;
};

inline int Screen::sleepTimeout = Screen::kSystemSetting;

}  // namespace engine
