// Pointer input through the event system: clicks reach a button exactly once, drags report their
// deltas, a slider's handler fires only on a change, the top-most graphic takes the press, a
// switched-off raycaster or event system lets nothing react.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Screen 1280 x 720, canvas scale 1: canvas units are pixels from the screen's middle.
const char* kScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
    {"name": "Button", "rect": {"sizeDelta": [200, 60]}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Slider", "rect": {"anchoredPosition": [0, -200], "sizeDelta": [300, 20]},
     "components": [{"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 10}]},
    {"name": "Pad", "rect": {"anchoredPosition": [400, 0], "sizeDelta": [100, 100]},
     "components": [{"type": "Image"}]}
  ]}
]})";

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
    static Vector2 P(float dx, float dy) { return Vector2(640 + dx, 360 + dy); }  // y up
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
    Click(P(90, 25));
    EXPECT_EQ(clicks, 2) << "inside near the corner";
    Click(P(0, 0), P(300, 0));
    EXPECT_EQ(clicks, 2) << "released elsewhere";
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
    button->onClick.RemoveAllListeners();
    Click(P(0, 0));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(second, 1);
}

TEST_F(UiPointerTest, NothingReactsWithoutAnActiveEventSystemOrRaycaster) {
    auto* es = GameObject::Find("EventSystem");
    es->SetActive(false);
    Click(P(0, 0));
    EXPECT_EQ(clicks, 0) << "event system inactive";
    es->SetActive(true);
    Step(1);
    Click(P(0, 0));
    EXPECT_EQ(clicks, 1);

    auto* raycaster = GameObject::Find("Canvas")->GetComponent<GraphicRaycaster>();
    raycaster->SetEnabled(false);
    Click(P(0, 0));
    EXPECT_EQ(clicks, 1) << "raycaster off";
    raycaster->SetEnabled(true);

    // A graphic drawn over the button takes the press; one that is no raycast target does not.
    auto* cover = GameObject::Create("Cover");
    auto* rt = cover->AddComponent<RectTransform>();
    rt->SetParent(GameObject::Find("Canvas")->transform(), false);
    auto* img = cover->AddComponent<Image>();
    Step(1);
    Click(P(0, 0));
    EXPECT_EQ(clicks, 1) << "covered";
    img->raycastTarget = false;
    Click(P(0, 0));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointerTest, DragReportsBeginMovesAndEnd) {
    auto* log = GameObject::Find("Canvas/Pad")->AddComponent<DragLog>();
    Input::QueueMouseMove(P(400, 0));
    Input::QueueMouseDown(P(400, 0));
    Input::QueueMouseMove(P(402, 0));  // under the threshold
    Step(1);
    EXPECT_TRUE(log->calls.empty());
    Input::QueueMouseMove(P(420, 10));
    Input::QueueMouseMove(P(430, 10));
    Step(1);
    Input::QueueMouseUp(P(430, 10));
    Step(1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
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
    const Case cases[] = {
        {3, false, 3, true}, {3, false, 3, false},   {42, false, 10, true}, {11, false, 10, false},
        {-1, false, 0, true}, {2.4f, true, 2, true}, {2.2f, true, 2, false}, {2.6f, true, 3, true},
    };
    for (const Case& c : cases) {
        size_t before = seen.size();
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value, c.want) << c.set;
        EXPECT_EQ(seen.size() - before, c.fires ? 1u : 0u) << c.set;
    }
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(slider->value, 7);
    // A press three quarters along sets 7.5 rounded to 8; pressing there again changes nothing.
    size_t before = seen.size();
    Click(P(75, -200));
    EXPECT_EQ(slider->value, 8);
    Click(P(75, -200));
    EXPECT_EQ(seen.size() - before, 1u);
}

}  // namespace
