/*
 * Scrolls content by writing its anchoredPosition. Pointer drags place it directly; between drags
 * LateUpdate() lets the remaining velocity run on or pulls the content back to an edge. Edges are
 * compared as world rectangles, which sync the placement first, so a position written a moment ago
 * already counts. Moves made here end in Moved(), which refreshes the scrollbars and raises
 * onValueChanged, while the bars' own events come back through the normalised setters.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// Pixels per canvas unit, floored so that dividing by it stays finite; 1 without a canvas.
float ScrollRect::Scale() const {
    Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    return c ? std::max(c->rootCanvas()->scaleFactor, 1e-4f) : 1.0f;
}

Vector2 ScrollRect::Overshoot(Vector2 extra) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {};
    float s = Scale();
    Rect cr = c->WorldRect(), vr = v->WorldRect();
    cr.x += extra.x * s;
    cr.y += extra.y * s;
    Vector2 off;
    // Content narrower than the view lines up with its left edge; wider content is corrected when
    // a gap opens on either side. The vertical case is alike, but short content lines up with the
    // top.
    if (horizontal) {
        if (cr.width <= vr.width || cr.x > vr.x)
            off.x = vr.x - cr.x;
        else if (cr.xMax() < vr.xMax())
            off.x = vr.xMax() - cr.xMax();
    }
    if (vertical) {
        if (cr.height <= vr.height || cr.yMax() < vr.yMax())
            off.y = vr.yMax() - cr.yMax();
        else if (cr.y > vr.y)
            off.y = vr.y - cr.y;
    }
    return off * (1 / s);
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect cr = c->WorldRect(), vr = v->WorldRect();
    Vector2 p;
    // If the content is 500 wide, the view 200, and the content starts 60 to the left of the view,
    // this gives 60 / 300 = 0.2. Past an edge the result leaves 0..1. Content that fits reports
    // left and top, the sides Overshoot() aligns it to.
    p.x = cr.width > vr.width ? (vr.x - cr.x) / (cr.width - vr.width) : 0.0f;
    p.y = cr.height > vr.height ? (vr.y - cr.y) / (cr.height - vr.height) : 1.0f;
    return p;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    float s = Scale();
    Rect cr = c->WorldRect(), vr = v->WorldRect();
    if (cr.width > vr.width) {
        float want = vr.x - std::clamp(p.x, 0.0f, 1.0f) * (cr.width - vr.width);
        c->anchoredPosition.x += (want - cr.x) / s;
    }
    if (cr.height > vr.height) {
        float want = vr.y - std::clamp(p.y, 0.0f, 1.0f) * (cr.height - vr.height);
        c->anchoredPosition.y += (want - cr.y) / s;
    }
    Moved();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    // The other axis is written back with its current value, so if it was past an edge the clamp
    // pulls it in.
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::Moved() {
    Vector2 p = normalizedPosition();
    // Keeps the listeners from Start() from scrolling again while the bars are being set. It is
    // lowered before onValueChanged, so a handler there may still move a bar.
    m_updatingBars = true;
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (c && v) {
        Rect cr = c->WorldRect(), vr = v->WorldRect();
        if (Scrollbar* h = horizontalScrollbar.get()) {
            h->SetSize(cr.width > 0 ? vr.width / cr.width : 1);
            h->SetValueWithoutNotify(p.x);
        }
        if (Scrollbar* b = verticalScrollbar.get()) {
            b->SetSize(cr.height > 0 ? vr.height / cr.height : 1);
            b->SetValueWithoutNotify(p.y);
        }
    }
    m_updatingBars = false;
    onValueChanged.Invoke(p);
}

void ScrollRect::Start() {
    // Wires the bars assigned by this time; one assigned later is refreshed by Moved() but does
    // not scroll the content.
    if (Scrollbar* h = horizontalScrollbar.get())
        h->onValueChanged.AddListener([this](float x) {
            if (!m_updatingBars) SetHorizontalNormalizedPosition(x);
        });
    if (Scrollbar* b = verticalScrollbar.get())
        b->onValueChanged.AddListener([this](float y) {
            if (!m_updatingBars) SetVerticalNormalizedPosition(y);
        });
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    m_dragging = true;
    velocity = Vector2(0, 0);
    m_pointerStart = e.pressPosition;  // the content stays under the pointer from the press on
    m_contentStart = c->anchoredPosition;
    m_lastPosition = c->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!m_dragging || !c) return;
    Vector2 moved = (e.position - m_pointerStart) * (1 / Scale());
    if (!horizontal) moved.x = 0;
    if (!vertical) moved.y = 0;
    // Measured from the start of the drag rather than from the last event, so the corrections
    // below do not add up over events.
    Vector2 target = m_contentStart + moved;
    c->anchoredPosition = target;
    Vector2 over = Overshoot();
    if (movementType == MovementType::Clamped) {
        c->anchoredPosition = c->anchoredPosition + over;
    } else if (movementType == MovementType::Elastic) {
        // Past the edge the content follows the pointer less and less (a rubber band).
        RectTransform* v = View();
        Rect vr = v ? v->rect() : Rect(0, 0, 1, 1);
        auto rubber = [](float o, float viewSize) {
            if (viewSize <= 0 || o == 0) return 0.0f;
            // Stays below viewSize however far the pointer goes: 100 units past the edge of a 200
            // view shows as about 43.
            return (1 - 1 / (std::abs(o) * 0.55f / viewSize + 1)) * viewSize * (o < 0 ? -1.0f : 1.0f);
        };
        // Takes back the whole overshoot, then gives the damped part again.
        c->anchoredPosition.x += over.x - rubber(over.x, vr.width);
        c->anchoredPosition.y += over.y - rubber(over.y, vr.height);
    }
    Moved();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    m_dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    if (m_dragging) {
        // Speed from the last frames' movement.
        Vector2 v = (c->anchoredPosition - m_lastPosition) * (1 / dt);
        // Averages with the previous speed, so one jerky frame counts half and holding still
        // before release lets the fling fade.
        velocity = velocity + (v - velocity) * 0.5f;
        m_lastPosition = c->anchoredPosition;
        return;
    }
    Vector2 before = c->anchoredPosition;
    Vector2 over = Overshoot();
    for (int axis = 0; axis < 2; ++axis) {
        float& pos = axis == 0 ? c->anchoredPosition.x : c->anchoredPosition.y;
        float& vel = axis == 0 ? velocity.x : velocity.y;
        float o = axis == 0 ? over.x : over.y;
        if (movementType == MovementType::Elastic && o != 0) {
            // Critically damped spring back to the edge.
            float k = std::max(elasticity, 1e-3f);
            // A share dt / k of the remaining gap: 60 units at dt 0.02 and elasticity 0.1 move 12.
            // The cap at 1 stops a long frame from passing the edge, and the last tiny step snaps
            // so the motion ends.
            float step = o * std::min(1.0f, dt / k);
            pos += std::abs(step) < 0.01f ? o : step;
            vel = 0;
        } else if (inertia) {
            // Raising to dt makes the loss independent of the frame rate: at 0.135, two
            // half-second frames leave the same 13.5% as one full second.
            vel *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            if (std::abs(vel) < 1) vel = 0;
            pos += vel * dt;
        } else {
            vel = 0;
        }
    }
    if (movementType == MovementType::Clamped) {
        c->anchoredPosition = c->anchoredPosition + Overshoot();
        if (Overshoot() != Vector2(0, 0)) velocity = Vector2(0, 0);
    }
    m_lastPosition = c->anchoredPosition;
    if (c->anchoredPosition != before) Moved();
}

// clang-format off
static ComponentType<ScrollRect> kScrollRectType("ScrollRect", {
    Field("content", &ScrollRect::content),
    Field("viewport", &ScrollRect::viewport),
    Field("horizontal", &ScrollRect::horizontal),
    Field("vertical", &ScrollRect::vertical),
    Field("movementType", &ScrollRect::movementType),
    Field("elasticity", &ScrollRect::elasticity),
    Field("inertia", &ScrollRect::inertia),
    Field("decelerationRate", &ScrollRect::decelerationRate),
    Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar),
    Field("verticalScrollbar", &ScrollRect::verticalScrollbar),
});
// clang-format on

}  // namespace engine
