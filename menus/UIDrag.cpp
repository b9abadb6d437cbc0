/*
 * Turns pointer events into edits of the touch layout. A click selects the control, each drag step
 * selects it and passes the movement to the virtual Move, and the end of the drag is reported
 * through End. UIDragSZ inherits this handling and replaces only Move.
 */
#include "menus/UIDrag.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/ui/RectTransform.h"
#include "menus/GUICanvas.h"

static engine::ComponentType<UIDrag> kUIDragType("UIDrag");
static engine::ComponentType<UIDragSZ> kUIDragSZType("UIDragSZ");

void UIDrag::OnPointerClick(engine::PointerEventData&) {
    if (GUICanvas::cs) GUICanvas::cs->Select(gameObject());
}

void UIDrag::OnDrag(engine::PointerEventData& e) {
    if (!GUICanvas::cs) return;
    GUICanvas::cs->Select(gameObject());
    Move(e.delta);
}

void UIDrag::OnEndDrag(engine::PointerEventData&) {
    if (GUICanvas::cs) GUICanvas::cs->End(gameObject());
}

void UIDrag::Move(Vector2 delta) {
    // Unscaled screen pixels: at the 720-line reference size the control follows the finger.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) rt->anchoredPosition += delta;
}

void UIDragSZ::Move(Vector2 delta) {
    Transform* parent = transform()->parent();
    auto* rt = parent ? dynamic_cast<engine::RectTransform*>(parent) : nullptr;
    if (!rt) return;
    // The movement is subtracted: a height of 200 with a delta.y of -30 becomes 230, within the
    // clamp.
    rt->sizeDelta.y = std::clamp(rt->sizeDelta.y - delta.y, 0.0f, GUICanvas::kMaxZoneHeight);
}

void UIDragSZ::OnDestroy() {
    Log::Add("ONDESTROY");
}
