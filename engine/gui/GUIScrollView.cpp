// Scroll views: bars where the content does not fit (thumb dragging, paging by a press on the
// track), the clipped content group, and the wheel.
#include <algorithm>
#include <cmath>

#include "engine/gui/GUI.h"
#include "engine/gui/GUIState.h"
#include "engine/io/Debug.h"

namespace engine {

using detail::State;

namespace {

// Thickness a bar gets when its style leaves fixedWidth (vertical) or fixedHeight (horizontal) at
// zero or below.
constexpr float kDefaultBar = 15;
// Lower limit for the thumb, so very long content still leaves something to grab; a bar shorter
// than this gets a thumb as long as itself.
constexpr float kMinThumb = 8;

// A bar over `bar` showing `visible` of `total`; `value` runs from 0 to total - visible.
float Scrollbar(const Rect& bar, float value, float visible, float total, const GUIStyle& track,
                const GUIStyle& thumbStyle, bool vertical) {
    auto& s = State();
    // Taken on every event, whatever its type, so the press that stores this id in hotControl and
    // the later drags see the same number as long as the same controls run before it.
    uint64_t id = detail::NextControlId();
    Event& e = detail::CurrentEvent();
    float maxValue = std::max(total - visible, 0.0f);
    // NaN would pass through std::clamp unchanged, so anything not finite becomes 0 first.
    value = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, maxValue);
    float length = vertical ? bar.height : bar.width;
    // A bar 100 long showing 50 of 200 gets a thumb of 25. That leaves a travel of 75 for values 0
    // to 150, so value 75 puts the thumb at 37.5.
    float thumbLength = total > 0 ? length * std::min(visible / total, 1.0f) : length;
    // The lower bound shrinks with the bar, because std::clamp needs its bounds in order.
    thumbLength = std::clamp(thumbLength, std::min(kMinThumb, length), std::max(length, 0.0f));
    float travel = std::max(length - thumbLength, 0.0f);
    float across = vertical ? (thumbStyle.fixedWidth > 0 ? thumbStyle.fixedWidth : bar.width)
                            : (thumbStyle.fixedHeight > 0 ? thumbStyle.fixedHeight : bar.height);
    auto thumbRect = [&](float v) {
        float at = maxValue > 0 ? v / maxValue * travel : 0.0f;
        return vertical ? Rect(bar.x, bar.y + at, across, thumbLength)
                        : Rect(bar.x + at, bar.y, thumbLength, across);
    };
    auto along = [&](Vector2 p) { return vertical ? p.y - bar.y : p.x - bar.x; };
    auto valueAt = [&](float pointer) {
        // The inverse of thumbRect: with the numbers above, a pointer at 57.5 that grabbed the
        // thumb 20 from its start gives 37.5 / 75 * 150 = 75. With no travel there is nothing to
        // divide by, and the value is 0.
        return travel > 0 ? std::clamp((pointer - s.dragOffset) / travel, 0.0f, 1.0f) * maxValue : 0.0f;
    };

    // Only the press is handled here. The thumb passed on is placed by the value before this
    // event, and valueAt runs only if this bar holds the pointer.
    if (e.type != EventType::MouseDown)
        return detail::ThumbEvents(e, id, value, bar, thumbRect(value), track, thumbStyle,
                                   [&] { return valueAt(along(e.mousePosition)); });
    if (detail::PressedOn(e, bar)) {
        Rect tr = thumbRect(value);
        float p = along(e.mousePosition);
        float start = vertical ? tr.y - bar.y : tr.x - bar.x;
        if (tr.Contains(e.mousePosition)) {
            // Keeps the grabbed point of the thumb under the pointer; without it the thumb's start
            // would jump there on the first drag.
            s.dragOffset = p - start;
            s.hotControl = id;
        } else {
            // A press beside the thumb pages towards it.
            value = std::clamp(value + (p < start ? -visible : visible), 0.0f, maxValue);
        }
        // Used in both cases, but a paging press leaves hotControl alone, so dragging on from it
        // does not move the thumb.
        e.Use();
    }
    return value;
}

}  // namespace

Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                             bool alwaysShowHorizontal, bool alwaysShowVertical) {
    return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                           skin().horizontalScrollbar, skin().verticalScrollbar);
}

Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scroll, const Rect& viewRect,
                             bool alwaysShowHorizontal, bool alwaysShowVertical,
                             const GUIStyle& horizontalScrollbar, const GUIStyle& verticalScrollbar) {
    auto& s = State();
    GUISkin& sk = skin();
    // The key under which EndScrollView stores a wheel move, so it is taken before the bars take
    // ids of their own.
    uint64_t id = detail::NextControlId();
    // A stored wheel move wins over the caller's argument once. It is erased so that the caller's
    // value counts again afterwards.
    if (auto moved = s.scrolls.find(id); moved != s.scrolls.end()) {
        scroll = moved->second;
        s.scrolls.erase(moved);
    }
    float barWidth = verticalScrollbar.fixedWidth > 0 ? verticalScrollbar.fixedWidth : kDefaultBar;
    float barHeight = horizontalScrollbar.fixedHeight > 0 ? horizontalScrollbar.fixedHeight : kDefaultBar;
    bool vertical = alwaysShowVertical || viewRect.height > position.height;
    bool horizontal = alwaysShowHorizontal || viewRect.width > position.width;
    // One bar takes room from the other direction, which may then need its bar too.
    if (vertical && !horizontal) horizontal = viewRect.width > position.width - barWidth;
    // With 15 wide bars, a 100 by 100 view of content 100 wide and 200 high needs the vertical
    // bar; only 85 of width remain, so the horizontal bar appears too.
    if (horizontal && !vertical) vertical = viewRect.height > position.height - barHeight;
    Rect clip = position;
    if (vertical) clip.width = std::max(clip.width - barWidth, 0.0f);
    if (horizontal) clip.height = std::max(clip.height - barHeight, 0.0f);

    if (detail::Painting()) sk.scrollView.Draw(position, GUIContent::none(), false, false, false);
    if (horizontal)
        scroll.x =
            Scrollbar(Rect(position.x, position.yMax() - barHeight, clip.width, barHeight), scroll.x,
                      clip.width, viewRect.width, horizontalScrollbar, sk.horizontalScrollbarThumb, false);
    if (vertical)
        scroll.y =
            Scrollbar(Rect(position.xMax() - barWidth, position.y, barWidth, clip.height), scroll.y,
                      clip.height, viewRect.height, verticalScrollbar, sk.verticalScrollbarThumb, true);
    auto limit = [](float v, float visible, float total) {
        return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, std::max(total - visible, 0.0f));
    };
    // Applied even without a bar, since only Scrollbar limits the value otherwise; content that
    // fits ends up at 0.
    scroll.x = limit(scroll.x, clip.width, viewRect.width);
    scroll.y = limit(scroll.y, clip.height, viewRect.height);

    // Moves the content so that viewRect's corner plus the scroll lands on the clip's corner:
    // viewRect.x 10 and scroll 30 give -40. Only this offset is rounded; the returned scroll keeps
    // its fraction.
    detail::PushClip(clip, Vector2(std::round(-scroll.x - viewRect.x), std::round(-scroll.y - viewRect.y)));
    s.scrollViews.push_back({id, position, clip, viewRect, scroll});
    return scroll;
}

void GUI::EndScrollView(bool handleScrollWheel) {
    auto& s = State();
    if (s.scrollViews.empty()) {
        Debug::LogError("GUI: EndScrollView without a BeginScrollView");
        return;
    }
    detail::ScrollFrame view = s.scrollViews.back();
    s.scrollViews.pop_back();
    // Must come before the MouseOver test, because view.position is in the parent's coordinates.
    detail::PopClip();
    Event& e = detail::CurrentEvent();
    if (!handleScrollWheel || e.type != EventType::ScrollWheel || !detail::MouseOver(view.position)) return;
    Vector2 to = view.scroll + e.delta * kWheelStepPixels;
    to.x = std::clamp(to.x, 0.0f, std::max(view.viewRect.width - view.clip.width, 0.0f));
    to.y = std::clamp(to.y, 0.0f, std::max(view.viewRect.height - view.clip.height, 0.0f));
    // At its end the view leaves the wheel to whatever lies behind it.
    if (to == view.scroll) return;
    // The caller already has this event's position, so the new one waits here for the next
    // BeginScrollView with this id.
    s.scrolls[view.id] = to;
    // A nested view ends before the one around it, so the inner one gets the first chance at the
    // wheel.
    e.Use();
}

}  // namespace engine
