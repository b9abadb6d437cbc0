// Item icons: how far the drawing of an icon reaches into its texture (icons are drawn from the
// upper left corner on a transparent ground), and drawing that part mirrored into a rectangle.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

class GUIUtil {
public:
    // The opaque size (width from the left, height from the top); (1, 1) for no texture.
    static Vector2 CalcSize(const std::shared_ptr<engine::Texture2D>& tex);
    // The upper-left tc.x x tc.y pixels of `tex`, mirrored left to right, fitted into `r` with a
    // margin of YRES(offset) plus a share of YRES(16).
    static void DrawWeaponIcon(const engine::Rect& r, const std::shared_ptr<engine::Texture2D>& tex,
                               Vector2 tc, float offset);
};
