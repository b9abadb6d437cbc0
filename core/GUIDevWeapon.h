// Fitting an item's icon into a retained-mode image, shared by the inventory, shop, crafting,
// preview and HUD screens: the opaque upper-left part of the icon, scaled to fit a box with a
// border for small icons. Main thread only.
#pragma once

#include <memory>

#include "core/EngineNames.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace GameClass {
class BaseItemInfo;
}

class GUIDevWeapon {
public:
    GUIDevWeapon() = delete;

    // Shows `it`'s icon (in colour when `color` is set, else the grey copy) on `img` and sizes `rt`
    // to fit a `w` x `h` box. `cb` picks the border of small icons and knives: itself when
    // positive, 48 when 0, and when negative 24 or 48 by the box's width, halved in a low box.
    // Nothing happens when `img`, `rt` or `it` is missing.
    static void UpdateItemIcon(engine::Image* img, engine::RectTransform* rt,
                               const GameClass::BaseItemInfo* it, float w, float h, bool color, float cb);
};
