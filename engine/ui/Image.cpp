/*
 * Turns an image into screen quads: one for a simple or filled image, up to nine for a sliced one.
 * The rectangle is worked out unturned, cut into pieces, and the quads added by this call are
 * turned together at the end. Sprite coordinates from 0 to 1 are mapped into the sprite's part of
 * the texture as each quad is pushed. A sliced image without a sprite is drawn as a simple one.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void Image::Populate(std::vector<detail::GUIQuad>& out, const Color& tint) {
    float angle = 0;
    Rect r = ScreenRectTurned(angle);
    const size_t first = out.size();
    // Kept because a filled image shrinks r below, while the turn must stay about the centre of
    // the full rectangle.
    const Rect whole = r;
    Color c = detail::Tint(color, tint);
    std::shared_ptr<Texture> tex = sprite;
    // UV within the sprite's part of the texture.
    const Rect part = spriteRect;
    auto push = [&](const Rect& q, const Rect& uv) {
        PushQuad(out, q,
                 Rect(part.x + uv.x * part.width, part.y + uv.y * part.height, uv.width * part.width,
                      uv.height * part.height),
                 tex, c);
    };
    if (type == ImageType::Sliced && sprite) {
        // Border texels are drawn at one canvas unit each, shrunk where the rectangle is too small.
        float s = PixelScale();
        float tw = std::max(static_cast<float>(sprite->width()) * part.width, 1.0f),
              th = std::max(static_cast<float>(sprite->height()) * part.height, 1.0f);
        float l = border.x * s, b = border.y * s, rr = border.z * s, t = border.w * s;
        // Opposite borders shrink by one factor so that they meet instead of crossing: 50 and 150
        // in a width of 100 give 0.5, so 25 and 75.
        float fx = l + rr > r.width && l + rr > 0 ? r.width / (l + rr) : 1.0f;
        float fy = b + t > r.height && b + t > 0 ? r.height / (b + t) : 1.0f;
        l *= fx, rr *= fx, b *= fy, t *= fy;
        // Columns and rows in GUI pixels (y down: top row first) and in UV (y up).
        float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
        float ys[4] = {r.y, r.y + t, r.yMax() - b, r.yMax()};
        float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
        // V runs from 1 down to 0 to match the rows, which start at the top.
        float vs[4] = {1, 1 - border.w / th, border.y / th, 0};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1 && !fillCenter) continue;
                Rect q(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
                Rect uv(us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]);
                push(q, uv);
            }
        Turn(out, first, whole, angle);
        return;
    }
    if (type == ImageType::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        Rect uv(0, 0, 1, 1);
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * f;
            // Position and UV move together, so the picture is uncovered, not squeezed: at 0.25 of
            // a 200 wide rectangle the quad starts 150 in, with U from 0.75 to 1.
            if (fillOrigin == 1) r.x = r.xMax() - w, uv.x = 1 - f;
            r.width = w;
            uv.width = f;
        } else {
            float h = r.height * f;
            if (fillOrigin == 1)
                uv.y = 1 - f;  // from the top
            else
                r.y = r.yMax() - h;
            r.height = h;
            uv.height = f;
        }
        push(r, uv);
        Turn(out, first, whole, angle);
        return;
    }
    push(r, Rect(0, 0, 1, 1));
    Turn(out, first, whole, angle);
}

// clang-format off
static ComponentType<Image> kImageType("Image", detail::GraphicFields<Image>({
    Field("sprite", &Image::sprite),
    Field("spriteRect", &Image::spriteRect),
    Field("imageType", &Image::type),  // "type" names the component
    Field("border", &Image::border),
    Field("fillCenter", &Image::fillCenter),
    Field("fillMethod", &Image::fillMethod),
    Field("fillOrigin", &Image::fillOrigin),
    Field("fillAmount", &Image::fillAmount),
}));
// clang-format on

}  // namespace engine
