// One-line text fields: focus by click or by name, caret and selection, editing keys, typed text,
// and a horizontal scroll that keeps the caret in view.
#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/gui/GUIState.h"
#include "engine/gui/Utf8.h"

namespace engine {

using detail::State;

namespace {

// It is partly transparent and is also multiplied by GUI::color where it is used; its quad is
// added after the background and before the text.
const Color kSelection(0.25f, 0.5f, 1.0f, 0.45f);

// There is one editor, shared by all fields and owned by one id at a time. Asking for it with
// another id throws away the previous owner's caret, selection and scroll, so ask only on behalf
// of the field that has the keyboard focus.
TextEditor& EditorFor(uint64_t id) {
    auto& s = State();
    if (s.editorOwner != id) {
        // A field that just got the focus starts with the caret after its text.
        s.editorOwner = id;
        s.editor = TextEditor();
        // This stores INT_MAX, not a real position, so the indices must pass through ClampEditor
        // before they index text.
        s.editor.MoveTextEnd();
    }
    return s.editor;
}

void ClampEditor(TextEditor& ed, int length) {
    ed.cursorIndex = std::clamp(ed.cursorIndex, 0, length);
    ed.selectIndex = std::clamp(ed.selectIndex, 0, length);
}

// The field's text laid out in `inner`; text wider than the field runs from its left end so that
// it can scroll.
TextLayout LayoutField(const std::string& text, TextSettings ts, const Rect& inner) {
    // With markup off, tags show as typed and stay characters of the layout, so caret indices
    // count the same characters as the decoded text that HandleKey edits.
    ts.richText = false;
    ts.wordWrap = false;
    TextLayout l = TextLayout::Build(text, ts, inner);
    // Anchors are numbered row by row in threes, so the remainder is the column: MiddleRight is 5,
    // its column is 2, and 5 - 2 = 3 is MiddleLeft. The row is kept.
    int column = static_cast<int>(ts.alignment) % 3;
    if (column != 0 && l.size().x > inner.width) {
        ts.alignment = static_cast<TextAnchor>(static_cast<int>(ts.alignment) - column);
        l = TextLayout::Build(text, ts, inner);
    }
    return l;
}

// An editing key or typed text for the focused field; false when the key is not the field's.
bool HandleKey(const Event& e, std::u32string& u, TextEditor& ed, int limit) {
    // The indices are clamped before a and b are taken, because the caller may have shortened the
    // text or the editor may still hold INT_MAX. Keys that find nothing to do, such as Backspace
    // at the start, still return true so that the event is used up.
    int n = static_cast<int>(u.size());
    ClampEditor(ed, n);
    int a = std::min(ed.cursorIndex, ed.selectIndex), b = std::max(ed.cursorIndex, ed.selectIndex);
    // The range comes from a and b as they were on entry, so this may run only once per key.
    auto eraseSelection = [&] {
        u.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
        ed.cursorIndex = ed.selectIndex = a;
    };
    // With shift held, selectIndex stays behind as the fixed end of the selection; without it both
    // ends meet and the selection is gone.
    auto moveTo = [&](int at) {
        ed.cursorIndex = std::clamp(at, 0, static_cast<int>(u.size()));
        if (!e.shift) ed.selectIndex = ed.cursorIndex;
    };
    switch (e.keyCode) {
        case KeyCode::Backspace:
            if (a != b) {
                eraseSelection();
            } else if (ed.cursorIndex > 0) {
                u.erase(static_cast<size_t>(ed.cursorIndex - 1), 1);
                // Both ends step back with the erased character: in "abc" with the caret at 3,
                // index 2 goes and the caret becomes 2.
                ed.selectIndex = --ed.cursorIndex;
            }
            return true;
        case KeyCode::Delete:
            if (a != b)
                eraseSelection();
            else if (ed.cursorIndex < n)
                u.erase(static_cast<size_t>(ed.cursorIndex), 1);
            return true;
        case KeyCode::LeftArrow:
            // A plain arrow first collapses a selection to its end on that side instead of moving
            // by one: with 2 to 5 selected, Left goes to 2 and Right to 5.
            if (a != b && !e.shift)
                moveTo(a);
            else
                moveTo(ed.cursorIndex - 1);
            return true;
        case KeyCode::RightArrow:
            if (a != b && !e.shift)
                moveTo(b);
            else
                moveTo(ed.cursorIndex + 1);
            return true;
        case KeyCode::Home:
            moveTo(0);
            return true;
        case KeyCode::End:
            moveTo(n);
            return true;
        default:
            break;
    }
    char32_t ch = e.character;
    // Control characters are refused, line feed and tab among them, so typing cannot add a second
    // line.
    bool printable = ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0) && ch <= 0x10FFFF;
    if (!printable || e.control) return false;
    // The selection goes before the limit is tested, so a full field can still be typed over: with
    // a limit of 5 and 2 of 5 characters selected, 3 remain and the new one makes 4.
    if (a != b) eraseSelection();
    // At the limit the character is refused, but the key is still the field's.
    if (static_cast<int>(u.size()) < limit) {
        u.insert(static_cast<size_t>(ed.cursorIndex), 1, ch);
        ed.selectIndex = ++ed.cursorIndex;
    }
    return true;
}

}  // namespace

// Returns null when nothing has the focus or the focused id is not known as a text field. When the
// editor still belongs to another id it is reset for the focused one here, and its indices may
// then lie past the text until the field is next handled.
TextEditor* GUI::FocusedTextEditor() {
    auto& s = State();
    uint64_t id = s.keyboardControl;
    if (id == 0 || !(s.editorOwner == id || s.textFields.count(id) || s.previousTextFields.count(id)))
        return nullptr;
    return &EditorFor(id);
}

bool GUI::TextField(const Rect& position, std::string& text, int maxLength) {
    return TextField(position, text, skin().textField, maxLength);
}

// Edits `text` in place and returns true only for a key press that altered it. The id is taken and
// recorded on every event type, before the switch, whether or not this field handles the event.
bool GUI::TextField(const Rect& position, std::string& text, const GUIStyle& style, int maxLength) {
    auto& s = State();
    uint64_t id = detail::NextControlId();
    s.textFields.insert(id);
    Event& e = detail::CurrentEvent();
    const bool focused = s.keyboardControl == id;
    // A maxLength of 0 or less means the built-in maximum, and larger values are cut to it. The
    // limit only stops typed characters; text that is already longer is left as it is.
    const int limit = maxLength > 0 ? std::min(maxLength, kMaxTextFieldLength) : kMaxTextFieldLength;
    const Rect inner = style.padding.Remove(position);
    Font* font = style.ResolvedFont();

    // The layout is built unscrolled, so the scroll is added back to the pointer: with 51 pixels
    // scrolled out, a click at x 10 is looked up at 61.
    auto caretAt = [&](TextEditor& ed) {
        TextLayout l = LayoutField(text, style.Settings(Color::white(), Color::white()), inner);
        return l.CaretIndexAt(Vector2(e.mousePosition.x + ed.scrollOffset, e.mousePosition.y));
    };
    bool changed = false;
    switch (e.type) {
        case EventType::MouseDown:
            if (detail::PressedOn(e, position)) {
                s.keyboardControl = id;
                s.hotControl = id;
                TextEditor& ed = EditorFor(id);
                ed.cursorIndex = caretAt(ed);
                if (!e.shift) ed.selectIndex = ed.cursorIndex;
                e.Use();
            }
            break;
        case EventType::MouseDrag:
            if (detail::DragHot(e, id)) {
                TextEditor& ed = EditorFor(id);
                // Only the caret follows the pointer; selectIndex keeps the place set by the
                // press, and that makes the selection.
                ed.cursorIndex = caretAt(ed);
            }
            break;
        case EventType::MouseUp:
            detail::ReleaseHot(e, id);
            break;
        case EventType::KeyDown:
            if (focused) {
                std::u32string u = utf8::Decode(text);
                if (HandleKey(e, u, EditorFor(id), limit)) {
                    std::string edited = utf8::Encode(u);
                    // Handled is not the same as edited: caret keys use up the event too, so the
                    // result comes from comparing the strings.
                    changed = edited != text;
                    text = std::move(edited);
                    e.Use();
                }
            }
            break;
        case EventType::Repaint: {
            bool hover = detail::MouseOver(position);
            style.Draw(position, GUIContent::none(), hover, false, focused);
            // The background is already drawn by now; without a face there is nothing to lay out,
            // and AddText below needs a real font.
            if (!font) break;
            const GUIStyleState& state = style.StateFor(hover, false, focused);
            Color tint = detail::Tint(GUI::contentColor, GUI::color);
            TextLayout l = LayoutField(text, style.Settings(state.textColor, tint), inner);
            float scroll = 0;
            Rect caret;
            if (focused) {
                TextEditor& ed = EditorFor(id);
                ClampEditor(ed, static_cast<int>(l.chars().size()));
                caret = l.CaretRect(ed.cursorIndex);
                // Scroll just enough to keep the caret inside, never past the end of the text.
                float caretX = caret.x - inner.x;
                // One pixel is kept for the caret line: with a width of 100, a caret at 150 and no
                // scroll, the offset becomes 51 and the caret lands on pixel 99.
                if (caretX - ed.scrollOffset > inner.width - 1) ed.scrollOffset = caretX - inner.width + 1;
                if (caretX - ed.scrollOffset < 0) ed.scrollOffset = caretX;
                ed.scrollOffset =
                    std::clamp(ed.scrollOffset, 0.0f, std::max(0.0f, l.size().x - inner.width + 1));
                scroll = ed.scrollOffset;
                if (ed.hasSelection()) {
                    Rect from = l.CaretRect(std::min(ed.cursorIndex, ed.selectIndex));
                    Rect to = l.CaretRect(std::max(ed.cursorIndex, ed.selectIndex));
                    detail::AddQuad(Rect(from.x - scroll, from.y, to.x - from.x, from.height),
                                    Rect(0, 0, 1, 1), nullptr, detail::Tint(kSelection, GUI::color), &inner);
                }
            }
            detail::AddText(l, *font, &inner, Vector2(-scroll, 0));
            if (focused)
                detail::AddQuad(Rect(caret.x - scroll, caret.y, 1, caret.height), Rect(0, 0, 1, 1), nullptr,
                                detail::Tint(state.textColor, tint), &inner);
            break;
        }
        default:
            break;
    }
    return changed;
}

}  // namespace engine
