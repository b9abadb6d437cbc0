// The chat between the player and friends for the whole run: one conversation per friend, in the
// order the messages came, conversations in the order they began. The friends client adds what the
// service sends; the profile page shows a conversation and marks its messages read; the friends
// list marks a friend whose conversation holds an unread message. Unread messages outlive the run
// through the friends screen's LoadMsgs and SaveMsgs. Static only; main thread only.
//
// Bounds: a service could send without end, so a conversation keeps its last kMaxMessages messages
// and the store at most kMaxConversations conversations (a message that would begin one more is
// dropped with a log line).
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

enum class ChatMessageTypes : int { Out = 0, In = 1, System = 2 };

struct FriendsChatMessage {
    int RemoteId = 0;  // the conversation's other player, whichever side wrote the message
    ChatMessageTypes MessageType = ChatMessageTypes::Out;
    std::string Text;
    bool Readed = false;  // shown (or, for System, handled) on the profile page

    FriendsChatMessage() = default;
    FriendsChatMessage(int senderId, ChatMessageTypes type, std::string text)
        : RemoteId(senderId), MessageType(type), Text(std::move(text)) {}
    void SetReaded() { Readed = true; }
};

class FriendsChat {
public:
    static constexpr size_t kMaxMessages = 1000;
    static constexpr size_t kMaxConversations = 1000;

    using Conversation = std::pair<int, std::vector<FriendsChatMessage>>;
    static std::vector<Conversation> _messages;  // by account id, in the order they began

    // Appends to the player's conversation (begun when there is none) and tells the friends screen.
    static void AddMessage(int playerId, FriendsChatMessage message);
    // The conversation's messages, to read and mark read; empty (and nothing kept) when there is
    // none. Valid until the next AddMessage.
    static std::span<FriendsChatMessage> GetMessages(int playerId);
    // True when the conversation holds an unread message.
    static bool HasMessage(int playerId);
    // Hands the conversation's messages written by or to that player to the friends screen again.
    static void ShowCachedMessages(int playerId);
    static void Clear();
    // A developer aid: ten unread messages in conversations 0 and 1.
    static void AddDevMessages();

private:
    static std::vector<FriendsChatMessage>* Find(int playerId);
};
