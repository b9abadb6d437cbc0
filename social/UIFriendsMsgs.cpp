// The unread chat in the preferences, per account: "qv_msg_count_<gid>" holds how many messages
// the last save wrote, "qv_msg_<n>_<gid>" each one as "<sender>|<text>|<type>". The text may hold
// '|' itself: a stored message splits at its first and its last '|'.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "core/Main.h"
#include "social/FriendsChat.h"
#include "social/UIFriends.h"

namespace {

std::string CountKey() {
    return "qv_msg_count_" + std::to_string(Main::gid);
}

std::string MessageKey(int n) {
    return "qv_msg_" + std::to_string(n) + "_" + std::to_string(Main::gid);
}

std::optional<int> ParseInt(std::string_view text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

void UIFriends::LoadMsgs() {
    if (msgloaded) return;
    int count = Prefs::GetInt(CountKey(), 0);
    // Saves write the indices 0 to count - 1, one key each: a larger count is no count of ours, and
    // looping to it could take minutes.
    count = std::min<int64_t>(count, static_cast<int64_t>(Prefs::KeyCount()));
    for (int n = 0; n < count; ++n) {
        const std::string key = MessageKey(n);
        if (!Prefs::HasKey(key)) continue;
        const std::string text = Prefs::GetString(key);
        const auto first = text.find('|');
        const auto last = text.rfind('|');
        if (first == std::string::npos || first == last) continue;
        const auto sender = ParseInt(std::string_view(text).substr(0, first));
        const auto type = ParseInt(std::string_view(text).substr(last + 1));
        if (!sender || !type) continue;
        FriendsChat::AddMessage(*sender, FriendsChatMessage(*sender, static_cast<ChatMessageTypes>(*type),
                                                            text.substr(first + 1, last - first - 1)));
    }
    Prefs::SetInt(CountKey(), 0);
    msgloaded = true;
}

void UIFriends::SaveMsgs() {
    int n = 0;
    for (const auto& [id, list] : FriendsChat::_messages) {
        for (const auto& m : list) {
            if (m.Readed) continue;
            Prefs::SetString(MessageKey(n), std::to_string(m.RemoteId) + "|" + m.Text + "|" +
                                                std::to_string(static_cast<int>(m.MessageType)));
            ++n;
        }
    }
    Prefs::SetInt(CountKey(), n);
    msgloaded = true;
}
