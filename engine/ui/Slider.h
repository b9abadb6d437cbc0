// Slider and one-line input field of the retained-mode UI toolkit. Whether a widget takes input is
// its component switch (SetEnabled) and its interactable flag.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along its rectangle (left to
// right); the fill rect's right anchor and the handle rect's anchors follow the value.
class Slider : public Selectable, public IDragHandler {
public:
    float value = 0.0f;  // read; set through SetValue
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;  // only when the value changes

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void Start() override { SetValueWithoutNotify(value); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    float Clamp(float v) const;
    void Place();
    void SetFromPointer(Vector2 screen);
};

class Text;

// One line of text typed while it has the focus (a click on it, or ActivateInputField); the
// focus goes when the event system selects something else or Return is pressed, which ends the
// edit. Typed characters pass the content type, the character limit (in characters) and the
// per-character validator, which returns the character to insert or 0 to reject it.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard = 0,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Password = 7
    };
    std::string text;        // read; set through SetText
    int characterLimit = 0;  // 0: none
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)> onValidateInput;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    void SetText(std::string value);
    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void Start() override { Refresh(); }
    void Update() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;

private:
    bool Accepts(const std::string& current, char32_t ch) const;
    void Refresh();
    bool m_focused = false;
};

}  // namespace engine
