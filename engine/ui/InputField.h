#pragma once

#include <functional>
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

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
