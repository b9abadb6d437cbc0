/*
 * Draws the texture as a single quad through uvRect. The list's length is noted before the push so
 * that Turn leaves the quads of other graphics alone.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void RawImage::Populate(std::vector<detail::GUIQuad>& out, const Color& tint) {
    float angle = 0;
    Rect r = ScreenRectTurned(angle);
    const size_t first = out.size();
    PushQuad(out, r, uvRect, texture, detail::Tint(color, tint));
    Turn(out, first, r, angle);
}

// clang-format off
static ComponentType<RawImage> kRawImageType("RawImage", detail::GraphicFields<RawImage>({
    Field("texture", &RawImage::texture),
    Field("uvRect", &RawImage::uvRect),
}));
// clang-format on

}  // namespace engine
