// Keyboard, mouse and touch state for the current frame. Events come from the window (SDL, see
// InputSdl.h) or from a scripted source (tests, headless runs) and are applied at the start of each
// frame: GetKeyDown/GetKeyUp are true for the one frame in which the change happened.
//
// Positions are engine pixels: origin at the lower left, y up. Axes:
//   "Mouse X", "Mouse Y"   pointer movement this frame, 0.1 per pixel (y up)
//   "Mouse ScrollWheel"    wheel steps this frame, 0.1 per step (away from the user positive)
//   "Horizontal"           A/D and the left/right arrows, "Vertical" S/W and the down/up arrows:
//                          -1..1, moving 3 per second towards the keys held and back to 0 when none
//                          is (reversing starts from 0); GetAxisRaw gives -1, 0 or 1 at once.
// The mouse acts as finger 0 until a touch screen reports a touch, and not while the cursor is
// captured.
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
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Exclaim = 33,
    DoubleQuote,
    Hash,
    Dollar,
    Percent,
    Ampersand,
    Quote,
    LeftParen,
    RightParen,
    Asterisk,
    Plus,
    Comma,
    Minus,
    Period,
    Slash,
    Colon = 58,
    Semicolon,
    Less,
    Equals,
    Greater,
    Question,
    At,
    LeftBracket = 91,
    Backslash,
    RightBracket,
    Caret,
    Underscore,
    BackQuote = 96,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    LeftCurlyBracket = 123,
    Pipe,
    RightCurlyBracket,
    Tilde,
    Delete = 127,
    Keypad0 = 256,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod = 266,
    KeypadDivide,
    KeypadMultiply,
    KeypadMinus,
    KeypadPlus,
    KeypadEnter,
    KeypadEquals,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Numlock = 300,
    CapsLock = 301,
    ScrollLock = 302,
    LeftShift = 304,
    RightShift = 303,
    LeftControl = 306,
    RightControl = 305,
    LeftAlt = 308,
    RightAlt = 307,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;  // origin at the lower left, y up
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        Text,
        MouseMove,
        MouseDown,
        MouseUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        Scroll,     // delta: wheel steps, y > 0 away from the user
        FocusLost,  // the window lost the keyboard: every key and button counts as released
    };
    InputEvent(Kind kind_, KeyCode key_ = KeyCode::None, std::string text_ = {}, Vector2 position_ = {},
               int id_ = 0, Vector2 delta_ = {})
        : kind(kind_), key(key_), text(std::move(text_)), position(position_), id(id_), delta(delta_) {}

    Kind kind;
    KeyCode key = KeyCode::None;
    std::string text;
    Vector2 position;
    int id = 0;  // mouse button or finger
    Vector2 delta;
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
    // Wheel steps this frame (y > 0 away from the user).
    static Vector2 mouseScrollDelta();
    // The named axes above; an unknown name reads 0 (with an error line, once per name).
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    // Named buttons: "Fire1" is the left mouse button or the left Ctrl key; an unknown name reads
    // false.
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);
    // Text typed this frame.
    static const std::string& inputString();
    static int touchCount();
    static Touch GetTouch(int index);
    // When on (the default), the mouse also reports itself as one finger (id 0).
    static void SetMouseAsTouch(bool on);
    // Whether a touch screen has reported itself (from then on the mouse is no finger).
    static bool touchSupported();
    static void SetTouchSupported(bool on);

    // The events of this frame, in order (the GUI pass replays them).
    static const std::vector<InputEvent>& FrameEvents();

    // Scripted source: queued events are applied at the start of the next frame.
    static void Queue(InputEvent e);
    static void QueueKeyDown(KeyCode key) { Queue({InputEvent::Kind::KeyDown, key}); }
    static void QueueKeyUp(KeyCode key) { Queue({InputEvent::Kind::KeyUp, key}); }
    static void QueueText(std::string_view text) {
        Queue({InputEvent::Kind::Text, KeyCode::None, std::string(text)});
    }
    static void QueueMouseMove(Vector2 at) { Queue({InputEvent::Kind::MouseMove, KeyCode::None, {}, at}); }
    static void QueueMouseDown(Vector2 at, int button = 0) {
        Queue({InputEvent::Kind::MouseDown, KeyCode::None, {}, at, button});
    }
    static void QueueMouseUp(Vector2 at, int button = 0) {
        Queue({InputEvent::Kind::MouseUp, KeyCode::None, {}, at, button});
    }
    static void QueueScroll(Vector2 steps) {
        Queue({InputEvent::Kind::Scroll, KeyCode::None, {}, {}, 0, steps});
    }
    // Fingers for tests: a touch begins, moves and ends by finger id, positions y up.
    static void QueueTouchBegin(int finger, Vector2 at) {
        Queue({InputEvent::Kind::TouchBegin, KeyCode::None, {}, at, finger});
    }
    static void QueueTouchMove(int finger, Vector2 at) {
        Queue({InputEvent::Kind::TouchMove, KeyCode::None, {}, at, finger});
    }
    static void QueueTouchEnd(int finger, Vector2 at) {
        Queue({InputEvent::Kind::TouchEnd, KeyCode::None, {}, at, finger});
    }

    // A captured (locked) cursor: the pointer stays in the window and is hidden, pointer moves come
    // as relative moves ("Mouse X"/"Mouse Y" and mouseDelta keep working) and the mouse is no finger.
    static void SetCursorLocked(bool locked);
    static bool cursorLocked();
    // Pointer movement this frame in pixels (y up), relative moves included.
    static Vector2 mouseDelta();
    // The window side that captures the pointer (set by InputSdl; none in tests and headless runs).
    static void SetCursorHook(void (*hook)(bool locked));

    // Called by the frame loop.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
