/*
 * Finds a canvas's place among nested canvases by searching upward from its parent, on every call,
 * so moving it in the tree needs no update here.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (!c->isRootCanvas()) c = c->transform()->parent()->gameObject()->GetComponentInParent<Canvas>();
    return const_cast<Canvas*>(c);
}

int Canvas::renderOrder() const {
    // The climb ends at the nearest overriding canvas or the root: under an override at 5 inside a
    // root at 0, the result is 5.
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    return transform()->parent()->gameObject()->GetComponentInParent<Canvas>()->renderOrder();
}

// clang-format off
static ComponentType<Canvas> kCanvasType("Canvas", {
    Field("scaleFactor", &Canvas::scaleFactor),
    Field("sortingOrder", &Canvas::sortingOrder),
    Field("overrideSorting", &Canvas::overrideSorting),
});
// clang-format on

}  // namespace engine
