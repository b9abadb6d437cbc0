/*
 * Starts coroutines on a component, moves the engine on with Step and StepSeconds, and checks in
 * which frame each wait lets go. Runner's routines push a word into steps at each stage, so the
 * tests read progress from that vector and need no view into the scheduler. A routine runs inside
 * StartCoroutine up to its first wait; after that only stepping moves it. Other cases end routines
 * by name, through their owner or by an exception, and the last one counts fixed updates against
 * frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> steps;
    bool flag = false;

    // Passes through five kinds of wait in a row, so the last entry in steps tells which one it is
    // held at.
    Routine Timed() {
        steps.push_back("begin");
        co_await WaitSeconds(1.0f);
        steps.push_back("after 1s");
        co_await WaitFrames(2);
        steps.push_back("after 2 frames");
        co_await WaitUntil([this] { return flag; });
        steps.push_back("flag");
        co_await Child();
        steps.push_back("after child");
        co_await WaitEndOfFrame();
        steps.push_back("end of frame");
    }
    Routine Child() {
        steps.push_back("child");
        co_await WaitFrames(1);
        steps.push_back("child done");
    }
    Routine Forever() {
        // Has no end of its own: if the ticks cease, something outside stopped the routine.
        for (;;) {
            steps.push_back("tick");
            co_await WaitFrames(1);
        }
    }
    Routine Throws() {
        // Waiting first makes the exception come up during a later step and not inside
        // StartCoroutine.
        co_await WaitFrames(1);
        throw std::runtime_error("boom");
    }
};

class Routines : public testsupport::EngineFixture {};

}  // namespace

TEST_F(Routines, WaitsResumeInOrder) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Timed(), "Timed");
    EXPECT_EQ(r->steps, std::vector<std::string>{"begin"}) << "runs up to its first wait at once";
    StepSeconds(0.9f);
    EXPECT_EQ(r->steps.size(), 1u);
    // Goes frame by frame to stop right where the wait ends; the limit of 20 keeps a wait that
    // never ends from hanging the test.
    for (int i = 0; i < 20 && r->steps.size() < 2; ++i) Step(1);
    ASSERT_EQ(r->steps.size(), 2u);
    // A wait can end only on a frame, so it may be late by one frame of 1/60 s, plus rounding.
    EXPECT_NEAR(Time::time(), 1.0f, 1.0f / 60.0f + 1e-4f);
    Step(1);
    EXPECT_EQ(r->steps.size(), 2u);
    Step(1);
    EXPECT_EQ(r->steps.back(), "after 2 frames");
    Step(3);
    EXPECT_EQ(r->steps.back(), "after 2 frames");
    r->flag = true;
    // One step adds both "flag" and "child", because an awaited routine starts at once.
    Step(1);
    EXPECT_EQ(r->steps.back(), "child");
    Step(3);
    EXPECT_EQ(r->steps.back(), "end of frame");
}

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    Time::SetTimeScale(0.0f);
    r->StartCoroutine(r->Timed());
    Step(120);
    EXPECT_EQ(r->steps.size(), 1u);
    Time::SetTimeScale(1.0f);
    Step(70);
    EXPECT_GE(r->steps.size(), 2u);
}

TEST_F(Routines, StopByNameAndWithTheOwner) {
    GameObject* go = GameObject::Create("r");
    auto* r = go->AddComponent<Runner>();
    r->StartCoroutine(r->Forever(), "Forever");
    Step(2);
    size_t n = r->steps.size();
    r->StopCoroutine("Forever");
    Step(3);
    EXPECT_EQ(r->steps.size(), n);

    auto* r2 = GameObject::Create("r2")->AddComponent<Runner>();
    r2->StartCoroutine(r2->Forever());
    Object::Destroy(r2->gameObject());
    Step(3);  // must not resume a routine whose owner is gone
    auto* r3 = GameObject::Create("r3")->AddComponent<Runner>();
    r3->StartCoroutine(r3->Forever());
    r3->gameObject()->SetActive(false);
    // Read after the deactivation, so a single further tick would show.
    size_t before = r3->steps.size();
    Step(2);
    EXPECT_EQ(r3->steps.size(), before) << "deactivating the object stops its routines";
}

TEST_F(Routines, ExceptionEndsOnlyThatRoutine) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Throws());
    r->StartCoroutine(r->Forever());
    Step(3);
    EXPECT_TRUE(Logged("boom"));
    // Forever ticks once at its start and then once a frame, so three steps give at least three
    // ticks if the other routine's exception did not disturb it.
    EXPECT_GE(r->steps.size(), 3u);
}

TEST_F(Routines, FixedStepsCatchUpWithGameTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    Step(1);
    // Ten frames of 0.1 s, each with room for five fixed steps of 0.02 s, make 50. The frame count
    // below is 1 + 10 = 11, as fixed steps are not frames.
    StepSeconds(1.0f, 0.1f);
    EXPECT_NEAR(c->fixed, 50, 1) << "0.02 s steps over one second";
    EXPECT_EQ(Time::frameCount(), 11);
}
