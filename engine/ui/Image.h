// A sprite on a canvas, drawn simple, nine-slice sliced or filled.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

// A sprite is a texture here; its nine-slice border is on the image (texels: x left, y bottom,
// z right, w top).
class Image : public Graphic {
public:
    std::shared_ptr<Texture2D> sprite;
    // The part of the texture the sprite shows, normalised with the origin at the lower left; the
    // border and the fill are measured within it.
    Rect spriteRect{0, 0, 1, 1};
    ImageType type = ImageType::Simple;
    Vector4 border{0, 0, 0, 0};
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0: left or bottom; 1: right or top
    float fillAmount = 1.0f;

    void Populate(std::vector<detail::GUIQuad>& out, const Color& tint) override;
};

}  // namespace engine
