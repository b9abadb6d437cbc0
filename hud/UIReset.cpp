#include "hud/UIReset.h"

#include "engine/ui/RectTransform.h"

static engine::ComponentType<UIReset> kUIResetType("UIReset");

void UIReset::Awake() {
    Transform* t = transform();
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
        // A rect's place comes from its anchored position: move that by the local y it gives.
        rt->SyncPlacement();
        rt->anchoredPosition.y -= rt->localPosition().y;
        rt->SyncPlacement();
    } else {
        Vector3 p = t->localPosition();
        t->SetLocalPosition(Vector3(p.x, 0, p.z));
    }
    Object::Destroy(this);
}
