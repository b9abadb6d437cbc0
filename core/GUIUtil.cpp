#include "core/GUIUtil.h"

#include "core/GUIM.h"
#include "core/Log.h"
#include "engine/gui/GUI.h"

Vector2 GUIUtil::CalcSize(const std::shared_ptr<engine::Texture2D>& tex) {
    if (!tex) return {1, 1};
    const int w = tex->width(), h = tex->height();
    auto opaque = [&](int x, int y) { return tex->GetPixel(x, y).a != 0; };
    // Right edge: the rightmost opaque column over all rows (column 0 is never tested).
    int best = 0;
    for (int row = h - 1; row >= 0; --row)
        for (int c = w - 1; c > best; --c)
            if (opaque(c, row)) {
                best = c;
                break;
            }
    // Lower edge: the lowest opaque row over all columns (the top row is never tested).
    int low = h - 1;
    for (int col = 0; col < w && low >= 1; ++col)
        for (int j = 0; j < low; ++j)
            if (opaque(col, j)) {
                low = j;
                break;
            }
    return {static_cast<float>(best + 1), static_cast<float>(h - low)};
}

void GUIUtil::DrawWeaponIcon(const engine::Rect& r, const std::shared_ptr<engine::Texture2D>& tex, Vector2 tc,
                             float offset) {
    if (!tex) {
        Log::Add("DrawWeaponIcon is null");
        return;
    }
    const float tx = tc.x, ty = tc.y;
    if (!(tx > 0) || !(ty > 0)) return;
    const float margin = GUIM::YRES(offset) + GUIM::YRES(16) * 20.0f / tx;
    const float aspect = tx / ty;
    const float aw = r.width - margin, ah = r.height - margin;
    const float dw = aw / aspect > ah ? aspect * ah : aw;
    const float dh = ty / tx * dw;
    const auto texW = static_cast<float>(tex->width()), texH = static_cast<float>(tex->height());
    // The picture runs from x + (w - dw) / 2 + dw leftwards; drawn as a plain rectangle with its
    // texture coordinates mirrored instead.
    const engine::Rect uv(tx / texW, 1 - ty / texH, -tx / texW, ty / texH);
    const engine::Rect screen(r.x + (r.width - dw) / 2, r.y + (r.height - ah) / 2 + (ah - dh) / 2, dw, dh);
    engine::GUI::DrawTextureWithTexCoords(screen, tex, uv);
}
