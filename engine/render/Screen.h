// The screen the game draws on: its size in pixels, the resolution the game asked for, and whether
// the device may dim it.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/io/Debug.h"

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

    // Asks for a drawing resolution (at least one pixel each way) and full screen or a window. In a
    // window (SetResolutionHandler) it is the size the scene renders at, scaled up to the window,
    // while the interface draws at the window's own size; full screen is the desktop's (the
    // monitor's mode stays as it is). An off-screen surface keeps the size it was made with, so only
    // the request is kept. Logged when it changes.
    static void SetResolution(int w, int h, bool fullscreen) {
        if (w < 1) w = 1;
        if (h < 1) h = 1;
        const bool changed = w != s_resWidth || h != s_resHeight || fullscreen != s_fullScreen;
        s_resWidth = w;
        s_resHeight = h;
        s_fullScreen = fullscreen;
        if (!changed) return;
        Debug::Logf("screen: resolution {} x {}{}", w, h, fullscreen ? ", full screen" : "");
        if (s_onResolution) s_onResolution(w, h, fullscreen);
    }
    // The last asked-for resolution; 0 x 0 until one is asked for.
    static int resolutionWidth() { return s_resWidth; }
    static int resolutionHeight() { return s_resHeight; }
    static bool fullScreen() { return s_fullScreen; }
    // The size the cameras that draw on the screen render at: in a window the asked-for resolution,
    // never more than the screen; else the screen's size.
    static int sceneWidth() {
        return s_onResolution && s_resWidth > 0 ? std::min(s_resWidth, s_width) : s_width;
    }
    static int sceneHeight() {
        return s_onResolution && s_resHeight > 0 ? std::min(s_resHeight, s_height) : s_height;
    }
    // The window that applies requested resolutions, or none; also forgets the last request.
    static void SetResolutionHandler(std::function<void(int, int, bool)> fn) {
        s_onResolution = std::move(fn);
        s_resWidth = s_resHeight = 0;
        s_fullScreen = false;
    }

private:
    static inline std::function<void(int, int, bool)> s_onResolution;
    static inline int s_resWidth = 0;
    static inline int s_resHeight = 0;
    static inline bool s_fullScreen = false;
    static inline int s_width = 1280;
    static inline int s_height = 720;
};

inline int Screen::sleepTimeout = Screen::kSystemSetting;

}  // namespace engine
