#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Prefs.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class Inputs : public testsupport::EngineFixture {};
}  // namespace

TEST_F(Inputs, KeyDownAndUpLastOneFrameHeldStays) {
    PressKey(KeyCode::F10);
    Input::QueueText("ab");
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F10));
    EXPECT_TRUE(Input::GetKey(KeyCode::F10));
    EXPECT_EQ(Input::inputString(), "ab");
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F10));
    EXPECT_TRUE(Input::GetKey(KeyCode::F10));
    EXPECT_EQ(Input::inputString(), "");
    ReleaseKey(KeyCode::F10);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F10));
    EXPECT_FALSE(Input::GetKey(KeyCode::F10));
}

TEST_F(Inputs, MouseActsAsOneFinger) {
    Input::Queue({InputEvent::Kind::MouseDown, KeyCode::None, {}, Vector2(10, 20), 0});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::Queue({InputEvent::Kind::MouseMove, KeyCode::None, {}, Vector2(15, 20), 0});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5.0f);
    Input::Queue({InputEvent::Kind::MouseUp, KeyCode::None, {}, Vector2(15, 20), 0});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0) << "an index out of range reads an empty touch";
}

TEST_F(Inputs, PreferencesLiveInTheDataFolder) {
    Prefs::SetInt("qvx_sens", 7);
    StopEngine();
    EXPECT_TRUE(std::filesystem::exists(userDir->path() / "prefs.json"));
    StartEngine();
    EXPECT_EQ(Prefs::GetInt("qvx_sens"), 7);
}
