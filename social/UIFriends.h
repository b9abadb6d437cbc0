// The friends screen of the main menu: the player's friends with their presence, the friendship
// requests both ways, the search by account id and the block list. So far it holds the lists the
// friends client fills from the service's rows and the chat it keeps across runs; the screen's
// widgets come with its template. The receiving operations are static and do nothing while no
// screen is open. Main thread only.
//
// The unread chat is written to the preferences whenever the screen goes, whichever way the player
// leaves it (the return button, a joined game, the program closing), once this run's stored chat
// has been read into the store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "social/FriendData.h"

struct FriendsChatMessage;

enum class FriendsTab : int {
    MyFriends = 0,
    FriendshipIncomingRequests = 1,
    FriendshipOutgoingRequests = 2,
    FindFriend = 3,
    BlackList = 4,
    ProfileAndChat = 5,
    None = 10,
};

class UIFriends : public Component {
public:
    // The most rows one list takes from the service; later rows are dropped with a log line.
    static constexpr size_t kMaxRows = 5000;

    static UIFriends* Instance;
    static bool msgloaded;  // the stored chat has been read (or written) in this run

    // Each list is absent until its first row (or search answer) arrives.
    std::optional<std::vector<FriendData>> _friends;
    std::optional<std::vector<FriendData>> _friendshipRequests;
    std::optional<std::vector<FriendData>> _friendshipRequestsOut;
    std::optional<std::vector<FriendData>> _finded;
    std::optional<std::vector<FriendData>> _blackList;

    void Awake() override;
    void OnDestroy() override;
    // Builds the screen once it is made: reads the stored chat.
    void Init();

    // Rows from the service. State 0 begins a list (emptied, made when absent), 2 ends it, any other
    // value appends.
    static void RecvAddFriend(int state, int id, const std::string& name, int status, int avatar, int level,
                              int ip, int port, int unread);
    // A direction of 0 is an incoming request, any other an outgoing one.
    static void RecvAddRequest(int state, int id, const std::string& name, int date, int status, int avatar,
                               int level, int outgoing);
    // Replaces the search result: empty for a negative id.
    static void RecvAddFind(int id, const std::string& name, int status, int avatar, int level);
    static void RecvAddBan(int state, int id, const std::string& name, int status);
    // Empties the list of tab 0 to 4 when it exists; other values do nothing.
    static void ClearTab(int tab);
    static void OnRecvChatMessage(const FriendsChatMessage& message);

    // The stored chat of the signed-in account into the store, once per run; and every unread
    // message of the store back under that account.
    static void LoadMsgs();
    static void SaveMsgs();
};
