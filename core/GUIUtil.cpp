#include "core/GUIUtil.h"

#include "engine/Texture2D.h"

Vector2 GUIUtil::CalcSize(const std::shared_ptr<engine::Texture2D>& tex) {
    if (!tex) return Vector2(1, 1);
    const int w = tex->width(), h = tex->height();
    const auto& px = tex->GetPixels32();
    auto opaque = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x].a != 0; };
    // Right edge: rows from the top down; column 0 is never tested.
    int best = 0;
    for (int y = h - 1; y >= 0; --y)
        for (int c = w - 1; c > best; --c)
            if (opaque(c, y)) {
                best = c;
                break;
            }
    // Lower edge: the top row is never tested.
    int low = h - 1;
    for (int x = 0; x < w && low >= 1; ++x)
        for (int j = 0; j < low; ++j)
            if (opaque(x, j)) {
                low = j;
                break;
            }
    return Vector2(static_cast<float>(best + 1), static_cast<float>(h - low));
}
