#include "social/UIFriends.h"

#include "social/FriendsChat.h"

UIFriends* UIFriends::Instance = nullptr;
bool UIFriends::msgloaded = false;

static engine::ComponentType<UIFriends> kUIFriendsType("UIFriends");

namespace {

// Adds a row to the list, which state 0 begins; a row before any first row begins it too, so that
// nothing the service sent is lost.
void AddRow(std::optional<std::vector<FriendData>>& list, int state, const char* what, FriendData row) {
    if (state == 0 || !list) list.emplace();
    if (list->size() >= UIFriends::kMaxRows) return;
    list->push_back(std::move(row));
    if (list->size() == UIFriends::kMaxRows)
        Debug::LogWarningf("friends: the {} list is full at {} rows; further rows are dropped", what,
                           UIFriends::kMaxRows);
}

}  // namespace

void UIFriends::Awake() {
    Instance = this;
}

void UIFriends::OnDestroy() {
    // Every way out of the screen ends here, the program's end included; a store that never read
    // this run's stored chat would write over it.
    if (msgloaded) SaveMsgs();
    if (Instance == this) Instance = nullptr;
}

void UIFriends::Init() {
    LoadMsgs();
}

void UIFriends::RecvAddFriend(int state, int id, const std::string& name, int status, int avatar, int level,
                              int ip, int port, int unread) {
    if (!Instance || state == 2) return;
    FriendData row(name, id, level, static_cast<PlayerStatusEnum>(status), avatar);
    row.SetAddr(ip, port);
    row.SetFriendshipRequest(FriendshipRequestTypes::None);
    row.SetMsgCount(unread);
    AddRow(Instance->_friends, state, "friends", std::move(row));
}

void UIFriends::RecvAddRequest(int state, int id, const std::string& name, int, int status, int avatar,
                               int level, int outgoing) {
    if (!Instance || state == 2) return;
    FriendData row(name, id, level, static_cast<PlayerStatusEnum>(status), avatar);
    row.SetFriendshipRequest(outgoing != 0 ? FriendshipRequestTypes::Outgoing
                                           : FriendshipRequestTypes::Incoming);
    if (outgoing != 0)
        AddRow(Instance->_friendshipRequestsOut, state, "outgoing request", std::move(row));
    else
        AddRow(Instance->_friendshipRequests, state, "incoming request", std::move(row));
}

void UIFriends::RecvAddFind(int id, const std::string& name, int status, int avatar, int level) {
    if (!Instance) return;
    Instance->_finded.emplace();
    if (id >= 0)
        Instance->_finded->emplace_back(name, id, level, static_cast<PlayerStatusEnum>(status), avatar);
}

void UIFriends::RecvAddBan(int state, int id, const std::string& name, int status) {
    if (!Instance || state == 2) return;
    AddRow(Instance->_blackList, state, "block",
           FriendData(name, id, 1, static_cast<PlayerStatusEnum>(status), 1));
}

void UIFriends::ClearTab(int tab) {
    if (!Instance) return;
    std::optional<std::vector<FriendData>>* lists[] = {&Instance->_friends, &Instance->_friendshipRequests,
                                                       &Instance->_friendshipRequestsOut, &Instance->_finded,
                                                       &Instance->_blackList};
    if (tab < 0 || tab >= static_cast<int>(std::size(lists))) return;
    if (*lists[tab]) (*lists[tab])->clear();
}

void UIFriends::OnRecvChatMessage(const FriendsChatMessage&) {}
