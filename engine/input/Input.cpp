/*
 * Collects queued input events and turns them into state that the getters read for one frame.
 * Queue appends under a mutex; BeginFrame takes the whole queue, drops the one-frame results of
 * the last frame, applies the events in order and then works out pointer movement and the smoothed
 * axes. An event queued during a frame therefore shows only after the next BeginFrame. The state
 * lives in one shared object, and only its queue is guarded by the mutex.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>

#include "engine/input/TouchScreenKeyboard.h"
#include "engine/io/Debug.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Keys and buttons are kept in two forms: held and mouse last until a release, while down, up,
// mouseDown and mouseUp describe changes of one frame and are emptied by BeginFrame.
struct State {
    std::mutex queueMutex;
    std::vector<InputEvent> queue;
    std::vector<InputEvent> frame;
    std::set<KeyCode> held, down, up;
    bool mouse[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    Vector2 mouse_pos;
    Vector2 lastMousePos;
    std::string text;
    std::vector<Touch> touches;
    bool mouseAsTouch = true;
    bool cursorLocked = false;
    void (*cursorHook)(bool) = nullptr;
    Vector2 relativeDelta;  // relative pointer moves of this frame
    bool touchScreen = false;
    bool pointerKnown = false;  // a pointer position has been reported (the first is no movement)
    Vector2 mouseDelta, scrollDelta;
    float horizontal = 0, vertical = 0;  // smoothed key axes
    // Names already reported by AxisOrReport, so polling a wrong name each frame logs it once.
    std::set<std::string, std::less<>> unknownAxes;
};

constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kWheelAxisPerStep = 0.1f;
constexpr float kKeyAxisSpeed = 3.0f;  // per second, towards the keys and back to 0

// -1, 0 or 1 from the keys held for the two directions.
int KeyAxis(const std::set<KeyCode>& held, KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    // Opposite directions held together cancel to 0, and two keys for the same direction count
    // once: D with the right arrow gives 1, not 2.
    int v = 0;
    if (held.count(pos1) || held.count(pos2)) ++v;
    if (held.count(neg1) || held.count(neg2)) --v;
    return v;
}

// Moves value by one step towards target without passing 0 or the range -1..1. With dt 0.1 the
// step is 0.3: 0.5 with target 0 gives 0.2, then 0; 0.9 with target 1 stops at 1.
float Smooth(float value, int target, float dt) {
    // A negative dt counts as 0, so the step never pushes the axis the wrong way.
    float step = kKeyAxisSpeed * std::max(dt, 0.0f);
    if (target == 0) {
        float mag = std::max(std::abs(value) - step, 0.0f);
        return value < 0 ? -mag : mag;
    }
    // A reversal drops the old deflection first: 0.5 with target -1 and step 0.3 gives -0.3, not
    // 0.2.
    if (value * static_cast<float>(target) < 0) value = 0;
    return std::clamp(value + static_cast<float>(target) * step, -1.0f, 1.0f);
}

// Built on first use, so it is ready even for a call made during static initialisation.
State& S() {
    static State s;
    return s;
}

// Callers must check for -1 before they index the three-element button arrays.
int MouseIndex(int id) {
    return id >= 0 && id < 3 ? id : -1;
}

int RawHorizontal() {
    return KeyAxis(S().held, KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
}
int RawVertical() {
    return KeyAxis(S().held, KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
}

// Empty means the name is unknown, which differs from an axis at rest. The raw flag matters only
// for the key axes; the mouse axes are neither smoothed nor limited to -1..1.
std::optional<float> Axis(std::string_view name, bool raw) {
    State& s = S();
    if (name == "Mouse X") return s.mouseDelta.x * kMouseAxisPerPixel;
    if (name == "Mouse Y") return s.mouseDelta.y * kMouseAxisPerPixel;
    if (name == "Mouse ScrollWheel") return s.scrollDelta.y * kWheelAxisPerStep;
    if (name == "Horizontal") return raw ? static_cast<float>(RawHorizontal()) : s.horizontal;
    if (name == "Vertical") return raw ? static_cast<float>(RawVertical()) : s.vertical;
    return std::nullopt;
}

float AxisOrReport(std::string_view name, bool raw) {
    if (auto v = Axis(name, raw)) return *v;
    State& s = S();
    // The set stops growing at 64 names, which bounds memory and log output when names are
    // generated; later unknown names read 0 silently.
    if (s.unknownAxes.size() < 64 && s.unknownAxes.insert(std::string(name)).second)
        Debug::LogErrorf("Input: axis '{}' is not set up", name);
    return 0.0f;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return S().held.count(key) > 0;
}
bool Input::GetKeyDown(KeyCode key) {
    return S().down.count(key) > 0;
}
bool Input::GetKeyUp(KeyCode key) {
    return S().up.count(key) > 0;
}
bool Input::anyKeyDown() {
    // Mouse buttons count as keys here, but only presses of this frame do, not keys still held.
    return !S().down.empty() || S().mouseDown[0] || S().mouseDown[1] || S().mouseDown[2];
}
bool Input::GetMouseButton(int b) {
    // The range check must come first, as it keeps a bad button number away from the array.
    return MouseIndex(b) >= 0 && S().mouse[b];
}
bool Input::GetMouseButtonDown(int b) {
    return MouseIndex(b) >= 0 && S().mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return MouseIndex(b) >= 0 && S().mouseUp[b];
}
Vector2 Input::mousePosition() {
    return S().mouse_pos;
}
Vector2 Input::mouseScrollDelta() {
    return S().scrollDelta;
}
float Input::GetAxis(std::string_view axisName) {
    return AxisOrReport(axisName, false);
}
float Input::GetAxisRaw(std::string_view axisName) {
    return AxisOrReport(axisName, true);
}
namespace {
// The key and mouse button behind a named button; false for an unknown name.
bool ButtonParts(std::string_view name, KeyCode& key, int& mouse) {
    // -1 stands for a button without a mouse side. On a false return key is left unset, so callers
    // must test the result before they use it.
    mouse = -1;
    if (name == "Fire1") {
        key = KeyCode::LeftControl;
        mouse = 0;
    } else {
        return false;
    }
    return true;
}
}  // namespace

bool Input::GetButton(std::string_view buttonName) {
    KeyCode key;
    int mouse;
    return ButtonParts(buttonName, key, mouse) && (GetKey(key) || (mouse >= 0 && GetMouseButton(mouse)));
}
bool Input::GetButtonDown(std::string_view buttonName) {
    KeyCode key;
    int mouse;
    // Either source is enough: a Ctrl press counts as a new press even while the left mouse button
    // is already held.
    return ButtonParts(buttonName, key, mouse) &&
           (GetKeyDown(key) || (mouse >= 0 && GetMouseButtonDown(mouse)));
}
bool Input::GetButtonUp(std::string_view buttonName) {
    KeyCode key;
    int mouse;
    return ButtonParts(buttonName, key, mouse) && (GetKeyUp(key) || (mouse >= 0 && GetMouseButtonUp(mouse)));
}
bool Input::touchSupported() {
    return S().touchScreen;
}
void Input::SetTouchSupported(bool on) {
    S().touchScreen = on;
}
const std::string& Input::inputString() {
    // This refers to the live string, which the next BeginFrame empties; copy it to keep it
    // longer.
    return S().text;
}
int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    // A bad index gives a default Touch, which looks like finger 0 in phase Began at the origin,
    // so loop up to touchCount instead of testing the result.
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}
void Input::SetMouseAsTouch(bool on) {
    S().mouseAsTouch = on;
}
void Input::SetCursorLocked(bool locked) {
    State& s = S();
    // Repeating the current setting does nothing, so touches are cancelled and the hook runs only
    // on a real change.
    if (s.cursorLocked == locked) return;
    s.cursorLocked = locked;
    if (locked) {
        // A finger the mouse was holding ends with the capture.
        for (auto& t : s.touches)
            if (t.fingerId == 0 && !s.touchScreen) t.phase = TouchPhase::Canceled;
    }
    if (s.cursorHook) s.cursorHook(locked);
}
bool Input::cursorLocked() {
    return S().cursorLocked;
}
Vector2 Input::mouseDelta() {
    return S().mouseDelta;
}
void Input::SetCursorHook(void (*hook)(bool locked)) {
    S().cursorHook = hook;
    // The new hook hears the current state at once, so a lock requested before it was set still
    // reaches the window.
    if (hook) hook(S().cursorLocked);
}
const std::vector<InputEvent>& Input::FrameEvents() {
    return S().frame;
}

void Input::Queue(InputEvent e) {
    std::lock_guard lock(S().queueMutex);
    S().queue.push_back(std::move(e));
}

void Input::BeginFrame() {
    State& s = S();
    {
        // The lock covers only the handover, so a thread calling Queue does not wait while the
        // events are applied.
        std::lock_guard lock(s.queueMutex);
        s.frame = std::move(s.queue);
        // A moved-from vector is valid but its contents are unspecified, so it is emptied
        // explicitly.
        s.queue.clear();
    }
    s.down.clear();
    s.up.clear();
    std::fill(std::begin(s.mouseDown), std::end(s.mouseDown), false);
    std::fill(std::begin(s.mouseUp), std::end(s.mouseUp), false);
    s.text.clear();
    s.scrollDelta = Vector2(0, 0);
    // Taken before any event is applied, so the difference at the end covers the whole frame.
    const Vector2 pointerStart = s.mouse_pos;
    const bool pointerWasKnown = s.pointerKnown;
    // Touches that ended last frame go; the rest become stationary until they move.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0, 0);
    }
    // The pointer goes into the touches vector and is invalid after a push_back, so use it at once
    // and do not store it.
    auto touch = [&](int id) -> Touch* {
        for (auto& t : s.touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    // Evaluated for each event, because a TouchBegin earlier in the same frame already stops the
    // mouse from being a finger.
    auto mouseFinger = [&s] { return s.mouseAsTouch && !s.touchScreen && !s.cursorLocked; };
    s.relativeDelta = Vector2(0, 0);
    for (const InputEvent& e : s.frame) {
        TouchScreenKeyboard::HandleInput(e);
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
                // Key repeat sends KeyDown again for a held key; testing held before the insert
                // keeps repeats from counting as new presses.
                if (!s.held.count(e.key)) s.down.insert(e.key);
                s.held.insert(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                // A release counts only if the key was held, so a late KeyUp after FocusLost
                // reports nothing. A tap within one frame sets both down and up.
                if (s.held.erase(e.key)) s.up.insert(e.key);
                break;
            case InputEvent::Kind::Text:
                s.text += e.text;
                break;
            case InputEvent::Kind::MouseMove:
                s.relativeDelta = s.relativeDelta + e.delta;
                s.mouse_pos = e.position;
                s.pointerKnown = true;
                if (mouseFinger() && s.mouse[0])
                    if (Touch* t = touch(0)) {
                        // Several moves in a frame add up: from x 10 to 14 and then to 20 gives a
                        // delta of 4 + 6 = 10.
                        t->deltaPosition = t->deltaPosition + (e.position - t->position);
                        t->position = e.position;
                        // A touch that began this frame stays Began even if it moves, so the game
                        // does not miss its start.
                        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                    }
                break;
            case InputEvent::Kind::MouseDown:
                if (MouseIndex(e.id) < 0) break;
                s.mouse_pos = e.position;
                s.pointerKnown = true;
                s.mouse[e.id] = true;
                s.mouseDown[e.id] = true;
                // Needs mouse_pos and the button flags for nothing; the touch(0) test alone keeps
                // finger 0 from appearing twice.
                if (mouseFinger() && e.id == 0 && !touch(0))
                    s.touches.push_back({0, e.position, {}, TouchPhase::Began});
                break;
            case InputEvent::Kind::MouseUp:
                if (MouseIndex(e.id) < 0) break;
                s.mouse_pos = e.position;
                s.pointerKnown = true;
                s.mouse[e.id] = false;
                s.mouseUp[e.id] = true;
                if (mouseFinger() && e.id == 0)
                    if (Touch* t = touch(0)) t->phase = TouchPhase::Ended;
                break;
            case InputEvent::Kind::TouchBegin:
                s.touchScreen = true;
                if (!touch(e.id)) s.touches.push_back({e.id, e.position, {}, TouchPhase::Began});
                break;
            case InputEvent::Kind::TouchMove:
                if (Touch* t = touch(e.id)) {
                    t->deltaPosition = t->deltaPosition + (e.position - t->position);
                    t->position = e.position;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case InputEvent::Kind::TouchEnd:
                if (Touch* t = touch(e.id)) {
                    t->position = e.position;
                    // The ended touch stays readable for this frame and is removed at the start of
                    // the next BeginFrame.
                    t->phase = TouchPhase::Ended;
                }
                break;
            case InputEvent::Kind::Scroll:
                s.scrollDelta = s.scrollDelta + e.delta;
                break;
            case InputEvent::Kind::FocusLost:
                // Releases that happen while another window has the keyboard may never arrive, so
                // everything held is reported as released now; otherwise keys would stay stuck.
                for (KeyCode k : s.held) s.up.insert(k);
                s.held.clear();
                for (int b = 0; b < 3; ++b) {
                    if (s.mouse[b]) s.mouseUp[b] = true;
                    s.mouse[b] = false;
                }
                for (auto& t : s.touches) t.phase = TouchPhase::Canceled;
                break;
        }
    }
    // A captured pointer does not move on the screen; its relative moves are the movement.
    if (s.cursorLocked)
        s.mouseDelta = s.relativeDelta;
    else
        s.mouseDelta = pointerWasKnown ? s.mouse_pos - pointerStart : Vector2(0, 0);
    // Runs after the events, so the axes follow this frame's keys. It uses the unscaled frame
    // time, which keeps the smoothing independent of the game's time scale.
    float dt = Time::unscaledDeltaTime();
    s.horizontal = Smooth(s.horizontal, RawHorizontal(), dt);
    s.vertical = Smooth(s.vertical, RawVertical(), dt);
}

// Returns to a state without input; the mouse-as-touch setting and the installed hook stay. The
// queue mutex is held until the end, so the cursor hook must not call Queue.
void Input::Reset() {
    State& s = S();
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
    s.frame.clear();
    s.held.clear();
    s.down.clear();
    s.up.clear();
    for (int i = 0; i < 3; ++i) s.mouse[i] = s.mouseDown[i] = s.mouseUp[i] = false;
    s.text.clear();
    s.touches.clear();
    s.touchScreen = false;
    // The first position reported after a reset then sets the pointer without counting as
    // movement.
    s.pointerKnown = false;
    s.mouse_pos = s.mouseDelta = s.scrollDelta = s.relativeDelta = Vector2(0, 0);
    s.cursorLocked = false;
    if (s.cursorHook) s.cursorHook(false);
    s.horizontal = s.vertical = 0;
    s.unknownAxes.clear();
    TouchScreenKeyboard::CloseAll();
}

}  // namespace engine
