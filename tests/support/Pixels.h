// Reading screenshots in tests: a pixel at GUI coordinates or under a world point, the box of the
// pixels of a region that pass a test, and how legible a text is on its backing (luminance
// contrast, as the usual legibility rules measure it).
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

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

// Relative luminance of a screen colour (sRGB components 0 to 1): 0 black, 1 white.
inline double Luminance(const engine::Color& c) {
    auto lin = [](float v) {
        const double x = std::clamp(static_cast<double>(v), 0.0, 1.0);
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The contrast ratio of two luminances: 1 for equal ones, 21 for black on white.
inline double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A text and its backing inside r (GUI coordinates): the backing is the region's median luminance
// (most of a text's box is backing), the text the luminance farthest from it (the cores of its
// strokes).
struct Legibility {
    double backing = 0, text = 0;
    double ratio() const { return Contrast(backing, text); }
};
inline Legibility MeasureText(const engine::Texture2D& shot, const engine::Rect& r) {
    std::vector<double> l;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
            l.push_back(Luminance(GuiPixel(shot, static_cast<float>(x), static_cast<float>(y))));
    Legibility out;
    if (l.empty()) return out;
    std::nth_element(l.begin(), l.begin() + static_cast<long>(l.size() / 2), l.end());
    out.backing = l[l.size() / 2];
    out.text = out.backing;
    for (double v : l)
        if (std::abs(v - out.backing) > std::abs(out.text - out.backing)) out.text = v;
    return out;
}

// The median luminance inside r: the colour of a backing where no text is.
inline double MedianLuminance(const engine::Texture2D& shot, const engine::Rect& r) {
    return MeasureText(shot, r).backing;
}

}  // namespace testsupport
