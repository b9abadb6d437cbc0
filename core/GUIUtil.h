// Texture helpers of the interface. For now only the opaque-size measurement of item icons, which the
// item catalogue stores with every weapon.
#pragma once

#include <memory>

#include "core/EngineNames.h"

namespace engine {
class Texture2D;
}

class GUIUtil {
public:
    GUIUtil() = delete;

    // How far an icon's drawing reaches from its upper left corner, in pixels: (right edge + 1,
    // height - lowest opaque row). (1, 1) for none or a fully transparent icon.
    static Vector2 CalcSize(const std::shared_ptr<engine::Texture2D>& tex);
};
