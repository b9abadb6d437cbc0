// Labels, textures, buttons, control names and focus, sliders. Text fields and scroll views have
// files of their own.
#include "engine/gui/GUI.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUIState.h"
#include "engine/time/Time.h"

namespace engine {

using detail::State;

namespace {

// Slider along one axis: `along` picks x (horizontal) or y.
float Slider(const Rect& r, float value, float start, float end, const GUIStyle& slider,
             const GUIStyle& thumb, bool horizontal) {
    // The caller owns the value, while hotControl and dragOffset in the shared state carry a drag
    // from one event to the next. The id is taken whatever the event is, so the press that makes
    // this slider hot can be matched again by the events that follow.
    auto& s = State();
    uint64_t id = detail::NextControlId();
    Event& e = detail::CurrentEvent();
    // NaN would pass through the clamp below unchanged, so it has to go first. An infinite value
    // also becomes start, not the nearer end.
    if (!std::isfinite(value)) value = start;
    // The ends may come in either order, but std::clamp needs its low bound first: start 10 and
    // end 0 give lo 0 and hi 10.
    float lo = std::min(start, end), hi = std::max(start, end);
    value = std::clamp(value, lo, hi);

    float length = horizontal ? r.width : r.height;
    float thumbLength = horizontal ? (thumb.fixedWidth > 0 ? thumb.fixedWidth : r.height)
                                   : (thumb.fixedHeight > 0 ? thumb.fixedHeight : r.width);
    thumbLength = std::min(thumbLength, length);
    float thumbAcross = horizontal ? (thumb.fixedHeight > 0 ? thumb.fixedHeight : r.height)
                                   : (thumb.fixedWidth > 0 ? thumb.fixedWidth : r.width);
    // The distance the thumb's leading edge can move. It is 0 when the thumb fills the track, and
    // valueAt must not divide by it then.
    float travel = std::max(length - thumbLength, 0.0f);
    // Value to thumb rectangle. With start 10, end 0, a length of 100 and a thumb of 20, travel is
    // 80, and a value of 7.5 gives t = 0.25 and a thumb 20 pixels along. Equal ends put the thumb
    // at the start instead of dividing by zero.
    auto thumbRect = [&](float v) {
        float t = end != start ? (v - start) / (end - start) : 0.0f;
        float at = std::clamp(t, 0.0f, 1.0f) * travel;
        if (horizontal)
            return Rect(r.x + at, r.y + (r.height - thumbAcross) * 0.5f, thumbLength, thumbAcross);
        return Rect(r.x + (r.width - thumbAcross) * 0.5f, r.y + at, thumbAcross, thumbLength);
    };
    // The inverse of thumbRect. In the same example, a pointer 30 pixels along with a dragOffset
    // of 10 gives t = (30 - 10) / 80 = 0.25 and so 7.5 again. It reads dragOffset when called, so
    // a press has to set that first.
    auto valueAt = [&](float pointer) {
        float origin = horizontal ? r.x : r.y;
        float t = travel > 0 ? (pointer - origin - s.dragOffset) / travel : 0.0f;
        return start + std::clamp(t, 0.0f, 1.0f) * (end - start);
    };
    auto along = [&](Vector2 p) { return horizontal ? p.x : p.y; };

    // Everything but a press is left to ThumbEvents. It gets the pointer's value as a callable, so
    // that value is worked out only if asked for.
    if (e.type != EventType::MouseDown)
        return detail::ThumbEvents(e, id, value, r, thumbRect(value), slider, thumb,
                                   [&] { return valueAt(along(e.mousePosition)); });
    if (detail::PressedOn(e, r)) {
        Rect tr = thumbRect(value);
        // Grabbing the thumb keeps the grip; a press beside it brings the thumb's middle there.
        s.dragOffset =
            tr.Contains(e.mousePosition) ? along(e.mousePosition) - along(tr.position()) : thumbLength * 0.5f;
        s.hotControl = id;
        // The value follows at once: a press inside the thumb leaves it where it was, apart from
        // rounding, and a press beside it jumps.
        value = valueAt(along(e.mousePosition));
        e.Use();
    }
    return value;
}

}  // namespace

GUISkin& GUI::skin() {
    auto& s = State();
    // Made on first use, so code that runs before the first GUI pass also gets a skin. The
    // reference is to the shared one, so edits through it reach every control that is given no
    // style.
    if (!s.skin) s.skin = GUISkin::CreateDefault();
    return *s.skin;
}

void GUI::Label(const Rect& position, const GUIContent& content) {
    Label(position, content, skin().label);
}

void GUI::Label(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    if (detail::Painting()) style.Draw(position, content, false, false, false);
}

void GUI::DrawTexture(const Rect& position, const std::shared_ptr<Texture>& image) {
    DrawTextureWithTexCoords(position, image, Rect(0, 0, 1, 1));
}

void GUI::DrawTextureWithTexCoords(const Rect& position, const std::shared_ptr<Texture>& image,
                                   const Rect& texCoords) {
    // A missing image is accepted and draws nothing.
    if (!image || !detail::Painting()) return;
    detail::AddQuad(position, texCoords, image, color);
}

bool GUI::Button(const Rect& position, const GUIContent& content) {
    return Button(position, content, skin().button);
}

bool GUI::Button(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    // A click spans several events: the press makes this control hot, and only the release that
    // finds it still hot can return true.
    auto& s = State();
    uint64_t id = detail::NextControlId();
    Event& e = detail::CurrentEvent();
    switch (e.type) {
        case EventType::MouseDown:
            if (detail::PressedOn(e, position)) {
                s.hotControl = id;
                e.Use();
            }
            break;
        case EventType::MouseDrag:
            detail::DragHot(e, id);
            break;
        case EventType::MouseUp:
            // Letting go outside the rectangle ends the press but returns false, so a click can be
            // called off by dragging away.
            if (detail::ReleaseHot(e, id)) return detail::MouseOver(position);
            break;
        case EventType::Repaint: {
            bool over = detail::MouseOver(position);
            bool hot = s.hotControl == id;
            // While another control is held, this one does not light up under the pointer. It
            // looks pressed only while it is held and the pointer is over it, so dragging off
            // shows that a release would do nothing.
            style.Draw(position, content, over && (s.hotControl == 0 || hot), over && hot, false);
            break;
        }
        default:
            break;
    }
    return false;
}

void GUI::SetNextControlName(std::string_view name) {
    State().pendingName = std::string(name);
}

void GUI::FocusControl(std::string_view name) {
    auto& s = State();
    // A new request replaces one still waiting, even when the new name is found at once or is
    // empty.
    s.pendingFocus.clear();
    if (name.empty()) {
        s.keyboardControl = 0;
        return;
    }
    std::string key(name);
    // The names of this event come first. The last event's names cover a control that comes later
    // in OnGUI and has not been named again yet.
    if (auto it = s.names.find(key); it != s.names.end()) {
        s.keyboardControl = it->second;
    } else if (auto old = s.previousNames.find(key); old != s.previousNames.end()) {
        s.keyboardControl = old->second;
    } else {
        s.pendingFocus = std::move(key);
        // The frame number lets GUIPass::Run drop a request that no control ever answers.
        s.pendingFocusFrame = Time::frameCount();
    }
}

std::string GUI::GetNameOfFocusedControl() {
    auto& s = State();
    if (s.keyboardControl == 0) return {};
    // The map goes from name to id, so this searches by value, this event's names before the last
    // one's. A focused control without a name gives an empty string.
    for (auto* names : {&s.names, &s.previousNames})
        for (auto& [name, id] : *names)
            if (id == s.keyboardControl) return name;
    return {};
}

float GUI::HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue) {
    return HorizontalSlider(position, value, leftValue, rightValue, skin().horizontalSlider,
                            skin().horizontalSliderThumb);
}

float GUI::HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue,
                            const GUIStyle& slider, const GUIStyle& thumb) {
    return Slider(position, value, leftValue, rightValue, slider, thumb, true);
}

float GUI::VerticalSlider(const Rect& position, float value, float topValue, float bottomValue) {
    return VerticalSlider(position, value, topValue, bottomValue, skin().verticalSlider,
                          skin().verticalSliderThumb);
}

float GUI::VerticalSlider(const Rect& position, float value, float topValue, float bottomValue,
                          const GUIStyle& slider, const GUIStyle& thumb) {
    return Slider(position, value, topValue, bottomValue, slider, thumb, false);
}

}  // namespace engine
