// A headless engine with the HUD built from the start scene's canvases, on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "combat/GOC.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HudCanvas.h"

namespace hudtest {

inline bool Near(const Color& a, const Color& b, float eps = 2e-3f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps &&
           std::abs(a.a - b.a) < eps;
}

class HudFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject::Create("goc")->AddComponent<GOC>();  // timed removals go through the list
        hud = testsupport::MakeHud();
        ASSERT_NE(hud, nullptr);
        Step();  // the first frame
    }

    // Frames of 10 ms until `seconds` of game time have passed.
    void Run(float seconds) { StepSeconds(seconds, 0.01f); }

    HUD* hud = nullptr;
};

}  // namespace hudtest
