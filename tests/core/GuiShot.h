// Shared by the headless pictures of the drawing kit: an engine that renders off-screen at a given
// size with the kit set up, a capture written as PNG to build/<preset>/pictures for a person to look at, and
// pixel probes in GUI coordinates.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "core/GUIM.h"
#include "core/TEX.h"
#include "engine/gui/Font.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pictures.h"

namespace guishot {

class GuiShotFixture : public testsupport::EngineFixture {
protected:
    // Call from SetUp of the test (after EngineFixture::SetUp) with the picture's size.
    void StartRendering(int width, int height) {
        options.noRender = false;
        options.width = width;
        options.height = height;
        StartEngine();
        m_height = height;
        if (engine::render::GraphicsDevice::Current().isNull())
            GTEST_SKIP() << "no off-screen OpenGL on this machine";
        if (!engine::Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
        GUIM::ResetStatic();
        TEX::Init();
        GUIM::Init();
        GUIM::LoadEnd();
    }
    void TearDown() override {
        GUIM::ResetStatic();
        EngineFixture::TearDown();
    }

    std::shared_ptr<engine::Texture2D> Capture(const char* file) {
        auto shot = engine::Screenshot::CaptureScreen();
        if (shot && file) {
            testsupport::WritePicture(*shot, file);
        }
        return shot;
    }

    // A GUI pixel of the picture (whose row 0 is the bottom one).
    Color At(const engine::Texture2D& shot, float x, float y) const {
        return shot.GetPixel(static_cast<int>(x), m_height - 1 - static_cast<int>(y));
    }

    struct Box {
        int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1, count = 0;
        void Add(int x, int y) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
            ++count;
        }
    };
    // The pixels inside `r` (GUI coordinates) that pass `pick`.
    template <typename Pick>
    Box Find(const engine::Texture2D& shot, const engine::Rect& r, Pick pick) const {
        Box b;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                if (pick(At(shot, static_cast<float>(x), static_cast<float>(y)))) b.Add(x, y);
        return b;
    }

    static bool Near(const Color& a, const Color& b, float tol = 0.03f) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    static bool IsWhite(const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }
    static bool IsBlack(const Color& c) { return c.r < 0.03f && c.g < 0.03f && c.b < 0.03f; }

    // GUI pixels (y down) to the engine's pointer positions (y up).
    engine::Vector2 P(float x, float y) const { return {x, static_cast<float>(m_height) - y}; }

    int m_height = 0;
};

}  // namespace guishot
