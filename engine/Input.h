// Keyboard, mouse and touch state for the current frame. Events come from the window (SDL) or
// from a scripted source (tests, headless runs) and are applied at the start of each frame:
// GetKeyDown/GetKeyUp are true for the one frame in which the change happened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    BackQuote = 96,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift = 304, RightShift = 303, LeftControl = 306, RightControl = 305, LeftAlt = 308, RightAlt = 307,
    Mouse0 = 323, Mouse1, Mouse2,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // origin at the lower left, y up
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, TouchBegin, TouchMove, TouchEnd };
    Kind kind;
    KeyCode key = KeyCode::None;
    std::string text;
    Vector2 position;
    int id = 0;  // mouse button or finger
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // Text typed this frame.
    static const std::string& inputString();
    static int touchCount();
    static Touch GetTouch(int index);
    // When on (the default), the mouse also reports itself as one finger (id 0).
    static void SetMouseAsTouch(bool on);

    // The events of this frame, in order (the GUI pass replays them).
    static const std::vector<InputEvent>& FrameEvents();

    // Scripted source: queued events are applied at the start of the next frame.
    static void Queue(InputEvent e);
    static void QueueKeyDown(KeyCode key) { Queue({InputEvent::Kind::KeyDown, key, {}, {}, 0}); }
    static void QueueKeyUp(KeyCode key) { Queue({InputEvent::Kind::KeyUp, key, {}, {}, 0}); }
    static void QueueText(std::string_view text) { Queue({InputEvent::Kind::Text, KeyCode::None, std::string(text), {}, 0}); }

    // Called by the frame loop.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
