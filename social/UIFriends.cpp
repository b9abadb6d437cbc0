/*
 * Runs the single friends screen: SetActive builds it from a template, Init binds its controls and
 * SelectTab shows a tab. The static receivers reach the screen through Instance and gather rows
 * into optional lists; lists sent in parts redraw only at their ending row, and only if their tab
 * is on show. Removals go through RemoveFrom, which edits the list and rebuilds the tab. The
 * lookups return pointers into the vectors, so a later row or removal can leave such a pointer
 * dangling. The friends client sits on goCore, apart from the screen's object, and is made and
 * destroyed along with the screen.
 */
#include "social/UIFriends.h"

#include <fmt/format.h>

#include "core/Lang.h"
#include "core/Main.h"
#include "core/UIManager.h"
#include "engine/input/Input.h"
#include "inventory/GUIPreview.h"
#include "match/ControllTouch.h"
#include "menus/GUIMain.h"
#include "net/Client.h"
#include "net/ClientHooks.h"
#include "social/FriendsChat.h"
#include "social/UIFriendsListItem.h"
#include "social/UIFriendsProfile.h"
#include "social/services/FriendClient.h"

UIFriends* UIFriends::Instance = nullptr;
Ref<GameObject> UIFriends::_background;
bool UIFriends::msgloaded = false;

// The template fills these members by the names given here, before SetActive calls Init to bind
// the controls.
static engine::ComponentType<UIFriends> kUIFriendsType(
    "UIFriends", {
                     engine::Field("_header", &UIFriends::_header),
                     engine::Field("_returnButton", &UIFriends::_returnButton),
                     engine::Field("_deselectItemsButtons", &UIFriends::_deselectItemsButtons),
                     engine::Field("_rightButtons", &UIFriends::_rightButtons),
                     engine::Field("_rightButtonsImages", &UIFriends::_rightButtonsImages),
                     engine::Field("_searchButton", &UIFriends::_searchButton),
                     engine::Field("_sortByUnreadMessagesButton", &UIFriends::_sortByUnreadMessagesButton),
                     engine::Field("_waitingMessageGO", &UIFriends::_waitingMessageGO),
                     engine::Field("_waitingMessage", &UIFriends::_waitingMessage),
                     engine::Field("_searchInputGO", &UIFriends::_searchInputGO),
                     engine::Field("_friendsListGO", &UIFriends::_friendsListGO),
                     engine::Field("_friendsListContent", &UIFriends::_friendsListContent),
                     engine::Field("_scrollbar", &UIFriends::_scrollbar),
                     engine::Field("_friendsTabsButtonsPanel", &UIFriends::_friendsTabsButtonsPanel),
                     engine::Field("_incomingFriendshipButton", &UIFriends::_incomingFriendshipButton),
                     engine::Field("_outgouingFriendshipButton", &UIFriends::_outgouingFriendshipButton),
                     engine::Field("_selectedItemPanel", &UIFriends::_selectedItemPanel),
                     engine::Field("_selectedItemRect", &UIFriends::_selectedItemRect),
                     engine::Field("_selectedItemInfo", &UIFriends::_selectedItemInfo),
                     engine::Field("_profileGO", &UIFriends::_profileGO),
                     engine::Field("_profile", &UIFriends::_profile),
                 });

namespace {

// Adds a row to the list, which state 0 begins; a row before any first row begins it too, so that
// nothing the service sent is lost.
void AddRow(std::optional<std::vector<FriendData>>& list, int state, const char* what, FriendData row) {
    // The row that begins a list is also kept: states 0, 1, 1 leave three rows. Beginning a list
    // again throws away its old rows, and pointers into them die with it.
    if (state == 0 || !list) list.emplace();
    if (list->size() >= UIFriends::kMaxRows) return;
    list->push_back(std::move(row));
    // Tested right after the push, so the warning comes once per filling, with row 5000; row 5001
    // already stops at the check above.
    if (list->size() == UIFriends::kMaxRows)
        Debug::LogWarningf("friends: the {} list is full at {} rows; further rows are dropped", what,
                           UIFriends::kMaxRows);
}

// Returns the first entry with that id, or null for an absent list or unknown id. The pointer
// holds only until the list next grows, shrinks or is sorted.
FriendData* Find(std::optional<std::vector<FriendData>>& list, int uid) {
    if (!list) return nullptr;
    for (auto& f : *list)
        if (f.ID == uid) return &f;
    return nullptr;
}

}  // namespace

// --- life

void UIFriends::Awake() {
    Instance = this;
}

void UIFriends::Update() {
    UpdateSearchLockTimer();
}

void UIFriends::OnDestroy() {
    // Every way out of the screen ends here, the program's end included; a store that never read
    // this run's stored chat would write over it.
    if (msgloaded) SaveMsgs();
    // SetActive may have cleared Instance already, and a new screen may have opened before this
    // object goes. Without the comparison the old screen would wipe out the new one's pointer.
    if (Instance == this) Instance = nullptr;
}

// Closing works whether or not a screen is open. Opening builds the screen once; when one is
// already up, only the tab selection at the end runs.
void UIFriends::SetActive(bool active, int tab) {
    if (!active) {
        if (Instance) {
            // The client is a component of goCore, so destroying the screen's object would not
            // take it along.
            if (Instance->csFC) Object::Destroy(Instance->csFC.get());
            if (_background) Object::Destroy(_background.get());
            _background = nullptr;
            GameObject* go = Instance->gameObject();
            // Gone at once for the receivers: a row arriving before the end of the frame finds no
            // screen. The chat is still saved when the object goes.
            Instance = nullptr;
            Object::Destroy(go);
        }
        // Outside the check above, so the canvas is hidden even if no screen was open.
        if (UIManager::CanvasUI) UIManager::CanvasUI->gameObject()->SetActive(false);
        return;
    }
    if (!Instance) {
        if (UIManager::CanvasUI) UIManager::CanvasUI->gameObject()->SetActive(true);
        auto t = engine::Template::Load("prefabs/friends/Friends");
        GameObject* go =
            t ? engine::Instantiate(
                    *t, UIManager::CanvasUI ? UIManager::CanvasUI->gameObject()->transform() : nullptr)
              : nullptr;
        auto* screen = go ? go->GetComponent<UIFriends>() : nullptr;
        if (!screen) {
            Debug::LogWarning("friends: the screen's template \"prefabs/friends/Friends\" is missing");
            // An object made from a template that lacks the UIFriends component is removed again,
            // so that it isn't left on the canvas without an owner.
            if (go) Object::Destroy(go);
            return;
        }
        // Set before Init, so the static operations already find the screen while it is being set
        // up.
        Instance = screen;
        screen->Init();
        ControllTouch::active = false;
        if (Main::goEventSystem) Main::goEventSystem->SetActive(true);
        GUIPreview::HideMenu();
        if (Main::OptimizedInventory) GUIMain::HideBackgroundScene();
        if (auto back = engine::Template::Load("prefabs/preview_back")) {
            GameObject* b = engine::Instantiate(*back);
            b->name = "preview_back";
            _background = b;
        }
        // Added after Init, so the controls are bound and LoadMsgs has run before the client
        // exists.
        if (Main::goCore) screen->csFC = Main::goCore->AddComponent<FriendClient>();
    }
    Instance->SelectTab(tab);
}

// Opens the screen if needed, or just changes its tab, and then names the player. Instance is
// tested again because opening fails when the template is missing.
void UIFriends::SetActiveProfile(int playerId) {
    SetActive(true, static_cast<int>(FriendsTab::ProfileAndChat));
    if (Instance && Instance->_profile) Instance->_profile->SetPlayer(playerId);
}

// Runs once per screen, from SetActive. Template members may be unset: each control is checked
// before use, so a missing one loses its function without stopping the rest.
void UIFriends::Init() {
    _playerInfoPrefab = engine::Template::Load("prefabs/friends/friend_info_panel");
    if (_searchInputGO) {
        // Found before the listeners are bound, since the search field's own listener below
        // depends on it.
        _searchInputField = _searchInputGO->GetComponent<engine::InputField>();
        _inputFieldLayoutElement = _searchInputGO->GetComponent<engine::LayoutElement>();
    }
    if (_friendsListContent) _friendsListGroup = _friendsListContent->GetComponent<engine::GridLayoutGroup>();
    auto bind = [](const Ref<engine::Button>& b, std::function<void()> f) {
        if (b) b->onClick.AddListener(std::move(f));
    };
    bind(_returnButton, [this] { OnReturnMenu(); });
    // The four tab buttons: friends, requests, search, block list.
    const int tabs[4] = {0, 1, 3, 4};
    // Index and tab differ from the third button on: index 2 opens tab 3. Tab 2, the outgoing
    // requests, has its own button bound below. The tab number is copied into the handler because
    // the array is gone by the time of a click.
    for (size_t i = 0; i < _rightButtons.size() && i < 4; ++i)
        bind(_rightButtons[i], [this, tab = tabs[i]] { SelectTab(tab); });
    bind(_incomingFriendshipButton, [this] { SelectTab(1); });
    bind(_outgouingFriendshipButton, [this] { SelectTab(2); });
    if (_searchInputField)
        _searchInputField->onEndEdit.AddListener([this](const std::string&) {
            // The end of editing alone doesn't start a search: Enter must be down at that moment,
            // so leaving the field in another way searches nothing.
            if (engine::Input::GetKey(engine::KeyCode::Return) ||
                engine::Input::GetKey(engine::KeyCode::KeypadEnter))
                OnSearchPlayer();
        });
    bind(_searchButton, [this] { OnSearchPlayer(); });
    bind(_sortByUnreadMessagesButton, [this] {
        UnreadMessagesToUp();
        // Unread chat has just moved its friends to the front, so the list goes back to 1, the
        // position a new screen starts with.
        if (_scrollbar) _scrollbar->SetValue(1.0f);
    });
    if (_scrollbar) _scrollbar->onValueChanged.AddListener([this](float v) { OnScrollbarValueChanged(v); });
    for (auto& b : _deselectItemsButtons) bind(b, [] { DeselectItems(); });
    if (_selectedItemInfo) _selectedItemInfo->Init(true);
    if (_selectedItemPanel) _selectedItemPanel->SetActive(false);
    if (_profile) _profile->Init(engine::Template::Load("prefabs/friends/friends_chat_line"));
    // Read once per screen: a change of language reaches these texts when the screen is next
    // built.
    sHeaderMain = Lang::GetString("FRIEND_HEADER_MAIN");
    sWaitingInfo = Lang::GetString("FRIEND_PROFILE_WAIT");
    sHeaderInReq = Lang::GetString("FRIEND_HEADER_IN_REQ");
    sHeaderOutReq = Lang::GetString("FRIEND_HEADER_OUT_REQ");
    sHeaderSearch = Lang::GetString("FRIEND_HEADER_SEARCH");
    sHeaderBlock = Lang::GetString("FRIEND_HEADER_BLOCK");
    sMessageBlockSearch = Lang::GetString("FRIEND_SEARCH_TIMER");
    sSendReq = Lang::GetString("FRIEND_SEND_REQ");
    sSearchInput = Lang::GetString("FRIEND_SEARCH_INPUT");
    sButtonInReq = Lang::GetString("FRIEND_BUTTON_IN_REQ");
    sButtonOutReq = Lang::GetString("FRIEND_BUTTON_OUT_REQ");
    ShowCaption(_incomingFriendshipButton, sButtonInReq);
    ShowCaption(_outgouingFriendshipButton, sButtonOutReq);
    LoadMsgs();
}

void UIFriends::ShowCaption(const Ref<engine::Button>& button, const std::string& text) {
    if (!button) return;
    if (auto* t = button->gameObject()->GetComponentInChildren<engine::Text>(true)) t->text = text;
}

// --- rows from the service

void UIFriends::RecvAddFriend(int state, int id, const std::string& name, int status, int avatar, int level,
                              int ip, int port, int unread) {
    if (!Instance) return;
    // The ending row carries no friend, and its other fields are ignored. Sorting waits for it, so
    // the list is sorted once rather than with each row.
    if (state == 2) {
        // The sorted copy replaces the whole list, so a pointer taken from TryGetFriendlistUser
        // before this must not be used after it.
        if (Instance->_friends) Instance->_friends = SortListByStatus(*Instance->_friends, false);
        if (Instance->_selectedTab == FriendsTab::MyFriends) Instance->SelectTab(0);
        return;
    }
    FriendData row(name, id, level, static_cast<PlayerStatusEnum>(status), avatar);
    // Kept with the row because JoinGame takes the server to connect to from it.
    row.SetAddr(ip, port);
    row.SetFriendshipRequest(FriendshipRequestTypes::None);
    row.SetMsgCount(unread);
    AddRow(Instance->_friends, state, "friends", std::move(row));
}

void UIFriends::RecvAddRequest(int state, int id, const std::string& name, int, int status, int avatar,
                               int level, int outgoing) {
    if (!Instance) return;
    if (state == 2) {
        // One ending row serves both directions, so whichever request tab is on show is rebuilt,
        // and the player stays on it.
        const auto tab = Instance->_selectedTab;
        if (tab == FriendsTab::FriendshipIncomingRequests || tab == FriendsTab::FriendshipOutgoingRequests)
            Instance->SelectTab(static_cast<int>(tab));
        return;
    }
    FriendData row(name, id, level, static_cast<PlayerStatusEnum>(status), avatar);
    row.SetFriendshipRequest(outgoing != 0 ? FriendshipRequestTypes::Outgoing
                                           : FriendshipRequestTypes::Incoming);
    // Each direction has its own list, and state 0 restarts only the one its row belongs to: an
    // outgoing row with state 0 leaves the incoming requests as they were.
    if (outgoing != 0)
        AddRow(Instance->_friendshipRequestsOut, state, "outgoing request", std::move(row));
    else
        AddRow(Instance->_friendshipRequests, state, "incoming request", std::move(row));
}

void UIFriends::RecvAddFind(int id, const std::string& name, int status, int avatar, int level) {
    if (!Instance) return;
    // An answer that found nobody leaves a present but empty list, which differs from the absent
    // list before any answer. Id 0 counts as found.
    Instance->_finded.emplace();
    if (id >= 0)
        Instance->_finded->emplace_back(name, id, level, static_cast<PlayerStatusEnum>(status), avatar);
    Instance->FillFriendsList(FriendsTab::FindFriend, Instance->_finded);
}

void UIFriends::RecvAddBan(int state, int id, const std::string& name, int status) {
    if (!Instance) return;
    if (state == 2) {
        if (Instance->_selectedTab == FriendsTab::BlackList) Instance->SelectTab(4);
        return;
    }
    // A block row brings no level or avatar, so both are filled with 1.
    AddRow(Instance->_blackList, state, "block",
           FriendData(name, id, 1, static_cast<PlayerStatusEnum>(status), 1));
}

void UIFriends::ClearTab(int tab) {
    if (!Instance) return;
    // The order must follow the FriendsTab values, since the tab number is the index: 3 is the
    // search result, 4 the block list.
    std::optional<std::vector<FriendData>>* lists[] = {&Instance->_friends, &Instance->_friendshipRequests,
                                                       &Instance->_friendshipRequestsOut, &Instance->_finded,
                                                       &Instance->_blackList};
    // ProfileAndChat (5) and None (10) have no list and stop here.
    if (tab < 0 || tab >= static_cast<int>(std::size(lists))) return;
    // Emptied but not made absent, so a cleared list still counts as one that has arrived.
    if (*lists[tab]) (*lists[tab])->clear();
}

void UIFriends::OnRecvChatMessage(FriendsChatMessage& message) {
    // On any other tab the message is left untouched for the caller.
    if (!Instance || Instance->_selectedTab != FriendsTab::ProfileAndChat || !Instance->_profile) return;
    Instance->_profile->OnRecvChatMessage(message);
}

void UIFriends::OnRecvPlayerProfile(const FriendData& data, const std::optional<FriendStatsData>& stats) {
    if (!Instance || Instance->_selectedTab != FriendsTab::ProfileAndChat || !Instance->_profile) return;
    Instance->_profile->SetData(data, stats);
}

// --- lookups and edits of the lists

FriendData* UIFriends::TryGetFriendlistUser(int uid) {
    return Instance ? Find(Instance->_friends, uid) : nullptr;
}

FriendData* UIFriends::TryGetRequestUser(int uid) {
    return Instance ? Find(Instance->_friendshipRequests, uid) : nullptr;
}

FriendData* UIFriends::TryGetRequestUserOut(int uid) {
    return Instance ? Find(Instance->_friendshipRequestsOut, uid) : nullptr;
}

FriendData* UIFriends::TryGetBanlistUser(int uid) {
    return Instance ? Find(Instance->_blackList, uid) : nullptr;
}

// The member pointer picks the list, so the four public removals share these steps. An unknown id
// returns before the selection or scroll is touched. The id is taken by value, so it outlives the
// entry it came from.
void UIFriends::RemoveFrom(std::optional<std::vector<FriendData>> UIFriends::*member, int uid) {
    if (!Instance) return;
    auto& list = Instance->*member;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [uid](const FriendData& f) { return f.ID == uid; });
    if (it == list->end()) return;
    // The selection is dropped while the entry still exists, before the rows are rebuilt.
    DeselectItems();
    // Read before the rebuild, which may move the bar, and put back after it: a list at 0.4
    // returns to 0.4. With no scrollbar the stored position is 1.
    const float at = Instance->_scrollbar ? Instance->_scrollbar->value : 1.0f;
    Instance->_scrollbarStoredPosition = at;
    list->erase(it);
    // Selecting the current tab again is what redraws it; the tab on show need not be the one that
    // lost the entry.
    Instance->SelectTab(static_cast<int>(Instance->_selectedTab));
    if (Instance->_scrollbar) Instance->_scrollbar->SetValue(Instance->_scrollbarStoredPosition);
}

void UIFriends::RemoveSelectedItemFromFriends(int uid) {
    RemoveFrom(&UIFriends::_friends, uid);
}

void UIFriends::RemoveSelectedItemFromRequestlist(int uid) {
    RemoveFrom(&UIFriends::_friendshipRequests, uid);
}

void UIFriends::RemoveSelectedItemFromRequestlistOut(int uid) {
    RemoveFrom(&UIFriends::_friendshipRequestsOut, uid);
}

void UIFriends::RemoveSelectedItemFromBanlist(int uid) {
    RemoveFrom(&UIFriends::_blackList, uid);
}

// --- small operations for the rows and the profile

void UIFriends::SetFriendshipRequestMessage(const std::string& name) {
    if (!Instance) return;
    Instance->_friendshipRequestMessageIsActive = true;
    Instance->ShowWaiting(true);
    // The name sits inside a colour tag, so it is escaped; otherwise a tag in the name would be
    // read as part of the markup.
    if (Instance->_waitingMessage)
        Instance->_waitingMessage->text =
            Instance->sSendReq + " <color=#32CC32FF>" + EscapeMarkup(name) + "</color>";
}

void UIFriends::SendMessage(int uid, const std::string& text) {
    // With no screen or no client the text is dropped without notice.
    if (Instance && Instance->csFC) Instance->csFC->send_chatmsg(uid, text);
}

void UIFriends::ReturnMenu() {
    if (Instance) Instance->OnReturnMenu();
}

void UIFriends::SetHeader(const std::string& text) {
    if (Instance && Instance->_header) Instance->_header->text = text;
}

std::string UIFriends::EscapeMarkup(const std::string& text) {
    // A zero-width space after each '<' keeps the text as it reads while no tag can begin there.
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is sound for UTF-8, where the byte of '<' never occurs inside a longer
    // character. "a<b>" becomes 'a', '<', the space, "b>": 4 bytes grow to 7, as the space takes
    // three.
    for (char c : text) {
        out += c;
        if (c == '<') out += "\u200B";
    }
    return out;
}

// Needs no open screen, only the game client and the address in the row. An IP or port of 0 means
// the friend is on no server.
void UIFriends::JoinGame(const FriendData& f) {
    const std::string address = f.AddressText();
    const int port = f.HostPort();
    Debug::Logf("friends: joining {} on {}:{}", f.ID, address, port);
    // No server to go to: the same notice as a join that failed.
    if (f.rawIP == 0 || port == 0 || !Client::cs) {
        Debug::LogWarningf("friends: no game server to join for player {}", f.ID);
        ClientHooks::showError("NOT CONNECTED");
        ClientHooks::notice("ERROR CONNECTING TO SERVER", false);
        return;
    }
    // The address and the choice not to reconnect are both in place before the connection starts.
    Client::cs->Set(address, port);
    Client::cs->SetNoReconnect();
    Client::cs->Connect();
}
