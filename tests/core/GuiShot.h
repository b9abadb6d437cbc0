// Shared by the headless pictures of the drawing kit: an engine that renders off-screen at a given
// size with the kit set up, a capture written as PNG to build/<preset>/pictures for a person to look
// at, and colour tests for the pixel probes of tests/support.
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
        TEX::Init();
        GUIM::Init();
        GUIM::LoadEnd();
    }

    std::shared_ptr<engine::Texture2D> Capture(const char* file) {
        auto shot = engine::Screenshot::CaptureScreen();
        if (shot && file) {
            testsupport::WritePicture(*shot, file);
        }
        return shot;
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
