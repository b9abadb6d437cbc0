// One message of a friend's chat on the profile page: the friend's bubble on one side, the
// player's on the other. A line is as tall as its bubble; a bubble of one line shrinks to its text.
// Showing a message marks it read. The bubbles show the text as written, markup included.
#pragma once

#include "core/EngineNames.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "social/FriendsChat.h"

class UIFriendsChatLine : public Component {
public:
    // Below this minimum height a line holds a single line of text.
    static constexpr float kOneLineHeight = 30.0f;
    // The bubbles leave this much of the chat area's width free.
    static constexpr float kWidthMargin = 100.0f;
    // A bubble's text stands this much inside it, both sides together (the template's padding).
    static constexpr float kBubblePadX = 16.0f;
    static constexpr float kBubblePadY = 8.0f;

    Ref<engine::Text> _outMessageText;
    Ref<engine::Text> _inMessageText;
    Ref<engine::LayoutElement> _layoutElement;
    Ref<engine::RectTransform> _outMessageRectTr;
    Ref<engine::RectTransform> _inMessageRectTr;
    Ref<engine::ContentSizeFitter> _outContentSizeFitter;
    Ref<engine::ContentSizeFitter> _inContentSizeFitter;
    FriendsChatMessage Message;

    // Shows the message and marks it read in the store; a system message leaves the line empty.
    void SetMessage(FriendsChatMessage& message);
    void UpdateLineHeight();
    void UpdateLineWidth();

private:
    // The bubble of the message's side; none for a system message.
    engine::RectTransform* Bubble() const;
    engine::ContentSizeFitter* Fitter() const;
};
