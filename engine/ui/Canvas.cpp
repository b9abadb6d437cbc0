#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Screen.h"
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
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    return transform()->parent()->gameObject()->GetComponentInParent<Canvas>()->renderOrder();
}

void CanvasScaler::Handle() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas()) return;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        canvas->scaleFactor = scaleFactor;
        return;
    }
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return;
    // Between matching the width and matching the height, on a log scale.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    canvas->scaleFactor = std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

}  // namespace engine
