/*
 * Sets the scale factor of the root canvas on the same object, either to a fixed value or from the
 * screen size against the reference resolution. CanvasSystem::UpdateCanvases calls it before
 * placing rects, so layout works with the new scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::Handle() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas()) return;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        canvas->scaleFactor = scaleFactor;
        return;
    }
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // A zero size would make the logarithms below infinite or undefined, so the canvas keeps the
    // factor it had.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return;
    // Between matching the width and matching the height, on a log scale.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    // With a 1280x720 reference, a 2560x720 screen gives lw 1 and lh 0: a match of 0 yields 2, 0.5
    // about 1.41, and 1 yields 1.
    canvas->scaleFactor = std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

// clang-format off
static ComponentType<CanvasScaler> kCanvasScalerType("CanvasScaler", {
    Field("uiScaleMode", &CanvasScaler::uiScaleMode),
    Field("scaleFactor", &CanvasScaler::scaleFactor),
    Field("referenceResolution", &CanvasScaler::referenceResolution),
    Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight),
});
// clang-format on

}  // namespace engine
