/*
 * Translates SDL events into the engine's InputEvent and queues them for the next
 * Input::BeginFrame. Connect installs Translate as the window's event listener and gives Input and
 * TouchScreenKeyboard hooks for the SDL calls they need; Disconnect takes all three away.
 * Translate converts key codes, button numbers and coordinates, and drops events that have no
 * engine counterpart. The map from SDL finger ids to small ids is shared state that lasts from a
 * finger's down event to its up event.
 */
#include "engine/input/InputSdl.h"

#include <SDL.h>

#include <cstring>
#include <map>

#include "engine/input/Input.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// Fingers beyond this many at once get no id, and their events are dropped.
constexpr size_t kMaxFingers = 16;

// SDL finger ids are large; the game's are small and reused once a finger lifts.
std::map<SDL_FingerID, int>& Fingers() {
    static std::map<SDL_FingerID, int> fingers;
    return fingers;
}

// Gives the small id for an SDL finger, or -1 if its events are to be ignored. Only a down event
// may add a finger, so a move or lift of an unknown one yields -1. The lowest free id is used:
// with 0, 1 and 2 down, lifting 1 makes the next finger 1.
int FingerId(SDL_FingerID f, bool begin) {
    auto& fingers = Fingers();
    auto it = fingers.find(f);
    if (it != fingers.end()) return it->second;
    if (!begin || fingers.size() >= kMaxFingers) return -1;
    auto taken = [&](int v) {
        for (auto& [sdl, small] : fingers)
            if (small == v) return true;
        return false;
    };
    // The search ends at 15 at the latest, since fewer than kMaxFingers ids are in use here.
    int id = 0;
    while (taken(id)) ++id;
    fingers[f] = id;
    return id;
}

// Window coordinates (y down) to engine pixels (y up) in the drawable.
Vector2 FromWindow(Uint32 windowId, float x, float y) {
    // The scale stays 1 if the window is not found or reports no size, which also avoids a
    // division by zero. For a window of 800x600 with a screen of 1600x1200, the point (100, 50)
    // becomes (200, 1100).
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        render::Window::Size(w, ww, wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
            sy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
        }
    }
    return Vector2(x * sx, static_cast<float>(Screen::height()) - y * sy);
}

// The engine counts left, right, middle as 0, 1, 2, while SDL puts the middle button before the
// right one, so subtracting 1 would swap them. Other buttons give -1.
int Button(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Works only while both enums number the run of keys consecutively; inserting a KeyCode inside
// such a run shifts the keys after it.
KeyCode Offset(KeyCode first, int by) {
    return static_cast<KeyCode>(static_cast<int>(first) + by);
}

}  // namespace

// Scancodes name physical positions, so the mapping does not follow the keyboard layout: the keys
// used for W, A, S and D stay in the same place on every layout. Keys without a counterpart give
// None.
KeyCode InputSdl::KeyFromScancode(int code) {
    auto sc = static_cast<SDL_Scancode>(code);
    // For example, SDL_SCANCODE_D lies 3 after SDL_SCANCODE_A, which gives 97 + 3 = 100,
    // KeyCode::D.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Offset(KeyCode::A, sc - SDL_SCANCODE_A);
    // SDL places 0 after 9, but KeyCode has Alpha0 before Alpha1, so 0 cannot join this run and is
    // handled in the switch. The keypad digits differ in the same way.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Offset(KeyCode::Alpha1, sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Offset(KeyCode::F1, sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return Offset(KeyCode::Keypad1, sc - SDL_SCANCODE_KP_1);
    switch (sc) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0:
            return KeyCode::Keypad0;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::BackQuote;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return KeyCode::Quote;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDL_SCANCODE_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDL_SCANCODE_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDL_SCANCODE_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDL_SCANCODE_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDL_SCANCODE_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDL_SCANCODE_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDL_SCANCODE_PAUSE:
            return KeyCode::Pause;
        default:
            return KeyCode::None;
    }
}

// Each case either fills in the event and breaks to the Queue call at the end, or returns to drop
// it.
void InputSdl::Translate(const SDL_Event& e) {
    // KeyDown is only a starting value, as InputEvent needs a kind; every case that reaches Queue
    // sets its own.
    InputEvent out{InputEvent::Kind::KeyDown};
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.key = KeyFromScancode(e.key.keysym.scancode);
            // Without this, all unmapped keys would share the held state of KeyCode::None.
            if (out.key == KeyCode::None) return;
            out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            break;
        case SDL_TEXTINPUT:
            out.kind = InputEvent::Kind::Text;
            // The length is limited to SDL's fixed buffer, so the copy stays inside it even if no
            // terminator is found.
            out.text.assign(e.text.text, strnlen(e.text.text, sizeof e.text.text));
            break;
        case SDL_MOUSEMOTION:
            // The delta is the converted end point of the relative move minus the converted
            // position, so the height cancels out and only scale and the y flip remain: a move of
            // (3, 2) at scale 2 becomes (6, -4).
            out.kind = InputEvent::Kind::MouseMove;
            out.position =
                FromWindow(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // The relative move, which is all a captured mouse reports.
            out.delta = FromWindow(e.motion.windowID, static_cast<float>(e.motion.x + e.motion.xrel),
                                   static_cast<float>(e.motion.y + e.motion.yrel)) -
                        out.position;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.id = Button(e.button.button);
            // Extra buttons, such as those on the side of a mouse, stop here.
            if (out.id < 0) return;
            // SDL also reports touches as mouse buttons under this id. The flag is set at once,
            // while the event waits in the queue, so BeginFrame does not turn this press into
            // finger 0 beside the real finger.
            if (e.button.which == SDL_TOUCH_MOUSEID) Input::SetTouchSupported(true);
            out.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            out.position =
                FromWindow(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            out.kind = InputEvent::Kind::Scroll;
            // With a flipped wheel direction SDL reports the opposite sign; turning it back keeps
            // y > 0 as away from the user.
            float k = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.delta = Vector2(static_cast<float>(e.wheel.x) * k, static_cast<float>(e.wheel.y) * k);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool begin = e.type == SDL_FINGERDOWN;
            out.id = FingerId(e.tfinger.fingerId, begin);
            if (out.id < 0) return;
            // The entry goes only after the id has been read, so the TouchEnd event still carries
            // it while the number becomes free.
            if (e.type == SDL_FINGERUP) Fingers().erase(e.tfinger.fingerId);
            out.kind = begin                    ? InputEvent::Kind::TouchBegin
                       : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchEnd
                                                : InputEvent::Kind::TouchMove;
            // Finger positions are fractions of the window, y down.
            out.position = Vector2(e.tfinger.x * static_cast<float>(Screen::width()),
                                   (1.0f - e.tfinger.y) * static_cast<float>(Screen::height()));
            break;
        }
        case SDL_WINDOWEVENT:
            // Other window events, such as resizing or regaining focus, change no input state.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            out.kind = InputEvent::Kind::FocusLost;
            break;
        default:
            return;
    }
    Input::Queue(std::move(out));
}

// Call it once the window is open if touch devices are to be detected here; otherwise touch
// support is switched on by the first touch event.
void InputSdl::Connect() {
    Fingers().clear();
    // Knowing about a touch device from the start keeps the mouse from acting as a finger before
    // the first touch.
    if (render::Window::isOpen() && SDL_GetNumTouchDevices() > 0) Input::SetTouchSupported(true);
    render::Window::SetEventListener([](const SDL_Event& e) { Translate(e); });
    // SetCursorHook runs this immediately with the current lock state, possibly before a window
    // exists, hence the isOpen test.
    Input::SetCursorHook([](bool locked) {
        if (render::Window::isOpen()) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    });
    // Text input stays on after an entry closes: the GUI's text fields read typed text too.
    TouchScreenKeyboard::SetTextInputHook([](bool on) {
        // Requests to switch off are ignored, and a request to switch on does nothing if text
        // input is already active.
        if (on && render::Window::isOpen() && !SDL_IsTextInputActive()) SDL_StartTextInput();
    });
}

// With the hooks gone, cursor locking and text entry no longer call SDL through them. Events
// already queued and the lock flag stay in Input until Input::Reset clears them.
void InputSdl::Disconnect() {
    render::Window::SetEventListener(nullptr);
    Input::SetCursorHook(nullptr);
    TouchScreenKeyboard::SetTextInputHook(nullptr);
    Fingers().clear();
}

}  // namespace engine
