/*
 * Checks the easing curves as plain functions, then tweens in a stepped engine. A test sets a
 * tween up through chained calls, advances time with StepSeconds or Step, and compares the
 * target's transform or a captured variable with the value worked out by hand. Tweens sit in one
 * shared list behind the static Tween calls, which is why ActiveCount and Kill can reach them
 * without a handle. Positions in mid-run get a tolerance because time moves in whole frames.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Tween.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class Tweens : public testsupport::EngineFixture {};
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasItsMidpoint) {
    struct Case {
        Ease ease;
        // The value at half time: 0.5 cubed is 0.125 for InCubic, and 1 - 2^-5 is 0.96875 for
        // OutExpo. OutBack lies above 1 because it overshoots before it settles.
        float mid;
    } cases[] = {
        {Ease::Linear, 0.5f},     {Ease::InCubic, 0.125f},    {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f}, {Ease::OutExpo, 0.96875f},  {Ease::InExpo, 0.03125f},
        {Ease::InOutQuart, 0.5f}, {Ease::InOutElastic, 0.5f}, {Ease::OutBack, 1.0876975f},
        {Ease::InOutSine, 0.5f},  {Ease::OutQuad, 0.75f},
    };
    for (auto& c : cases) {
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.0f), 0.0f) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.0f), 1.0f) << static_cast<int>(c.ease);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.mid, 1e-4f) << static_cast<int>(c.ease);
    }
}

TEST_F(Tweens, MoveWithDelayReachesTheEndAndCallsBack) {
    Transform* t = GameObject::Create("m")->transform();
    bool done = false;
    // The delay comes before the one second of movement: still at 0 after 0.5 s, half way at 5
    // after 1.0 s, and finished by 1.6 s, just past the full 1.5 s.
    Tween::LocalMove(t, Vector3(0, 10, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        done = true;
    });
    StepSeconds(0.5f);
    EXPECT_NEAR(t->localPosition().y, 0.0f, 0.2f);
    StepSeconds(0.5f);
    EXPECT_NEAR(t->localPosition().y, 5.0f, 0.4f);
    EXPECT_FALSE(done);
    StepSeconds(0.6f);
    // Compared as equal, not near: the last update must land on the target whatever the frame
    // length.
    EXPECT_FLOAT_EQ(t->localPosition().y, 10.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, YoyoLoopsEndWhereTheyBegan) {
    Transform* t = GameObject::Create("y")->transform();
    // Each loop takes 0.25 s, so the scale reaches 2 at 0.25 s and is back at 1 by 0.5 s; the
    // checks fall at 0.25 s and 0.6 s.
    Tween::Scale(t, 2.0f, 0.25f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
    StepSeconds(0.25f);
    EXPECT_NEAR(t->localScale().x, 2.0f, 0.1f);
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
    // 720 degrees must be turned in full. Taking the shortest way would not move at all, since the
    // end faces the same way as the start.
    Tween::LocalRotate(t, Vector3(0, 720, 0), 1.0f).SetEase(Ease::Linear);
    StepSeconds(0.25f);
    EXPECT_NEAR(t->localEulerAngles().y, 180.0f, 8.0f) << "two turns in a second pass 180 at a quarter";
}

TEST_F(Tweens, KillingATargetAlsoKillsItsDelayedCalls) {
    GameObject* go = GameObject::Create("k");
    bool fired = false, other = false;
    Tween::DelayedCall(go, 0.2f, [&] { fired = true; });
    Tween::DelayedCall(nullptr, 0.2f, [&] { other = true; });
    Tween::Scale(go->transform(), 3.0f, 1.0f);
    // The two are the delayed call and the scale tween, which is found although its target is the
    // transform and not the object. The call with no target stays.
    EXPECT_EQ(Tween::Kill(go), 2);
    StepSeconds(0.5f);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(other);
}

TEST_F(Tweens, DestroyedTargetEndsQuietly) {
    GameObject* go = GameObject::Create("d");
    bool completed = false;
    auto h = Tween::Move(go->transform(), Vector3(5, 0, 0), 1.0f).OnComplete([&] { completed = true; });
    Tween::DelayedCall(go, 0.1f, [&] { completed = true; });
    Step(2);
    Object::Destroy(go);
    // Runs past the end of both the move and the delayed call, so either would have set completed
    // by now.
    StepSeconds(1.5f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, RealTimeTweensIgnoreTheTimeScale) {
    float v = 0;
    Tween::Value(nullptr, 0, 1, 0.5f, [&](float x) { v = x; }).SetUpdate(true).SetEase(Ease::Linear);
    Time::SetTimeScale(0);
    // At 60 frames a second, 40 frames are about 0.67 s of real time, enough for the 0.5 s tween
    // while game time stands still.
    Step(40);
    EXPECT_FLOAT_EQ(v, 1.0f);
    Time::SetTimeScale(1);
}
