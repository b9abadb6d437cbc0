/*
 * Queues made-up input, steps the engine by a frame and checks what Input reports for that frame.
 * Queued events take effect at the next Step, so the number of steps between queueing and checking
 * matters: a press or a release is reported for one frame, while a held key stays. SDL events join
 * the same queue through InputSdl::Translate, and the on-screen keyboard is fed by the same text
 * and key events. Capturing the cursor and opening or finishing a text entry act at once, without
 * a step. Hooks are static, so a test that sets one takes it off again.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/input/InputSdl.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/io/Prefs.h"
#include "engine/render/Screen.h"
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
    // A step with nothing queued: the press and the typed text are gone, the held state is not.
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
    // The fields are kind, key, text, position and id; for the mouse the id is the button, 0 being
    // the left one.
    Input::Queue({InputEvent::Kind::MouseDown, KeyCode::None, {}, Vector2(10, 20), 0});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::Queue({InputEvent::Kind::MouseMove, KeyCode::None, {}, Vector2(15, 20), 0});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger's movement is the difference from the frame before: 15 - 10 = 5.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5.0f);
    Input::Queue({InputEvent::Kind::MouseUp, KeyCode::None, {}, Vector2(15, 20), 0});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still listed in its last frame and goes away in the next one.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0) << "an index out of range reads an empty touch";
}

TEST_F(Inputs, PreferencesLiveInTheDataFolder) {
    Prefs::SetInt("qvx_sens", 7);
    // The file is looked for while the engine is stopped, so it must have been written by then.
    // The value is then read under a newly started engine.
    StopEngine();
    EXPECT_TRUE(std::filesystem::exists(userDir->path() / "prefs.json"));
    StartEngine();
    EXPECT_EQ(Prefs::GetInt("qvx_sens"), 7);
}

TEST_F(Inputs, KeyAxesEaseTowardsTheKeysAndSnapWhenReversed) {
    const float dt = 0.05f;  // 3 per second: 0.15 a frame
    Step(1, dt);             // the first frame has no length
    PressKey(KeyCode::D);
    Step(1, dt);
    // The eased axis has made one step of 3 * 0.05, while the raw axis is at 1 at once.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.15f, 1e-5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // Ten more steps would come to 1.65; the axis stops at 1.
    Step(10, dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1) << "held long enough: full";
    // Both changes fall in one frame, so the axis turns straight from right to left. Without the
    // snap to 0 it would read 1 - 0.15 = 0.85.
    ReleaseKey(KeyCode::D);
    PressKey(KeyCode::LeftArrow);
    Step(1, dt);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f) << "reversing starts from 0";
    // With no key held the axis returns to 0 at the same rate, so a single step takes it there.
    ReleaseKey(KeyCode::LeftArrow);
    Step(1, dt);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0, 1e-5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);

    PressKey(KeyCode::W);
    PressKey(KeyCode::S);
    Step(1, dt);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0) << "both ways at once cancel";
    ReleaseKey(KeyCode::S);
    Step(1, dt);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);

    // Read twice on purpose: an unknown axis gives 0 each time, but the log gets one message, as
    // counted below.
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0);
    int reports = 0;
    for (const auto& l : log) reports += l.message == "Input: axis 'Jump' is not set up";
    EXPECT_EQ(reports, 1);
}

TEST_F(Inputs, MouseAndWheelAxesMeasureThisFrame) {
    Input::QueueMouseMove({100, 100});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "the first position is no movement";
    // Two moves in one frame add up: from (100, 100) to (110, 95) is 10 and -5 pixels. At 0.1 a
    // pixel the axes read 1 and -0.5. The wheel is scaled the same way, 2 notches to 0.2, while
    // mouseScrollDelta stays unscaled.
    Input::QueueMouseMove({104, 98});
    Input::QueueMouseMove({110, 95});
    Input::QueueScroll({0, 2});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

// A mouse press alone would count as a finger. With a real touch in the same frame only that touch
// is listed, though the mouse button still reads as held.
TEST_F(Inputs, TheMouseIsNoFingerOnceATouchScreenReports) {
    Input::Queue({InputEvent::Kind::TouchBegin, KeyCode::None, {}, Vector2(5, 5), 3});
    Input::QueueMouseDown({50, 50});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_TRUE(Input::touchSupported());
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(Inputs, LosingTheFocusReleasesEverything) {
    PressKey(KeyCode::W);
    Input::QueueMouseDown({10, 10});
    Step();
    // No release is queued for the key or the button. Losing the focus has to produce both, so
    // that code waiting for a release gets one.
    Input::Queue({InputEvent::Kind::FocusLost});
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(Inputs, OnScreenKeyboardCollectsTextUntilDoneOrCancel) {
    auto kb = TouchScreenKeyboard::Open("Hi ");
    EXPECT_TRUE(TouchScreenKeyboard::visible());
    // Events keep their order: the text is added first, giving "Hi мир!", and the Backspace then
    // removes the "!".
    Input::QueueText("мир!\x01");
    PressKey(KeyCode::Backspace);
    Step();
    EXPECT_EQ(kb->text, "Hi мир") << "typed, then the last character taken back; control characters dropped";
    EXPECT_TRUE(kb->active());
    PressKey(KeyCode::Return);
    Step();
    EXPECT_TRUE(kb->done());
    EXPECT_FALSE(kb->wasCanceled());
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    Input::QueueText("late");
    Step();
    EXPECT_EQ(kb->text, "Hi мир") << "a closed entry takes nothing";

    auto second = TouchScreenKeyboard::Open();
    second->characterLimit = 3;
    // Only one entry can be open. The newer one takes over, and the older one ends as LostFocus,
    // which does not count as done.
    auto third = TouchScreenKeyboard::Open();
    EXPECT_EQ(second->status(), TouchScreenKeyboard::Status::LostFocus);
    EXPECT_FALSE(second->done());
    third->characterLimit = 3;
    // Text and Escape arrive in one frame: the text is taken first and cut at the limit, then the
    // entry closes. A cancelled entry keeps its text and is also done(), so done() alone does not
    // tell that the text was accepted.
    Input::QueueText("abcdef");
    PressKey(KeyCode::Escape);
    Step();
    EXPECT_EQ(third->text, "abc");
    EXPECT_TRUE(third->done());
    EXPECT_TRUE(third->wasCanceled());
}

TEST_F(Inputs, WindowEventsBecomeInputEvents) {
    // SDL measures y downwards from the top, Input upwards from the bottom, so the expected
    // positions need the height.
    const int h = Screen::height();
    auto key = [](Uint32 type, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        return e;
    };
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array; snprintf keeps within it and ends the string.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ж");
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 10;
    button.button.y = 20;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    // A flipped wheel reports the opposite sign, so 1 must come out as -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL's finger ids can be any number; the game gets small ones, here 0 for the first finger.
    finger.tfinger.fingerId = 987654321;
    // SDL gives finger positions as fractions of the window. A quarter down from the top is three
    // quarters up from the bottom, hence 0.75 of the height below.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event unknownKey = key(SDL_KEYDOWN, SDL_SCANCODE_APPLICATION);

    const SDL_Event events[] = {key(SDL_KEYDOWN, SDL_SCANCODE_GRAVE),
                                key(SDL_KEYUP, SDL_SCANCODE_KP_ENTER),
                                text,
                                button,
                                wheel,
                                finger,
                                focus,
                                unknownKey};
    for (const SDL_Event& e : events) InputSdl::Translate(e);
    Step();
    const auto& got = Input::FrameEvents();
    // Eight events go in and seven come out. This has to hold before got[0] to got[6] are read.
    ASSERT_EQ(got.size(), 7u) << "keys the game has no name for are left out";
    using K = InputEvent::Kind;
    EXPECT_TRUE(got[0].kind == K::KeyDown && got[0].key == KeyCode::BackQuote);
    EXPECT_TRUE(got[1].kind == K::KeyUp && got[1].key == KeyCode::KeypadEnter);
    EXPECT_TRUE(got[2].kind == K::Text && got[2].text == "ж");
    // SDL's right button becomes button 1, and y 20 from the top becomes the height less 20.
    EXPECT_TRUE(got[3].kind == K::MouseDown && got[3].id == 1 && got[3].position == Vector2(10, h - 20.0f));
    EXPECT_TRUE(got[4].kind == K::Scroll && got[4].delta == Vector2(0, -1)) << "flipped wheel";
    EXPECT_TRUE(got[5].kind == K::TouchBegin && got[5].id == 0);
    EXPECT_EQ(got[5].position, Vector2(Screen::width() * 0.5f, h * 0.75f));
    EXPECT_EQ(got[6].kind, K::FocusLost);

    struct Case {
        SDL_Scancode sc;
        KeyCode key;
    };
    // Takes both ends of the letter and digit ranges. SDL places the digit 0 after 9 in its
    // scancodes, so 0 is checked as well as 1.
    const Case keys[] = {{SDL_SCANCODE_A, KeyCode::A},          {SDL_SCANCODE_Z, KeyCode::Z},
                         {SDL_SCANCODE_1, KeyCode::Alpha1},     {SDL_SCANCODE_0, KeyCode::Alpha0},
                         {SDL_SCANCODE_F10, KeyCode::F10},      {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
                         {SDL_SCANCODE_KP_9, KeyCode::Keypad9}, {SDL_SCANCODE_RETURN, KeyCode::Return},
                         {SDL_SCANCODE_UP, KeyCode::UpArrow},   {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}};
    for (const auto& c : keys) EXPECT_EQ(InputSdl::KeyFromScancode(c.sc), c.key) << c.sc;
}

TEST_F(Inputs, WindowEventsReadInTheInputStepCountInThatFrame) {
    // The event is translated in the middle of the step, not before it. The check after that
    // single step passes only if Input gathers its queue after this hook has run.
    int token = engine->AddHook(FramePhase::Input, [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_F10;
        InputSdl::Translate(e);
    });
    Step();
    // Left in place, the hook would press F10 again in each later step.
    engine->RemoveHook(token);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F10));
}

namespace {
// Written by the hooks in the test below and reset there before use.
bool g_locked = false;
// Opening adds 1 and closing takes 10 away, so one number shows both counts: 1 after opening, -9
// after closing once. A call made twice would give another sum.
int g_textOn = 0;
}  // namespace

// A captured cursor ends the mouse's finger, reports relative moves as the pointer movement and
// tells the window; a scripted finger is a touch like any other; opening the text keyboard asks the
// window for text input.
TEST_F(Inputs, CapturedCursorHasNoFingerAndMovesByRelativeSteps) {
    g_locked = false;
    Input::SetCursorHook([](bool locked) { g_locked = locked; });
    Input::QueueMouseDown(Vector2(100, 100));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // Takes effect at once: the hook has run and the touch reads as cancelled before the next
    // step.
    Input::SetCursorLocked(true);
    EXPECT_TRUE(g_locked);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled) << "the mouse's finger ends with the capture";
    // The last field is the relative movement. The position stays put, as it does for a captured
    // cursor, so the movement must come from the relative steps: (7, -3) + (1, 1) = (8, -2).
    Input::Queue({InputEvent::Kind::MouseMove, KeyCode::None, {}, Vector2(100, 100), 0, Vector2(7, -3)});
    Input::Queue({InputEvent::Kind::MouseMove, KeyCode::None, {}, Vector2(100, 100), 0, Vector2(1, 1)});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mouseDelta(), Vector2(8, -2));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.8f);
    Input::SetCursorLocked(false);
    EXPECT_FALSE(g_locked);
    // Measured from the last position, still (100, 100), so none of the relative steps carries
    // over.
    Input::QueueMouseMove(Vector2(110, 100));
    Step();
    EXPECT_EQ(Input::mouseDelta(), Vector2(10, 0)) << "free again: screen movement";
    Input::SetCursorHook(nullptr);

    Input::QueueTouchBegin(5, Vector2(40, 50));
    Step();
    Input::QueueTouchMove(5, Vector2(45, 60));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 10));
    Input::QueueTouchEnd(5, Vector2(45, 60));
    // The first step shows the touch as ended, the second removes it.
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);

    g_textOn = 0;
    TouchScreenKeyboard::SetTextInputHook([](bool on) { g_textOn += on ? 1 : -10; });
    auto kb = TouchScreenKeyboard::Open();
    EXPECT_EQ(g_textOn, 1);
    // Finish tells the window at once that text input is over, with no step between.
    kb->Finish();
    EXPECT_EQ(g_textOn, -9);
    TouchScreenKeyboard::SetTextInputHook(nullptr);
}
