/*
 * Edits a string from the frame's input events while the field has the focus. Update gathers the
 * keystrokes in a copy and hands it to SetText, which cuts it to the limit, refreshes the shown
 * text and reports a change. The focus flag is kept apart from the event system's selection, so
 * Update compares the two and ends the edit when they differ.
 */
#include "engine/ui/InputField.h"

#include "engine/gui/Utf8.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

namespace {

size_t CharCount(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Drops bytes from the end up to and including a lead byte, so a multi-byte character goes whole;
// an empty string stays empty.
void PopChar(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

void InputField::SetText(std::string value) {
    if (characterLimit > 0)
        while (CharCount(value) > static_cast<size_t>(characterLimit)) PopChar(value);
    // An unchanged value raises no event, which lets Update call this every frame.
    if (value == text) return;
    text = std::move(value);
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::Refresh() {
    if (Text* t = textComponent.get())
        t->text = contentType == ContentType::Password ? std::string(CharCount(text), '*') : text;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    m_focused = true;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

// The flag is cleared before the event, so a listener that calls back in returns at once and
// onEndEdit fires once per focus.
void InputField::DeactivateInputField() {
    if (!m_focused) return;
    m_focused = false;
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

bool InputField::Accepts(const std::string& current, char32_t ch) const {
    if (ch < 32 || ch == 127) return false;
    bool digit = ch >= '0' && ch <= '9';
    switch (contentType) {
        case ContentType::IntegerNumber:
            // A minus is taken only as the first character, so typing 1-2 gives 12.
            return digit || (ch == '-' && current.empty());
        case ContentType::DecimalNumber:
            return digit || (ch == '-' && current.empty()) ||
                   (ch == '.' && current.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return digit || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        default:
            return true;
    }
}

void InputField::Update() {
    if (!m_focused) return;
    EventSystem* es = EventSystem::current();
    if (!es || es->currentSelectedGameObject() != gameObject() || !IsInteractable()) {
        DeactivateInputField();
        return;
    }
    if (readOnly) return;
    std::string edited = text;
    bool end = false;
    for (const InputEvent& e : Input::FrameEvents()) {
        if (e.kind == InputEvent::Kind::KeyDown) {
            if (e.key == KeyCode::Backspace)
                PopChar(edited);
            else if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter)
                end = true;
            continue;
        }
        // Text that follows Return in the same frame is dropped.
        if (e.kind != InputEvent::Kind::Text || end) continue;
        for (size_t at = 0; at < e.text.size();) {
            char32_t ch = utf8::Next(e.text, at);
            if (characterLimit > 0 && CharCount(edited) >= static_cast<size_t>(characterLimit)) break;
            // Next has already moved at past the character, so skipping it can't stall the loop.
            if (!Accepts(edited, ch)) continue;
            // The index passed is the character count, as typing adds at the end.
            if (onValidateInput) ch = onValidateInput(edited, static_cast<int>(CharCount(edited)), ch);
            if (ch == 0) continue;
            utf8::Append(edited, ch);
        }
    }
    // The text is stored before the edit ends, so onEndEdit receives this frame's typing.
    SetText(std::move(edited));
    if (end) {
        DeactivateInputField();
        es->SetSelectedGameObject(nullptr);
    }
}

// clang-format off
static ComponentType<InputField> kInputFieldType("InputField", detail::SelectableFields<InputField>({
    Field("text", &InputField::text),
    Field("characterLimit", &InputField::characterLimit),
    Field("contentType", &InputField::contentType),
    Field("readOnly", &InputField::readOnly),
    Field("textComponent", &InputField::textComponent),
    Field("placeholder", &InputField::placeholder),
}));
// clang-format on

}  // namespace engine
