// Reading screenshots in tests: a pixel at GUI coordinates or under a world point, and the box of
// the pixels of a region that pass a test.
#pragma once

#include <algorithm>
#include <climits>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

namespace testsupport {

// The pixel at GUI coordinates (y down; the picture's row 0 is its bottom one).
inline engine::Color GuiPixel(const engine::Texture2D& shot, float x, float y) {
    return shot.GetPixel(static_cast<int>(x), shot.height() - 1 - static_cast<int>(y));
}

// The pixel that shows a world point through the camera.
inline engine::Color PixelOf(const engine::Texture2D& shot, const engine::Camera& cam,
                             const engine::Vector3& world) {
    const engine::Vector3 s = cam.WorldToScreenPoint(world);
    return shot.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
}

// The bounds, count and mean column of a set of pixels.
struct PixelBox {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1, count = 0;
    double cx = 0;
    void Add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
        ++count;
        m_sumX += x;
        cx = m_sumX / count;
    }

private:
    double m_sumX = 0;
};

// The pixels inside r (GUI coordinates) that pass pick.
template <typename Pick>
PixelBox FindPixels(const engine::Texture2D& shot, const engine::Rect& r, Pick pick) {
    PixelBox b;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
            if (pick(GuiPixel(shot, static_cast<float>(x), static_cast<float>(y)))) b.Add(x, y);
    return b;
}

}  // namespace testsupport
