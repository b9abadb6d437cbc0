/*
 * Keeps the one open text entry in a static slot, which owns it together with whoever holds the
 * pointer that Open returned. Input events reach HandleInput, which edits the text of the entry in
 * the slot or closes it. Every way of ending goes through Close, which records the outcome,
 * empties the slot and turns the platform's text input off through the hook.
 */
#include "engine/input/TouchScreenKeyboard.h"

#include <algorithm>

#include "engine/gui/Utf8.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
std::shared_ptr<TouchScreenKeyboard>& OpenEntry() {
    static std::shared_ptr<TouchScreenKeyboard> open;
    return open;
}

void (*&TextInputHook())(bool) {
    static void (*hook)(bool) = nullptr;
    return hook;
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) utf8::Next(s, i);
    return n;
}
}  // namespace

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string_view text) {
    // The old entry must close while it is still in the slot: Close empties the slot and calls the
    // hook only for the entry it finds there.
    if (auto& old = OpenEntry(); old) old->Close(Status::LostFocus);
    auto kb = std::make_shared<TouchScreenKeyboard>();
    kb->text = std::string(text);
    OpenEntry() = kb;
    if (TextInputHook()) TextInputHook()(true);
    return kb;
}

bool TouchScreenKeyboard::visible() {
    return OpenEntry() != nullptr;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::current() {
    return OpenEntry();
}

void TouchScreenKeyboard::Close(Status how) {
    // The first outcome stands, so Cancel after Finish changes nothing.
    if (m_status != Status::Visible) return;
    // Set before the slot is emptied, since that reset may free this object; no member is touched
    // after it.
    m_status = how;
    if (OpenEntry().get() == this) {
        OpenEntry().reset();
        if (TextInputHook()) TextInputHook()(false);
    }
}

void TouchScreenKeyboard::SetTextInputHook(void (*hook)(bool on)) {
    TextInputHook() = hook;
}

void TouchScreenKeyboard::SetActive(bool on) {
    if (!on) Close(Status::LostFocus);
}

void TouchScreenKeyboard::CloseAll() {
    if (auto& kb = OpenEntry()) kb->Close(Status::LostFocus);
}

void TouchScreenKeyboard::HandleInput(const InputEvent& e) {
    auto kb = OpenEntry();
    if (!kb) return;
    if (e.kind == InputEvent::Kind::Text) {
        // A limit of 10 gives 10, 5000 gives 4096, and zero or a negative limit gives 4096.
        size_t limit = kb->characterLimit > 0 ? static_cast<size_t>(std::min(kb->characterLimit, kMaxLength))
                                              : static_cast<size_t>(kMaxLength);
        size_t have = CodePoints(kb->text);
        for (size_t i = 0; i < e.text.size() && have < limit;) {
            char32_t ch = utf8::Next(e.text, i);
            // Control characters are dropped without counting towards the limit.
            if (ch < 0x20 || ch == 0x7F) continue;
            utf8::Append(kb->text, ch);
            ++have;
        }
        return;
    }
    if (e.kind != InputEvent::Kind::KeyDown) return;
    switch (e.key) {
        case KeyCode::Backspace: {
            // Drop the last code point (continuation bytes and its lead byte).
            std::string& t = kb->text;
            while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
            // For a two-byte character such as C3 A9, the loop removed A9 and this removes C3.
            if (!t.empty()) t.pop_back();
            break;
        }
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            kb->Close(Status::Done);
            break;
        case KeyCode::Escape:
            kb->Close(Status::Canceled);
            break;
        default:
            break;
    }
}

}  // namespace engine
