// The friends screen of the main menu: the player's friends with their presence, the friendship
// requests both ways, the search by account id, the block list and a friend's profile with the
// chat. It owns the friends client while it is open, turns the player's actions into that client's
// messages (changing its own lists at once, without waiting for the service), fills its lists from
// the rows the service sends and joins a friend's game. The receiving operations are static and do
// nothing while no screen is open. Main thread only.
//
// The unread chat is written to the preferences whenever the screen goes, whichever way the player
// leaves it (the return button, a joined game, the program closing), once this run's stored chat
// has been read into the store.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "social/FriendData.h"

struct FriendsChatMessage;
class FriendClient;
class UIFriendsListItem;
class UIFriendsProfile;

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

    // The search lock grows by this much with every search since the screen opened.
    static constexpr float kSearchLockStep = 3.0f;

    static UIFriends* Instance;
    static Ref<GameObject> _background;  // the preview backdrop made when the screen opened
    static bool msgloaded;               // the stored chat has been read (or written) in this run

    // Set in the template.
    Ref<engine::Text> _header;
    Ref<engine::Button> _returnButton;
    std::vector<Ref<engine::Button>> _deselectItemsButtons;
    std::vector<Ref<engine::Button>> _rightButtons;
    std::vector<Ref<engine::Image>> _rightButtonsImages;
    Ref<engine::Button> _searchButton, _sortByUnreadMessagesButton;
    Ref<GameObject> _waitingMessageGO;
    Ref<engine::Text> _waitingMessage;
    Ref<GameObject> _searchInputGO;
    Ref<GameObject> _friendsListGO;  // the list's viewport
    Ref<engine::RectTransform> _friendsListContent;
    Ref<engine::Scrollbar> _scrollbar;
    Ref<GameObject> _friendsTabsButtonsPanel;
    Ref<engine::Button> _incomingFriendshipButton, _outgouingFriendshipButton;
    Ref<GameObject> _selectedItemPanel;
    Ref<engine::RectTransform> _selectedItemRect;
    Ref<UIFriendsListItem> _selectedItemInfo;
    Ref<GameObject> _profileGO;
    Ref<UIFriendsProfile> _profile;

    // Made when the screen is built.
    Ref<FriendClient> csFC;
    FriendsTab _selectedTab = FriendsTab::MyFriends;
    FriendsTab _previousSelectedTab = FriendsTab::MyFriends;
    std::vector<Ref<UIFriendsListItem>> _friendsItems;
    Ref<UIFriendsListItem> _selectedItem, _selectedDownItem;
    int _gridColumnsCount = 1;
    bool _rowAlign = false;
    float _scrollbarStoredPosition = 1.0f;
    float _lastSearchTime = 0.0f;
    int _searchCount = 0;
    bool _friendshipRequestMessageIsActive = false;
    std::shared_ptr<engine::Template> _playerInfoPrefab;
    Ref<engine::InputField> _searchInputField;
    Ref<engine::LayoutElement> _inputFieldLayoutElement;
    Ref<engine::GridLayoutGroup> _friendsListGroup;

    std::string sHeaderMain, sWaitingInfo, sHeaderInReq, sHeaderOutReq, sHeaderSearch, sHeaderBlock,
        sMessageBlockSearch, sSendReq, sSearchInput, sButtonInReq, sButtonOutReq;

    // Each list is absent until its first row (or search answer) arrives.
    std::optional<std::vector<FriendData>> _friends;
    std::optional<std::vector<FriendData>> _friendshipRequests;
    std::optional<std::vector<FriendData>> _friendshipRequestsOut;
    std::optional<std::vector<FriendData>> _finded;
    std::optional<std::vector<FriendData>> _blackList;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Builds the screen once it is made: binds its controls, reads its texts and the stored chat.
    void Init();

    // Opens the screen on a tab (one screen at most: a second open only changes the tab), or
    // closes it.
    static void SetActive(bool active, int tab);
    static void SetActiveProfile(int playerId);

    void SelectTab(int tab);
    void FillFriendsList(FriendsTab tab, const std::optional<std::vector<FriendData>>& list);
    void CalcGridColumnsCountAndUpdateInputField();
    // Columns of a grid in a viewport: at least 1, so that the row below a selection is a row.
    static int GridColumns(float viewportWidth, float cellWidth, float spacing);
    // Friends in a game first, then online, then offline (any other status last), each by name;
    // with considerUnread those with unread chat before all. Stable.
    static std::vector<FriendData> SortListByStatus(const std::vector<FriendData>& list, bool considerUnread);
    void UnreadMessagesToUp();
    void OnSearchPlayer();
    void UpdateSearchLockTimer();
    // "m:ss" of whole seconds.
    static std::string LockText(int seconds);
    void OnSelectItem(UIFriendsListItem* row);
    void OnScrollbarValueChanged(float value);
    void OnReturnMenu();
    int GetArrayIndex(const UIFriendsListItem* row) const;

    static void DeselectItems();
    static void SetFriendshipRequestMessage(const std::string& name);
    static void SendMessage(int uid, const std::string& text);
    static void ReturnMenu();
    static void SetHeader(const std::string& text);
    static FriendData* TryGetFriendlistUser(int uid);
    static FriendData* TryGetRequestUser(int uid);
    static FriendData* TryGetRequestUserOut(int uid);
    static FriendData* TryGetBanlistUser(int uid);
    static void RemoveSelectedItemFromFriends(int uid);
    static void RemoveSelectedItemFromRequestlist(int uid);
    static void RemoveSelectedItemFromRequestlistOut(int uid);
    static void RemoveSelectedItemFromBanlist(int uid);
    // Joins the game server a friend plays on; a friend with no server gives the failed-join notice.
    static void JoinGame(const FriendData& friendData);
    static void OnRecvPlayerProfile(const FriendData& data, const std::optional<FriendStatsData>& stats);
    // A remote text made safe to show inside markup: no tag of it is read as one.
    static std::string EscapeMarkup(const std::string& text);

    const std::optional<std::vector<FriendData>>& GetFriends() const { return _friends; }
    const std::optional<std::vector<FriendData>>& GetRequestlist() const { return _friendshipRequests; }
    const std::optional<std::vector<FriendData>>& GetRequestlistOut() const { return _friendshipRequestsOut; }
    const std::optional<std::vector<FriendData>>& GetFindedFriends() const { return _finded; }
    const std::optional<std::vector<FriendData>>& GetBlackList() const { return _blackList; }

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
    static void OnRecvChatMessage(FriendsChatMessage& message);

    // The stored chat of the signed-in account into the store, once per run; and every unread
    // message of the store back under that account.
    static void LoadMsgs();
    static void SaveMsgs();

private:
    Routine SelectItem(Ref<UIFriendsListItem> row);
    void ShowWaiting(bool on);
    void ShowCaption(const Ref<engine::Button>& button, const std::string& text);
    void PlaceOverlay(UIFriendsListItem* row);
    // Removes the entry of that id from the list and rebuilds the tab on show at the same scroll.
    static void RemoveFrom(std::optional<std::vector<FriendData>> UIFriends::*list, int uid);
};
