// The caret and selection of a one-line text field, kept by the GUI pass for each field between
// frames. Positions count code points; values past the end of the text are clamped when the field
// is next handled, so MoveTextEnd works before the field sees its new text.
#pragma once

#include <climits>

namespace engine {

struct TextEditor {
    int cursorIndex = 0;
    int selectIndex = 0;     // the other end of the selection; equal to cursorIndex when none
    float scrollOffset = 0;  // pixels of text scrolled out at the left, to keep the caret in view

    void MoveTextEnd() { cursorIndex = selectIndex = INT_MAX; }
    void SelectAll() {
        selectIndex = 0;
        cursorIndex = INT_MAX;
    }
    bool hasSelection() const { return cursorIndex != selectIndex; }
};

}  // namespace engine
