/*
 * Stacks controls from top to bottom by handing out one rectangle after another and passing each
 * to the matching GUI control. The shared state holds a stack of layout frames, each with a width
 * and a cursor that moves down by the height of every rectangle given out. An area pushes a clip
 * together with its frame, so BeginArea and EndArea must be paired and nested.
 */
#include "engine/gui/GUILayout.h"

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/gui/GUIState.h"
#include "engine/io/Debug.h"
#include "engine/render/Screen.h"

namespace engine {

using detail::State;

void GUILayout::BeginArea(const Rect& screenRect) {
    auto& s = State();
    detail::PushClip(screenRect, Vector2(0, 0));
    s.layouts.push_back({screenRect.width, 0, true});
}

void GUILayout::EndArea() {
    auto& s = State();
    // Checked before anything is popped, so a stray EndArea leaves both the frame and the clip
    // stack as they were.
    if (s.layouts.empty() || !s.layouts.back().area) {
        Debug::LogError("GUI: EndArea without a BeginArea");
        return;
    }
    s.layouts.pop_back();
    detail::PopClip();
}

Rect GUILayout::GetRect(float width, float height, std::initializer_list<GUILayoutOption> options) {
    auto& s = State();
    // Outside any area a frame as wide as the screen is made on demand. It is not marked as an
    // area and has no clip of its own, so EndArea refuses to pop it.
    if (s.layouts.empty()) s.layouts.push_back({static_cast<float>(Screen::width()), 0, false});
    detail::LayoutFrame& frame = s.layouts.back();
    // Options override the arguments, and the last of a kind wins.
    for (const auto& o : options) {
        if (o.kind == GUILayoutOption::Kind::Width) width = o.value;
        if (o.kind == GUILayoutOption::Kind::Height) height = o.value;
    }
    // In an area 200 wide, GetRect(0, 20) gives (0, 0, 200, 20) and then GetRect(50, 30) gives (0,
    // 20, 50, 30), leaving the cursor at 50. Only the width falls back to the area; a height of 0
    // or less takes no room.
    if (width <= 0) width = frame.width;
    Rect r(0, frame.cursorY, std::max(width, 0.0f), std::max(height, 0.0f));
    frame.cursorY += r.height;
    return r;
}

float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue,
                                  std::initializer_list<GUILayoutOption> options) {
    return HorizontalSlider(value, leftValue, rightValue, GUI::skin().horizontalSlider,
                            GUI::skin().horizontalSliderThumb, options);
}

float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue, const GUIStyle& slider,
                                  const GUIStyle& thumb, std::initializer_list<GUILayoutOption> options) {
    // The taller of track and thumb, so that neither sticks out of the row.
    float height = std::max(slider.fixedHeight, thumb.fixedHeight);
    Rect r = GetRect(slider.fixedWidth, height > 0 ? height : 12, options);
    return GUI::HorizontalSlider(r, value, leftValue, rightValue, slider, thumb);
}

float GUILayout::VerticalSlider(float value, float topValue, float bottomValue,
                                std::initializer_list<GUILayoutOption> options) {
    return VerticalSlider(value, topValue, bottomValue, GUI::skin().verticalSlider,
                          GUI::skin().verticalSliderThumb, options);
}

float GUILayout::VerticalSlider(float value, float topValue, float bottomValue, const GUIStyle& slider,
                                const GUIStyle& thumb, std::initializer_list<GUILayoutOption> options) {
    float width = std::max(slider.fixedWidth, thumb.fixedWidth);
    // The fallback width matters here: 0 would make GetRect stretch the slider across the whole
    // area.
    Rect r = GetRect(width > 0 ? width : 12,
                     slider.fixedHeight > 0 ? slider.fixedHeight : kDefaultVerticalSliderHeight, options);
    return GUI::VerticalSlider(r, value, topValue, bottomValue, slider, thumb);
}

}  // namespace engine
