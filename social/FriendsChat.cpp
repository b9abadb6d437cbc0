/*
 * Holds the chat store as a plain list of conversations searched by account id. AddMessage is the
 * way in: it finds or begins a conversation, applies the two limits and then notifies the friends
 * screen. The readers go through Find too and never begin a conversation.
 */
#include "social/FriendsChat.h"

#include "core/EngineNames.h"
#include "social/UIFriends.h"

std::vector<FriendsChat::Conversation> FriendsChat::_messages;

// A linear search; the pointer leads into _messages, so beginning another conversation or clearing
// the store can invalidate it.
std::vector<FriendsChatMessage>* FriendsChat::Find(int playerId) {
    for (auto& [id, list] : _messages)
        if (id == playerId) return &list;
    return nullptr;
}

void FriendsChat::AddMessage(int playerId, FriendsChatMessage message) {
    auto* list = Find(playerId);
    if (!list) {
        if (_messages.size() >= kMaxConversations) {
            Debug::LogWarningf("chat: {} conversations already; a message for player {} is dropped",
                               kMaxConversations, playerId);
            return;
        }
        list = &_messages.emplace_back(playerId, std::vector<FriendsChatMessage>{}).second;
    }
    // Makes room before appending: with 1000 messages held, the oldest goes and the new one brings
    // the count back to 1000.
    if (list->size() >= kMaxMessages) list->erase(list->begin());
    list->push_back(std::move(message));
    UIFriends::OnRecvChatMessage(list->back());
}

std::span<FriendsChatMessage> FriendsChat::GetMessages(int playerId) {
    auto* list = Find(playerId);
    if (!list) return {};
    return *list;
}

bool FriendsChat::HasMessage(int playerId) {
    // Every message type counts here, the player's own Out messages included, until it is marked
    // read.
    for (const auto& m : GetMessages(playerId))
        if (!m.Readed) return true;
    return false;
}

void FriendsChat::ShowCachedMessages(int playerId) {
    const auto* list = Find(playerId);
    if (!list) return;
    // A copy: the screen may add to the store while it shows a message.
    std::vector<FriendsChatMessage> messages = *list;
    for (auto& m : messages)
        if (m.RemoteId == playerId) UIFriends::OnRecvChatMessage(m);
}

void FriendsChat::Clear() {
    _messages.clear();
}

void FriendsChat::AddDevMessages() {
    Debug::Log("[FriendsChat] AddDevMessages");
    using T = ChatMessageTypes;
    const T first[5] = {T::Out, T::In, T::Out, T::In, T::Out};
    const T second[5] = {T::In, T::Out, T::In, T::Out, T::In};
    // Goes through AddMessage, so the limits and the screen notification apply as for real
    // messages.
    for (int i = 0; i < 5; ++i) AddMessage(0, FriendsChatMessage(0, first[i], "test" + std::to_string(i)));
    for (int i = 0; i < 5; ++i) AddMessage(1, FriendsChatMessage(1, second[i], "test" + std::to_string(i)));
}
