// The window as an input source: SDL keyboard, text, mouse, wheel, finger and focus events turned
// into Input events. Keys are read by their place on the keyboard (scancodes), so the game's keys
// stay where they are whatever the layout; typed text comes from SDL's text input. Mouse
// positions are scaled from window to drawable pixels and turned to y up. The mouse events SDL
// makes of touches mark the machine as having a touch screen, so the mouse is then no finger.
#pragma once

union SDL_Event;

namespace engine {

enum class KeyCode;

class InputSdl {
public:
    // Listens to the window's events (the engine does this when it starts), and stops.
    static void Connect();
    static void Disconnect();
    // One SDL event, queued for the next frame as Input events.
    static void Translate(const SDL_Event& e);
    // The key at an SDL scancode; KeyCode::None for keys the game has no name for.
    static KeyCode KeyFromScancode(int scancode);
};

}  // namespace engine
