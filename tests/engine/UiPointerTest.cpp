// Pointer input through the event system: clicks reach a button exactly once, drags report their
// deltas, a slider's handler fires only on a change, the top-most graphic takes the press, a
// switched-off raycaster or event system lets nothing react.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PointerClick.h"

using namespace engine;

namespace {

// Screen 1280 x 720, canvas scale 1: canvas units are pixels from the screen's middle.
const char* kScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
    {"name": "Button", "rect": {"sizeDelta": [200, 60]}, "components": [{"type": "Image"},
                    {"type": "Button", "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]}}]},
    {"name": "Slider", "rect": {"anchoredPosition": [0, -200], "sizeDelta": [300, 20]},
     "components": [{"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 10}]},
    {"name": "Pad", "rect": {"anchoredPosition": [400, 0], "sizeDelta": [100, 100]},
     "components": [{"type": "Image"}]},
    {"name": "View", "rect": {"anchoredPosition": [-400, 0], "sizeDelta": [200, 200]},
     "components": [{"type": "Image"}, {"type": "RectMask2D"},
                    {"type": "ScrollRect", "content": "Canvas/View/Content", "horizontal": false, "movementType": 2}],
     "children": [
      {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                   "sizeDelta": [0, 600]}}]},
    {"name": "Dropdown", "rect": {"anchoredPosition": [-400, 250], "sizeDelta": [160, 30]},
     "components": [{"type": "Image"},
                    {"type": "Dropdown", "templateRect": "Canvas/Dropdown/Template",
                     "captionText": "Canvas/Dropdown/Caption", "itemText": "Canvas/Dropdown/Template/Item/Label"}],
     "children": [
      {"name": "Caption", "rect": {}, "components": [{"type": "Text", "raycastTarget": false}]},
      {"name": "Template", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "sizeDelta": [0, 100]},
       "components": [{"type": "Image"},
                      {"type": "VerticalLayoutGroup", "childForceExpandHeight": false}], "children": [
        {"name": "Item", "rect": {}, "components": [{"type": "Image"}, {"type": "Toggle"},
                                                    {"type": "LayoutElement", "preferredHeight": 30}],
         "children": [{"name": "Label", "rect": {}, "components": [{"type": "Text", "raycastTarget": false}]}]}]}]},
    {"name": "Input", "rect": {"anchoredPosition": [0, 150], "sizeDelta": [200, 30]},
     "components": [{"type": "Image"},
                    {"type": "InputField", "characterLimit": 5, "textComponent": "Canvas/Input/Text",
                     "placeholder": "Canvas/Input/Placeholder"}],
     "children": [
      {"name": "Text", "rect": {}, "components": [{"type": "Text", "raycastTarget": false}]},
      {"name": "Placeholder", "rect": {}, "components": [{"type": "Text", "text": "Name", "raycastTarget": false}]}]}
  ]}
]})";

// Records the order of the drag callbacks and adds up the deltas that OnDrag receives. It draws
// nothing itself, so it needs a graphic on the same object for the pointer to hit.
struct DragLog : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string> calls;
    Vector2 total;
    void OnBeginDrag(PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        calls.push_back("drag");
        total = total + e.delta;
    }
    void OnEndDrag(PointerEventData&) override { calls.push_back("end"); }
};

class UiPointerTest : public testsupport::EngineFixture {
protected:
    // The screen size goes into the options before the engine starts, since P and the positions in
    // the scene count on 1280 x 720. The scene gets one step before the button is looked up and
    // its counter attached. Each test runs on a fresh fixture, so clicks starts at 0.
    void SetUp() override {
        EngineFixture::SetUp();
        options.width = 1280;
        options.height = 720;
        StartEngine();
        LoadSceneJson(kScene);
        Step(1);
        button = GameObject::Find("Canvas/Button")->GetComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    // Offsets from the middle of the screen, so a widget's anchoredPosition in the scene can be
    // passed as it stands: the pad at 400, 0 is pressed at pixel 1040, 360.
    static Vector2 P(float dx, float dy) { return Vector2(640 + dx, 360 + dy); }  // y up
    // Press and release are handled in separate steps, so the pressed state exists for one step
    // before the release arrives. Giving a different release point tests a press that ends off the
    // widget.
    void Click(Vector2 at, Vector2 releaseAt) {
        Input::QueueMouseMove(at);
        Input::QueueMouseDown(at);
        Step(1);
        Input::QueueMouseMove(releaseAt);
        Input::QueueMouseUp(releaseAt);
        Step(1);
    }
    void Click(Vector2 at) { Click(at, at); }

    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiPointerTest, ButtonClicksOncePerPressAndRelease) {
    Click(P(0, 0));
    EXPECT_EQ(clicks, 1);
    // The button reaches 100 to each side and 30 up and down, so 90, 25 is just inside.
    Click(P(90, 25));
    EXPECT_EQ(clicks, 2) << "inside near the corner";
    // 300 lies past the button's right edge at 100 and short of the pad, which begins at 350.
    Click(P(0, 0), P(300, 0));
    EXPECT_EQ(clicks, 2) << "released elsewhere";
    // 40 is above the upper edge at 30.
    Click(P(0, 40));
    EXPECT_EQ(clicks, 2) << "pressed above it";

    button->SetInteractable(false);
    Click(P(0, 0));
    EXPECT_EQ(clicks, 2) << "not interactable";
    button->SetInteractable(true);

    int second = 0;
    button->onClick.AddListener([&] { ++second; });
    Click(P(0, 0));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(second, 1);
    // This also drops the listener added in SetUp, which is why clicks stays at 3 below. It leaves
    // no listener holding a reference to the local counter either.
    button->onClick.RemoveAllListeners();
    Click(P(0, 0));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(second, 1);

    // The colour block tints the image while pressed, and back after.
    auto* image = button->GetComponent<Image>();
    Input::QueueMouseDown(P(0, 0));
    Step(1);
    // Press and release are queued by hand here because Click would already have released the
    // button by the time the tint could be read.
    EXPECT_EQ(image->stateTint, Color(0.5f, 0.5f, 0.5f, 1));
    Input::QueueMouseUp(P(0, 0));
    Step(1);
    // Checks only that the pressed colour is gone, not which tint replaces it.
    EXPECT_NE(image->stateTint, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(UiPointerTest, NothingReactsWithoutAnActiveEventSystemOrRaycaster) {
    auto* es = GameObject::Find("EventSystem");
    es->SetActive(false);
    Click(P(0, 0));
    EXPECT_EQ(clicks, 0) << "event system inactive";
    es->SetActive(true);
    Step(1);
    Click(P(0, 0));
    // Exactly 1: the press made while the event system was inactive is lost, not delivered once it
    // is active again.
    EXPECT_EQ(clicks, 1);

    auto* raycaster = GameObject::Find("Canvas")->GetComponent<GraphicRaycaster>();
    // The event system stays active here, so the missing click is down to the raycaster alone.
    raycaster->SetEnabled(false);
    Click(P(0, 0));
    EXPECT_EQ(clicks, 1) << "raycaster off";
    raycaster->SetEnabled(true);

    // A graphic drawn over the button takes the press; one that is no raycast target does not.
    auto* cover = GameObject::Create("Cover");
    auto* rt = cover->AddComponent<RectTransform>();
    // Added as the canvas's last child, so it is drawn after the button and lies above it.
    rt->SetParent(GameObject::Find("Canvas")->transform(), false);
    auto* img = cover->AddComponent<Image>();
    Step(1);
    Click(P(0, 0));
    EXPECT_EQ(clicks, 1) << "covered";
    // The cover is still drawn on top; only its claim on the pointer goes, and the press falls
    // through to the button.
    img->raycastTarget = false;
    Click(P(0, 0));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointerTest, DragReportsBeginMovesAndEnd) {
    // The pad already has an Image, which is what the pointer hits; the log on the same object
    // then gets the drag.
    auto* log = GameObject::Find("Canvas/Pad")->AddComponent<DragLog>();
    Input::QueueMouseMove(P(400, 0));
    Input::QueueMouseDown(P(400, 0));
    Input::QueueMouseMove(P(402, 0));  // under the threshold
    Step(1);
    // Two pixels of travel are not yet a drag, so not even the begin is reported.
    EXPECT_TRUE(log->calls.empty());
    Input::QueueMouseMove(P(420, 10));
    // Both moves are queued for the same step, yet each is reported as its own drag.
    Input::QueueMouseMove(P(430, 10));
    Step(1);
    Input::QueueMouseUp(P(430, 10));
    Step(1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    // The first drag gives 420 - 402 = 18 and 10, the second 10 and 0. Measured from the press at
    // 400 the sum would be 30 across instead of 28.
    EXPECT_EQ(log->total, Vector2(28, 10)) << "deltas from the last position";
}

TEST_F(UiPointerTest, SliderHandlerFiresOnlyOnChange) {
    auto* slider = GameObject::Find("Canvas/Slider")->GetComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    struct Case {
        float set;
        bool whole;
        float want;
        bool fires;
    };
    // The rows run in order and each starts from the value the last one left, so reordering them
    // changes which should fire. 42 is clamped to 10 and fires; 11 is clamped to the same 10 and
    // does not. With whole numbers on, 2.4 rounds to 2 and fires, 2.2 rounds to 2 again and stays
    // quiet, and 2.6 rounds to 3.
    const Case cases[] = {
        {3, false, 3, true},  {3, false, 3, false},  {42, false, 10, true},  {11, false, 10, false},
        {-1, false, 0, true}, {2.4f, true, 2, true}, {2.2f, true, 2, false}, {2.6f, true, 3, true},
    };
    for (const Case& c : cases) {
        size_t before = seen.size();
        // Set before the value, so that the rounding applies to this row's SetValue. The last row
        // leaves it on for the presses further down.
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value, c.want) << c.set;
        EXPECT_EQ(seen.size() - before, c.fires ? 1u : 0u) << c.set;
    }
    // Puts the slider on a value other than the 8 the press will set, without adding to seen.
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(slider->value, 7);
    // A press three quarters along sets 7.5 rounded to 8; pressing there again changes nothing.
    size_t before = seen.size();
    // The slider is 300 wide and centred, so its left edge is at -150 and 75 is 225 / 300 = 0.75
    // of the way.
    Click(P(75, -200));
    EXPECT_EQ(slider->value, 8);
    Click(P(75, -200));
    // One call for the two clicks together.
    EXPECT_EQ(seen.size() - before, 1u);
}

TEST_F(UiPointerTest, DraggingScrollsTheContentWithinItsView) {
    auto* scroll = GameObject::Find("Canvas/View")->GetComponent<ScrollRect>();
    auto* content = scroll->content.get();
    ASSERT_TRUE(content) << "reference by path inside the scene";
    // The content is 600 high in a view of 200, which leaves 400 to scroll. Its anchoredPosition.y
    // runs from 0 at the top to 400 at the bottom, and the normalized position from 1 down to 0.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4) << "starts at the top";
    Input::QueueMouseMove(P(-400, 0));
    Input::QueueMouseDown(P(-400, 0));
    Step(1);
    for (int y = 10; y <= 100; y += 10) {
        // The steady 3 pixels sideways would show up in anchoredPosition.x if horizontal scrolling
        // were not switched off in the scene.
        Input::QueueMouseMove(P(-400 + 3, static_cast<float>(y)));
        Step(1);
    }
    // The full 100 pixels since the press, so nothing is lost to the drag threshold.
    EXPECT_NEAR(content->anchoredPosition.y, 100, 1e-3) << "follows the pointer up";
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-3) << "not horizontally";
    // 1 - 100 / 400 = 0.75.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4);
    Input::QueueMouseMove(P(-400, 900));
    Step(1);
    // The pointer went up by 900, but the content stops at the 400 there is to scroll.
    EXPECT_NEAR(content->anchoredPosition.y, 400, 1e-3) << "clamped at the bottom end";
    Input::QueueMouseUp(P(-400, 900));
    Step(1);
    EXPECT_FALSE(scroll->dragging());
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the 400 range.
    EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-3);
    EXPECT_EQ(clicks, 0);

    // Elastic: dragged past the end the content lags the pointer, and springs back once let go.
    scroll->movementType = ScrollRect::MovementType::Elastic;
    // Without inertia, only the elastic pull moves the content after the release.
    scroll->inertia = false;
    Input::QueueMouseMove(P(-400, 0));
    Input::QueueMouseDown(P(-400, 0));
    Step(1);
    Input::QueueMouseMove(P(-400, 400));
    Step(1);
    float past = content->anchoredPosition.y;
    EXPECT_GT(past, 400) << "past the end";
    // The drag starts from 200 and goes up by 400, so content that followed fully would be at 600.
    EXPECT_LT(past, 600) << "but less than the pointer";
    Input::QueueMouseUp(P(-400, 400));
    StepSeconds(1.0f);
    // The tolerance is wider than for the clamped positions because the spring approaches the end
    // gradually.
    EXPECT_NEAR(content->anchoredPosition.y, 400, 0.05f) << "back at the end";
}

TEST_F(UiPointerTest, InputFieldTakesTypingThroughItsValidatorAndLimit) {
    auto* field = GameObject::Find("Canvas/Input")->GetComponent<InputField>();
    auto* shown = GameObject::Find("Canvas/Input/Text")->GetComponent<Text>();
    auto* placeholder = GameObject::Find("Canvas/Input/Placeholder")->GetComponent<Text>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    // Called with each typed character; the returned character is the one inserted, and 0 drops
    // it.
    field->onValidateInput = [](const std::string&, int, char32_t ch) -> char32_t {
        return ch == 'x' ? 0 : ch;
    };
    // The placeholder shows while the field is empty.
    EXPECT_TRUE(placeholder->enabled());

    Input::QueueText("ab");
    Step(1);
    EXPECT_EQ(field->text, "") << "typing before the focus does nothing";

    Click(P(0, 150));
    EXPECT_TRUE(field->isFocused());
    // Dropping each x leaves abcdefg, which the limit cuts to abcde. Were rejected characters
    // counted towards the limit, only abc would remain.
    Input::QueueText("axbxcdefg");
    Step(1);
    EXPECT_EQ(field->text, "abcde") << "validator rejects x, limit 5";
    EXPECT_EQ(shown->text, "abcde");
    EXPECT_FALSE(placeholder->enabled());
    Input::QueueKeyDown(KeyCode::Backspace);
    Step(1);
    // Backspace takes the last character, so the caret stands at the end after typing.
    EXPECT_EQ(field->text, "abcd");

    // Clicking elsewhere ends the edit.
    Click(P(400, 0));
    EXPECT_FALSE(field->isFocused());
    // One call, carrying the text as it stood after the Backspace.
    EXPECT_EQ(ended, std::vector<std::string>{"abcd"});
    Input::QueueText("z");
    Step(1);
    EXPECT_EQ(field->text, "abcd");

    // Digits only for an integer field; Return ends the edit.
    field->SetText("");
    // The validator from above stays installed, but none of the characters typed next is an x.
    field->contentType = InputField::ContentType::IntegerNumber;
    Click(P(0, 150));
    Input::QueueText("-1a2.3");
    // Text and Return share one step, and the text has to be taken in before the Return ends the
    // edit.
    Input::QueueKeyDown(KeyCode::Return);
    Step(1);
    // The leading minus is kept while the letter and the point are dropped, giving four
    // characters.
    EXPECT_EQ(field->text, "-123");
    EXPECT_FALSE(field->isFocused());

    // Read-only and inactive event systems take nothing.
    field->readOnly = true;
    Click(P(0, 150));
    // The text has four characters of the five allowed and 9 is a digit, so neither the limit nor
    // the content type would refuse it; only readOnly does.
    Input::QueueText("9");
    Step(1);
    EXPECT_EQ(field->text, "-123");
    field->onEndEdit.RemoveAllListeners();  // `ended` goes before the scene does
}

TEST_F(UiPointerTest, DropdownListPicksAnOptionAndClosesOnAClickOutside) {
    auto* dd = GameObject::Find("Canvas/Dropdown")->GetComponent<Dropdown>();
    dd->AddOptions({"Low", "Medium", "High"});
    std::vector<int> seen;
    dd->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    auto* caption = GameObject::Find("Canvas/Dropdown/Caption")->GetComponent<Text>();
    // Adding options fills the caption at once with the entry at value 0, without a step.
    EXPECT_EQ(caption->text, "Low");
    EXPECT_FALSE(GameObject::Find("Canvas/Dropdown/Template")) << "the template stays hidden";

    Click(P(-400, 250));
    ASSERT_TRUE(dd->IsExpanded());
    // The open list is a separate object named Dropdown List under the dropdown, and its items are
    // named by index from 0 and option text. The path here relies on that naming.
    auto* label = GameObject::Find("Canvas/Dropdown/Dropdown List/Item 1: Medium/Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<Text>()->text, "Medium");
    // The dropdown's lower edge is at 250 - 15 = 235 and the list hangs from it. The first item
    // covers 235 down to 205, the second 205 to 175, so 190 is its middle.
    Click(P(-400, 190));  // the second item: 30 high, below the first
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value, 1);
    EXPECT_EQ(caption->text, "Medium");
    EXPECT_EQ(seen, std::vector<int>{1});

    Click(P(-400, 250));
    ASSERT_TRUE(dd->IsExpanded());
    // The middle of the screen is where the button sits, so this click also shows whether the
    // press gets past the open list's blocker.
    Click(P(0, 0));
    EXPECT_FALSE(dd->IsExpanded()) << "a click elsewhere closes it";
    EXPECT_EQ(clicks, 0) << "and does not reach what is under the blocker";
    // Closing from outside picks nothing and keeps the value.
    EXPECT_EQ(seen, std::vector<int>{1});
    dd->SetValue(1);
    EXPECT_EQ(seen.size(), 1u) << "no change, no handler";
}

}  // namespace

// The screen tests' click: it presses where the widget is drawn and fails, pressing nothing, when a
// player's press there would reach no handler (a button whose only graphic ignores the pointer) or
// another widget (one drawn over it).
TEST_F(UiPointerTest, ClickReachesOnlyAWidgetThatTakesThePressWhereItIsDrawn) {
    EXPECT_TRUE(testsupport::PressReaches(button->gameObject()));
    // Qualified because the Click overloads of this fixture hide the one inherited from
    // EngineFixture, which takes an object instead of a position.
    testsupport::EngineFixture::Click(button->gameObject());
    EXPECT_EQ(clicks, 1);

    // The same button with a text as its only graphic, not a pointer target.
    Object::DestroyImmediate(button->GetComponent<Image>());
    // The image is destroyed immediately beforehand, so this text is the only graphic left to
    // receive a press.
    auto* label = button->gameObject()->AddComponent<Text>();
    label->raycastTarget = false;
    // Kept in a variable so that both the outcome and its message can be checked.
    const auto dead = testsupport::PressReaches(button->gameObject());
    EXPECT_FALSE(dead);
    // The wording tells this failure from the covered case below, which fails for another reason.
    EXPECT_NE(std::string(dead.message()).find("reaches no handler"), std::string::npos) << dead.message();
    // The same text becomes a way in for the press once it accepts the pointer.
    label->raycastTarget = true;
    EXPECT_TRUE(testsupport::PressReaches(button->gameObject()));

    // A pad moved over the button takes the press instead; the helper names it.
    GameObject* pad = GameObject::Find("Canvas/Pad");
    // With a Button the pad has something that handles the press, so it counts as another widget
    // taking it.
    pad->AddComponent<Button>();
    // The pad comes after the button among the canvas's children and is 100 x 100, so at the
    // middle it covers the spot where the button is pressed.
    pad->GetComponent<RectTransform>()->anchoredPosition = Vector2(0, 0);
    const auto covered = testsupport::PressReaches(button->gameObject());
    EXPECT_FALSE(covered);
    EXPECT_NE(std::string(covered.message()).find("Canvas/Pad instead"), std::string::npos)
        << covered.message();

    // No event system: nothing takes a press.
    GameObject::Find("EventSystem")->SetActive(false);
    // The pad is on top and took the press a moment ago, so the inactive event system is the only
    // thing that makes this fail.
    EXPECT_FALSE(testsupport::PressReaches(pad));
}
