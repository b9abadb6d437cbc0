/*
 * Turns queued input events into state the game can poll. Queue appends events under a lock;
 * BeginFrame takes the whole batch, clears last frame's one-frame state and replays the events in
 * order; the getters then read the outcome. Only the queue is guarded by the mutex, so BeginFrame
 * and the getters belong on the same thread.
 */
#include "engine/Input.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace engine {

namespace {

struct State {
    std::mutex queueMutex;
    std::vector<InputEvent> queue;
    std::vector<InputEvent> frame;
    // held lasts from press to release, while down and up describe a single frame and are emptied
    // by BeginFrame.
    std::set<KeyCode> held, down, up;
    bool mouse[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    Vector2 mouse_pos;
    Vector2 lastMousePos;
    std::string text;
    std::vector<Touch> touches;
    bool mouseAsTouch = true;
};

State& S() {
    // A function-local static is built on first use, so it is ready even for calls made during
    // static initialisation.
    static State s;
    return s;
}

// Callers test for -1 before indexing the three-element button arrays.
int MouseIndex(int id) { return id >= 0 && id < 3 ? id : -1; }

}  // namespace

bool Input::GetKey(KeyCode key) { return S().held.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return S().down.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return S().up.count(key) > 0; }
bool Input::anyKeyDown() { return !S().down.empty() || S().mouseDown[0] || S().mouseDown[1] || S().mouseDown[2]; }
bool Input::GetMouseButton(int b) { return MouseIndex(b) >= 0 && S().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return MouseIndex(b) >= 0 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return MouseIndex(b) >= 0 && S().mouseUp[b]; }
Vector2 Input::mousePosition() { return S().mouse_pos; }
const std::string& Input::inputString() { return S().text; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// The index is a place in the current list, not a finger id, and places shift when ended touches
// are removed. An index out of range gives a default Touch.
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}
void Input::SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }
// The reference shows the current batch only until the next BeginFrame replaces it; copy events
// that must last longer.
const std::vector<InputEvent>& Input::FrameEvents() { return S().frame; }

void Input::Queue(InputEvent e) {
    std::lock_guard lock(S().queueMutex);
    S().queue.push_back(std::move(e));
}

void Input::BeginFrame() {
    State& s = S();
    {
        std::lock_guard lock(s.queueMutex);
        // Taking the batch in one move keeps the lock short. The clear is needed because a
        // moved-from vector has no specified contents. Events queued from here on wait for the
        // next frame.
        s.frame = std::move(s.queue);
        s.queue.clear();
    }
    s.down.clear();
    s.up.clear();
    std::fill(std::begin(s.mouseDown), std::end(s.mouseDown), false);
    std::fill(std::begin(s.mouseUp), std::end(s.mouseUp), false);
    s.text.clear();
    // Touches that ended last frame go; the rest become stationary until they move.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    // Deltas restart at zero so that they add up only this frame's moves.
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0, 0);
    }
    // The pointer leads into the vector and a push_back may invalidate it, so each event looks its
    // touch up again.
    auto touch = [&](int id) -> Touch* {
        for (auto& t : s.touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    for (const InputEvent& e : s.frame) {
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
                // A repeated KeyDown for a held key is not a new press. A press and release within
                // one batch leaves the key in both down and up but not in held.
                if (!s.held.count(e.key)) s.down.insert(e.key);
                s.held.insert(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                // A release counts only if the key was held, so one arriving after Reset is
                // ignored.
                if (s.held.erase(e.key)) s.up.insert(e.key);
                break;
            case InputEvent::Kind::Text: s.text += e.text; break;
            case InputEvent::Kind::MouseMove:
                s.mouse_pos = e.position;
                // While button 0 is held, the mouse acts as finger 0.
                if (s.mouseAsTouch && s.mouse[0])
                    if (Touch* t = touch(0)) {
                        // Moves accumulate: two events of 3 and 4 units along x in one frame give
                        // a delta of 7.
                        t->deltaPosition = t->deltaPosition + (e.position - t->position);
                        t->position = e.position;
                        // A touch that began this frame stays Began, so readers do not miss its
                        // start.
                        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                    }
                break;
            case InputEvent::Kind::MouseDown:
                if (MouseIndex(e.id) < 0) break;
                s.mouse_pos = e.position;
                s.mouse[e.id] = true;
                s.mouseDown[e.id] = true;
                // The mouse shares id 0 with a real finger 0, and the lookup prevents a second
                // entry under that id.
                if (s.mouseAsTouch && e.id == 0 && !touch(0)) s.touches.push_back({0, e.position, {}, TouchPhase::Began});
                break;
            case InputEvent::Kind::MouseUp:
                if (MouseIndex(e.id) < 0) break;
                s.mouse_pos = e.position;
                s.mouse[e.id] = false;
                s.mouseUp[e.id] = true;
                // The ended touch stays in the list for the rest of the frame so it can be seen;
                // the next BeginFrame removes it.
                if (s.mouseAsTouch && e.id == 0)
                    if (Touch* t = touch(0)) t->phase = TouchPhase::Ended;
                break;
            case InputEvent::Kind::TouchBegin:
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
                    t->phase = TouchPhase::Ended;
                }
                break;
        }
    }
}

// Forgets pending events and everything pressed without reporting any releases. The pointer
// position and the mouse-as-touch setting are kept.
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
}

}  // namespace engine
