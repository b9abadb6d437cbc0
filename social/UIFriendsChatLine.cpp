/*
 * Shows one chat message in the incoming or the outgoing bubble. SetMessage comes first: it copies
 * the message, picks the bubble, sizes it to the wrapped text and marks the message read.
 * UpdateLineHeight then passes the bubble's height to the layout element, and UpdateLineWidth
 * judges by that height whether the bubble may shrink, so the two run in that order.
 */
#include "social/UIFriendsChatLine.h"

#include "engine/gui/Font.h"
#include "engine/gui/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "social/UIFriendsProfile.h"

static engine::ComponentType<UIFriendsChatLine> kUIFriendsChatLineType(
    "UIFriendsChatLine",
    {
        engine::Field("_outMessageText", &UIFriendsChatLine::_outMessageText),
        engine::Field("_inMessageText", &UIFriendsChatLine::_inMessageText),
        engine::Field("_layoutElement", &UIFriendsChatLine::_layoutElement),
        engine::Field("_outMessageRectTr", &UIFriendsChatLine::_outMessageRectTr),
        engine::Field("_inMessageRectTr", &UIFriendsChatLine::_inMessageRectTr),
        engine::Field("_outContentSizeFitter", &UIFriendsChatLine::_outContentSizeFitter),
        engine::Field("_inContentSizeFitter", &UIFriendsChatLine::_inContentSizeFitter),
    });

namespace {

void Show(engine::RectTransform* rt, bool on) {
    if (rt) rt->gameObject()->SetActive(on);
}

// The height of the text wrapped at `width`: the layout pass sizes a text to one line, so the
// bubble's height is taken from here.
float WrappedHeight(const engine::Text& text, float width) {
    auto font = text.font ? text.font : engine::Font::Default();
    // Without a font the height is 0, and the bubble gets only its padding.
    if (!font) return 0;
    engine::TextSettings s;
    s.font = font.get();
    s.fontSize = engine::Font::ClampSize(text.fontSize);
    s.fontStyle = text.fontStyle;
    s.richText = text.supportRichText;
    s.wordWrap = true;
    // The huge height leaves the text unbounded downwards, so only the width forces wrapping.
    return engine::TextLayout::Build(text.text, s, engine::Rect(0, 0, width, 1e6f)).size().y;
}

}  // namespace

void UIFriendsChatLine::SetMessage(FriendsChatMessage& message) {
    Message = message;
    // Both are hidden first, so a line used again shows one side at most, and a message of any
    // other type shows none.
    Show(_outMessageRectTr.get(), false);
    Show(_inMessageRectTr.get(), false);
    const float w = UIFriendsProfile::ChatWidth - kWidthMargin;
    engine::RectTransform* rt = nullptr;
    engine::Text* text = nullptr;
    if (message.MessageType == ChatMessageTypes::In) {
        rt = _inMessageRectTr.get();
        text = _inMessageText.get();
    } else if (message.MessageType == ChatMessageTypes::Out) {
        rt = _outMessageRectTr.get();
        text = _outMessageText.get();
    }
    if (rt) {
        Show(rt, true);
        rt->sizeDelta = Vector2(w, rt->sizeDelta.y);
    }
    if (text) {
        // A friend's text is shown as written, never read as markup.
        text->supportRichText = false;
        text->text = message.Text;
        // The text wraps inside the padding, so the padding comes off the width before measuring
        // and is added to the height after: text 40 high gives 40 + kBubblePadY.
        if (rt) rt->sizeDelta.y = WrappedHeight(*text, w - kBubblePadX) + kBubblePadY;
    }
    // The copy was taken before this point, so the caller's message and the copy are each marked.
    message.SetReaded();
    Message.SetReaded();
}

engine::RectTransform* UIFriendsChatLine::Bubble() const {
    switch (Message.MessageType) {
        case ChatMessageTypes::In:
            return _inMessageRectTr.get();
        case ChatMessageTypes::Out:
            return _outMessageRectTr.get();
        default:
            return nullptr;
    }
}

engine::ContentSizeFitter* UIFriendsChatLine::Fitter() const {
    switch (Message.MessageType) {
        case ChatMessageTypes::In:
            return _inContentSizeFitter.get();
        case ChatMessageTypes::Out:
            return _outContentSizeFitter.get();
        default:
            return nullptr;
    }
}

void UIFriendsChatLine::UpdateLineHeight() {
    auto* rt = Bubble();
    if (!rt || !_layoutElement) return;
    _layoutElement->minHeight = rt->rect().height;
}

void UIFriendsChatLine::UpdateLineWidth() {
    auto* fitter = Fitter();
    if (!fitter || !_layoutElement) return;
    // Only a bubble of one line shrinks to its text; a taller one keeps the full width it was
    // wrapped at.
    if (_layoutElement->minHeight < kOneLineHeight)
        fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
}
