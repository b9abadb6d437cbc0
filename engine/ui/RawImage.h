// A texture on a canvas, drawn through a UV rectangle.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    void Populate(std::vector<detail::GUIQuad>& out, const Color& tint) override;
};

}  // namespace engine
