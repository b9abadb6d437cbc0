// Each UI widget registers itself beside its class: a scene names every one by type and its fields
// arrive through the shared codecs (rectangles, vectors, paddings, colour blocks, the graphic and
// selectable base fields).
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Loads one JSON scene through the fixture, steps it, then finds the objects by path and compares
// their component fields with the numbers written in the scene. The five children of the canvas
// each exercise different field kinds: rectangles and colours, a border, enums and path
// references, padding, and a colour block. Scene text and assertions are a pair, so a value
// changed in one must be changed in the other.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Raw", "rect": {}, "components": [{"type": "RawImage", "uvRect": [0.25, 0.5, 0.5, 0.25],
                                                "color": [1, 0, 0, 0.5], "raycastTarget": false}]},
    {"name": "Framed", "rect": {}, "components": [{"type": "Image", "border": [1, 2, 3, 4]}]},
    {"name": "Bar", "rect": {}, "components": [{"type": "Image"},
        {"type": "Scrollbar", "direction": 2, "value": 0.25, "size": 0.5, "handleRect": "Canvas/Bar/Handle",
         "interactable": false}],
     "children": [{"name": "Handle", "rect": {}}]},
    {"name": "Row", "rect": {}, "components": [
        {"type": "HorizontalLayoutGroup", "padding": [1, 2, 3, 4], "spacing": 6, "childControlWidth": false},
        {"type": "ContentSizeFitter", "horizontalFit": 2}]},
    {"name": "Check", "rect": {}, "components": [{"type": "Image"},
        {"type": "Toggle", "isOn": true, "graphic": "Canvas/Check/Mark"},
        {"type": "Button", "colors": {"highlightedColor": [0, 1, 0, 1], "colorMultiplier": 2}}],
     "children": [{"name": "Mark", "rect": {}, "components": [{"type": "Text", "text": "x"}]}]}
  ]}
]})";

class UiFieldCodecsTest : public testsupport::EngineFixture {};

TEST_F(UiFieldCodecsTest, SceneFieldsReachEveryWidget) {
    LoadSceneJson(kScene);
    Step(1);

    auto* raw = GameObject::Find("Canvas/Raw")->GetComponent<RawImage>();
    ASSERT_NE(raw, nullptr);
    // The array is read as x, y, width, height. Quarters and halves are exact in binary, so
    // equality needs no tolerance.
    EXPECT_EQ(raw->uvRect, Rect(0.25f, 0.5f, 0.5f, 0.25f));
    EXPECT_EQ(raw->color, Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(raw->raycastTarget);

    auto* framed = GameObject::Find("Canvas/Framed")->GetComponent<Image>();
    ASSERT_NE(framed, nullptr);
    // Four different numbers, so two swapped components would show.
    EXPECT_EQ(framed->border, Vector4(1, 2, 3, 4));

    auto* bar = GameObject::Find("Canvas/Bar")->GetComponent<Scrollbar>();
    ASSERT_NE(bar, nullptr);
    // Scenes store the direction as a number, and 2 has to mean BottomToTop; renumbering the enum
    // would change what existing scenes load.
    EXPECT_EQ(bar->direction, Scrollbar::Direction::BottomToTop);
    EXPECT_FLOAT_EQ(bar->value, 0.25f);
    EXPECT_FLOAT_EQ(bar->size, 0.5f);
    EXPECT_FALSE(bar->interactable);
    // The path names a child that appears later in the JSON than the scrollbar itself, so the
    // reference has to resolve even though its target is read afterwards.
    ASSERT_TRUE(bar->handleRect);
    EXPECT_EQ(bar->handleRect->gameObject()->name, "Handle");

    GameObject* row = GameObject::Find("Canvas/Row");
    auto* group = row->GetComponent<HorizontalLayoutGroup>();
    ASSERT_NE(group, nullptr);
    // Padding arrays run left, right, top, bottom.
    EXPECT_EQ(group->padding.left, 1);
    EXPECT_EQ(group->padding.right, 2);
    EXPECT_EQ(group->padding.top, 3);
    EXPECT_EQ(group->padding.bottom, 4);
    EXPECT_FLOAT_EQ(group->spacing, 6);
    EXPECT_FALSE(group->childControlWidth);
    auto* fitter = row->GetComponent<ContentSizeFitter>();
    ASSERT_NE(fitter, nullptr);
    EXPECT_EQ(fitter->horizontalFit, ContentSizeFitter::FitMode::PreferredSize);

    GameObject* check = GameObject::Find("Canvas/Check");
    auto* toggle = check->GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn);
    // The path names an object, but the field holds a graphic on it, here the Text of Mark.
    ASSERT_TRUE(toggle->graphic);
    EXPECT_EQ(toggle->graphic->gameObject()->name, "Mark");
    auto* button = check->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->colors.highlightedColor, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(button->colors.colorMultiplier, 2);
    // The scene gives only two colour block keys. Comparing with a default ColorBlock keeps this
    // check right if the default pressed colour changes.
    EXPECT_EQ(button->colors.pressedColor, ColorBlock().pressedColor) << "missing keys keep theirs";
}

}  // namespace
