#include "engine/ui/RawImage.h"

#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void RawImage::Populate(std::vector<detail::GUIQuad>& out, const Color& tint) {
    PushQuad(out, ScreenRect(), uvRect, texture, detail::Tint(color, tint));
}

// clang-format off
static ComponentType<RawImage> kRawImageType("RawImage", detail::GraphicFields<RawImage>({
    Field("texture", &RawImage::texture),
    Field("uvRect", &RawImage::uvRect),
}));
// clang-format on

}  // namespace engine
