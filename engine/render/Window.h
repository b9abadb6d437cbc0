// The game window (SDL2), when the client runs with one. It handles quit requests and resizes
// itself (Screen follows the drawable size); every SDL event is then handed to the listener, which
// is where keyboard, mouse and text input are read from.
#pragma once

#include <functional>

union SDL_Event;
struct SDL_Window;

namespace engine::render {

class Window {
public:
    static void SetEventListener(std::function<void(const SDL_Event&)> listener);
    // True while a window is open.
    static bool isOpen();
    // True when the environment names a display server (DISPLAY or WAYLAND_DISPLAY). Without one a
    // window is made with SDL's off-screen driver: nothing is shown.
    static bool HasDisplay();
    // The window's size in the units its events give positions in: SDL's figure, except that under
    // X the server's own is taken (with no window manager SDL reports a full-screen size that nobody
    // carried out).
    static void Size(SDL_Window* window, int& width, int& height);
};

}  // namespace engine::render
