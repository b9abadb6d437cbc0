// UI tweens: rect placement and size, a graphic's colour and alpha, and the alpha of every graphic
// under an object each from its own colour; killing by object and destroying the target.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Starts tweens on rects and graphics, steps the engine's clock part of the way or past the end,
// and reads the fields the tweens write. Values are compared loosely in mid-flight and exactly
// after the end. The last test ends tweens early, by a kill and by destroying the target, and
// checks that nothing keeps running.
class UiTweenTest : public testsupport::EngineFixture {
protected:
    RectTransform* Rt(const char* name, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        // Without a parent the rect stays a root object, which is enough for tests that read only
        // its own fields.
        if (parent) rt->SetParent(parent, false);
        return rt;
    }
};

TEST_F(UiTweenTest, RectValuesMoveToTheirEnds) {
    auto* a = Rt("a");
    auto* b = Rt("b");
    a->anchoredPosition = Vector2(10, 20);
    UiTween::AnchorPos(a, Vector2(110, 220), 1).SetEase(Ease::Linear);
    UiTween::AnchorPosX(b, 50, 1).SetEase(Ease::Linear);
    UiTween::SizeDelta(b, Vector2(300, 10), 1).SetEase(Ease::Linear);
    StepSeconds(0.5f);
    // Halfway along a linear second x is 10 + 50 = 60 and y is 20 + 100 = 120. Both tolerances
    // allow 0.02 s of timing error; y covers twice the distance in the same time, so its tolerance
    // is double.
    EXPECT_NEAR(a->anchoredPosition.x, 60, 2);
    EXPECT_NEAR(a->anchoredPosition.y, 120, 4);
    // This brings the total to 1.1 s, past the one second duration, so the end values must be hit
    // exactly and not just approached.
    StepSeconds(0.6f);
    EXPECT_EQ(a->anchoredPosition, Vector2(110, 220));
    EXPECT_EQ(b->anchoredPosition, Vector2(50, 0)) << "x only";
    EXPECT_EQ(b->sizeDelta, Vector2(300, 10));
    // No ease is set because only the end is checked; x must stay at the 50 the earlier tween
    // left.
    UiTween::AnchorPosY(b, -5, 0.2f);
    StepSeconds(0.3f);
    EXPECT_EQ(b->anchoredPosition, Vector2(50, -5));
}

TEST_F(UiTweenTest, ColourAndFadeOfOneOrAllGraphics) {
    auto* panel = Rt("panel");
    auto* back = panel->gameObject()->AddComponent<Image>();
    back->color = Color(1, 0, 0, 1);
    auto* label = Rt("label", panel)->gameObject()->AddComponent<Text>();
    label->color = Color(0, 1, 0, 0.5f);
    auto* hidden = Rt("hidden", panel);
    // Switched off before the icon is added, so the fade has to reach a graphic whose object is
    // inactive.
    hidden->gameObject()->SetActive(false);
    auto* icon = hidden->gameObject()->AddComponent<Image>();
    icon->color = Color(0, 0, 1, 1);

    // Given an object, the fade takes in the graphics on it and below it. They start from alphas
    // 1, 0.5 and 1 and all end at 0.
    UiTween::Fade(panel->gameObject(), 0, 0.5f);
    StepSeconds(0.6f);
    EXPECT_EQ(back->color, Color(1, 0, 0, 0)) << "each keeps its own rgb";
    EXPECT_EQ(label->color, Color(0, 1, 0, 0));
    EXPECT_EQ(icon->color, Color(0, 0, 1, 0)) << "inactive ones too";

    // A colour tween carries alpha along with rgb, so the faded red image comes back as opaque
    // white. The fade beside it is given a single graphic and changes only that one's alpha.
    UiTween::Color(back, Color(1, 1, 1, 1), 0.5f);
    UiTween::Fade(label, 1, 0.5f);
    StepSeconds(0.6f);
    EXPECT_EQ(back->color, Color(1, 1, 1, 1));
    EXPECT_EQ(label->color, Color(0, 1, 0, 1));
}

TEST_F(UiTweenTest, KilledOrDestroyedTargetsStopQuietly) {
    auto* a = Rt("a");
    bool done = false;
    UiTween::AnchorPosX(a, 100, 1).OnComplete([&] { done = true; });
    StepSeconds(0.2f);
    // Kill returns how many tweens it stopped. The position must then hold where it was at 0.2 s,
    // and the completion callback must not run, since a killed tween has not completed.
    EXPECT_EQ(Tween::Kill(a->gameObject()), 1) << "by the rect's object";
    float at = a->anchoredPosition.x;
    StepSeconds(1.0f);
    EXPECT_EQ(a->anchoredPosition.x, at);
    EXPECT_FALSE(done);

    auto* img = Rt("img")->gameObject()->AddComponent<Image>();
    // One tween is aimed at the graphic and one at its object, so both kinds of target vanish
    // under a running tween.
    UiTween::Fade(img, 0, 1);
    UiTween::Fade(img->gameObject(), 0, 1);
    StepSeconds(0.2f);
    Object::Destroy(img->gameObject());
    StepSeconds(1.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // The first letter is left off so that both "Error" and "error" match.
    EXPECT_FALSE(Logged("rror"));
}

}  // namespace
