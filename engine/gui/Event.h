// The event the GUI pass is handling, as OnGUI sees it. Each frame the pass replays the frame's
// input as events (mouse buttons, drags, wheel, keys), then paints with a Repaint event; components
// that use the layout step get a Layout event before each. A control or a component that acts on an
// event calls Use(), after which the event reads as Used for everyone after it.
//
// Keys: a key press is one KeyDown with its keyCode; the text it types rides on the same event as
// `character` (swallowing the key also swallows its text). Text with no key of its own comes as
// KeyDown events with keyCode None, one per character. Setting `character` to 0 drops the text.
// Mouse positions are GUI pixels: origin at the upper left, y down, local to the current group.
#pragma once

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class EventType {
    MouseDown = 0,
    MouseUp = 1,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    Ignore = 11,  // outside the GUI pass
    Used = 12,
};

class Event {
public:
    // The event being handled; outside the GUI pass an event of type Ignore.
    static Event& current();

    EventType type = EventType::Ignore;
    Vector2 mousePosition;
    Vector2 delta;   // drags: pointer movement; ScrollWheel: wheel steps, y > 0 scrolls down
    int button = 0;  // mouse button: 0 left, 1 right, 2 middle
    int clickCount = 0;
    KeyCode keyCode = KeyCode::None;
    char32_t character = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;

    bool isKey() const { return type == EventType::KeyDown || type == EventType::KeyUp; }
    bool isMouse() const {
        return type == EventType::MouseDown || type == EventType::MouseUp || type == EventType::MouseDrag ||
               type == EventType::ScrollWheel;
    }
    // Marks the event as handled. Layout and Repaint events cannot be used up.
    void Use();

    // The GUI pass points current() at the event it replays.
    static void SetCurrent(Event* e);
};

}  // namespace engine
