// The friends screen's tabs: showing a tab and filling its list, the grid's columns, the order of
// the friends, the search and its lock, the selection overlay and the way back to the main menu.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/ImageExtensions.h"
#include "engine/ui/Canvas.h"
#include "inventory/GUIPreview.h"
#include "menus/GUIMain.h"
#include "social/UIFriends.h"
#include "social/UIFriendsListItem.h"
#include "social/UIFriendsProfile.h"
#include "social/services/FriendClient.h"

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void ShowButton(const Ref<engine::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

engine::RectTransform* RectOf(GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

// Friends in a game, online, offline; a status the service may add later ranks after them.
int Rank(PlayerStatusEnum s) {
    switch (s) {
        case PlayerStatusEnum::Ingame:
            return 0;
        case PlayerStatusEnum::Online:
            return 1;
        case PlayerStatusEnum::Offline:
            return 2;
        default:
            return 3;
    }
}

// Names in the order a reader expects: letters without regard to case first, then as written.
bool NameLess(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return static_cast<char>(c < 128 ? std::tolower(c) : c); };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char x = lower(a[i]), y = lower(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n\v\f");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(b, e - b + 1);
}

}  // namespace

// --- tabs

void UIFriends::SelectTab(int tab) {
    _previousSelectedTab = _selectedTab;
    _selectedTab = static_cast<FriendsTab>(tab);
    for (size_t i = 0; i < _rightButtonsImages.size(); ++i) {
        const bool on = (i == 0 && tab == 0) || (i == 1 && (tab == 1 || tab == 2)) || (i == 2 && tab == 3) ||
                        (i == 3 && tab == 4);
        if (_rightButtonsImages[i]) ImageExtensions::SetAlpha(_rightButtonsImages[i].get(), on ? 1.0f : 0.5f);
    }
    DeselectItems();
    ShowWaiting(false);
    Show(_friendsTabsButtonsPanel, false);
    Show(_friendsListGO, false);
    Show(_profileGO, false);
    Show(_searchInputGO, false);
    ShowButton(_sortByUnreadMessagesButton, false);
    switch (tab) {
        case 0:
            SetHeader(sHeaderMain);
            ShowButton(_sortByUnreadMessagesButton, true);
            ShowWaiting(true);
            if (_waitingMessage) _waitingMessage->text = "<color=#FFFFFFFF>" + sWaitingInfo + "</color>";
            FillFriendsList(FriendsTab::MyFriends, _friends);
            break;
        case 1:
            SetHeader(sHeaderInReq);
            Show(_friendsTabsButtonsPanel, true);
            FillFriendsList(FriendsTab::FriendshipIncomingRequests, _friendshipRequests);
            break;
        case 2:
            SetHeader(sHeaderOutReq);
            Show(_friendsTabsButtonsPanel, true);
            FillFriendsList(FriendsTab::FriendshipOutgoingRequests, _friendshipRequestsOut);
            break;
        case 3:
            SetHeader(sHeaderSearch);
            Show(_searchInputGO, true);
            if (_searchInputField) {
                _searchInputField->SetText("");
                if (auto* ph = dynamic_cast<engine::Text*>(_searchInputField->placeholder.get()))
                    ph->text = sSearchInput;
            }
            if (_friendsListContent)
                for (Transform* t : _friendsListContent->children()) Object::Destroy(t->gameObject());
            _friendsItems.clear();
            Show(_friendsListGO, true);
            if (_lastSearchTime == 0.0f && _searchInputField) _searchInputField->readOnly = false;
            break;
        case 4:
            SetHeader(sHeaderBlock);
            FillFriendsList(FriendsTab::BlackList, _blackList);
            break;
        case 5:
            Show(_profileGO, true);
            break;
        default:
            break;
    }
}

void UIFriends::ShowWaiting(bool on) {
    Show(_waitingMessageGO, on);
}

void UIFriends::FillFriendsList(FriendsTab tab, const std::optional<std::vector<FriendData>>& list) {
    if (!list || tab != _selectedTab || !gameObject()->activeInHierarchy()) return;
    // The rows go: a selection over one of them would be left over nothing.
    DeselectItems();
    if (_friendsListContent)
        for (Transform* t : _friendsListContent->children()) Object::Destroy(t->gameObject());
    _friendsItems.clear();
    Show(_friendsListGO, true);
    if (_lastSearchTime == 0.0f) ShowWaiting(false);
    if (_playerInfoPrefab && _friendsListContent) {
        // A copy: a row's Init may not change the list, but the list may be replaced while rows are made.
        const std::vector<FriendData> entries = *list;
        for (size_t i = 0; i < entries.size(); ++i) {
            GameObject* go = engine::Instantiate(*_playerInfoPrefab, _friendsListContent.get());
            auto* row = go ? go->GetComponent<UIFriendsListItem>() : nullptr;
            if (!row) continue;
            row->Init(false);
            row->SetData(static_cast<int>(i), entries[i], tab);
            _friendsItems.emplace_back(row);
        }
    }
    CalcGridColumnsCountAndUpdateInputField();
    if (_scrollbar) _scrollbar->SetValue(1.0f);
}

int UIFriends::GridColumns(float viewportWidth, float cellWidth, float spacing) {
    const int divisor = static_cast<int>(cellWidth) + static_cast<int>(spacing);
    if (divisor <= 0) return 1;
    return std::max(1, static_cast<int>(viewportWidth) / divisor);
}

void UIFriends::CalcGridColumnsCountAndUpdateInputField() {
    auto* viewport = RectOf(_friendsListGO.get());
    if (!viewport || !_friendsListGroup) return;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(gameObject()));
    const float cell = _friendsListGroup->cellSize.x, spacing = _friendsListGroup->spacing.x;
    _gridColumnsCount = GridColumns(viewport->rect().width, cell, spacing);
    if (_inputFieldLayoutElement)
        _inputFieldLayoutElement->minWidth = (cell + spacing) * _gridColumnsCount - spacing;
}

// --- order

std::vector<FriendData> UIFriends::SortListByStatus(const std::vector<FriendData>& list,
                                                    bool considerUnread) {
    std::vector<FriendData> out = list;
    std::stable_sort(out.begin(), out.end(), [considerUnread](const FriendData& a, const FriendData& b) {
        if (considerUnread && a.HasUnreadMessages() != b.HasUnreadMessages()) return a.HasUnreadMessages();
        if (Rank(a.Status) != Rank(b.Status)) return Rank(a.Status) < Rank(b.Status);
        return NameLess(a.Nikname, b.Nikname);
    });
    return out;
}

void UIFriends::UnreadMessagesToUp() {
    if (!_friends) return;
    _friends = SortListByStatus(*_friends, true);
    SelectTab(0);
}

// --- search

void UIFriends::OnSearchPlayer() {
    _friendshipRequestMessageIsActive = false;
    if (!_searchInputField || _searchInputField->readOnly || _lastSearchTime != 0.0f) return;
    const std::string text = Trim(_searchInputField->text);
    _searchInputField->SetText(text);
    int id = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, id);
    if (text.empty() || ec != std::errc() || p != end) return;
    if (csFC) csFC->send_find(id);
    ++_searchCount;
    _lastSearchTime = Time::time();
    _searchInputField->readOnly = true;
}

std::string UIFriends::LockText(int seconds) {
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

void UIFriends::UpdateSearchLockTimer() {
    if (_selectedTab != FriendsTab::FindFriend || _lastSearchTime == 0.0f ||
        _friendshipRequestMessageIsActive)
        return;
    const float unlock = _lastSearchTime + kSearchLockStep * static_cast<float>(_searchCount);
    const float now = Time::time();
    if (now >= unlock) {
        _lastSearchTime = 0.0f;
        ShowWaiting(false);
        if (_searchInputField) _searchInputField->readOnly = false;
        return;
    }
    const int s = static_cast<int>(unlock - now + 1.0f);
    ShowWaiting(true);
    if (_waitingMessage)
        _waitingMessage->text = sMessageBlockSearch + " <color=#32CC32FF>" + LockText(s) + "</color>";
}

// --- selection

int UIFriends::GetArrayIndex(const UIFriendsListItem* row) const {
    if (!row) return -1;
    const int i = row->Index;
    if (i < 0 || i >= static_cast<int>(_friendsItems.size()) || _friendsItems[i].get() != row) return -1;
    return i;
}

void UIFriends::OnSelectItem(UIFriendsListItem* row) {
    if (!row) return;
    StartCoroutine(SelectItem(Ref<UIFriendsListItem>(row)), "SelectItem");
}

void UIFriends::DeselectItems() {
    if (!Instance) return;
    auto& s = *Instance;
    if (s._selectedItem) s._selectedItem->SetContentActive(true);
    if (s._selectedDownItem) s._selectedDownItem->SetContentActive(true);
    s._selectedItem = nullptr;
    s._selectedDownItem = nullptr;
    Show(s._selectedItemPanel, false);
}

void UIFriends::PlaceOverlay(UIFriendsListItem* row) {
    auto* r = row ? RectOf(row->gameObject()) : nullptr;
    if (!r || !_selectedItemRect) return;
    auto* parent = dynamic_cast<engine::RectTransform*>(_selectedItemRect->parent());
    if (!parent) return;
    // The overlay's top edge on the row's, centred on it; screen pixels turned into the parent's units.
    const engine::Rect rr = r->WorldRect(), pr = parent->WorldRect();
    const float w = parent->rect().width;
    const float scale = w > 0 && pr.width > 0 ? pr.width / w : 1.0f;
    const Vector2 pivot = _selectedItemRect->pivot;
    _selectedItemRect->anchorMin = Vector2(0, 1);
    _selectedItemRect->anchorMax = Vector2(0, 1);
    const float h = _selectedItemRect->sizeDelta.y;
    _selectedItemRect->anchoredPosition = Vector2((rr.x + rr.width * pivot.x - pr.x) / scale,
                                                  (rr.yMax() - pr.yMax()) / scale - h * (1 - pivot.y));
}

Routine UIFriends::SelectItem(Ref<UIFriendsListItem> row) {
    DeselectItems();
    if (!row) co_return;
    _selectedItem = row;
    row->SetContentActive(false);
    const int below = row->Index + _gridColumnsCount;
    if (below >= _gridColumnsCount && below < static_cast<int>(_friendsItems.size()) &&
        _friendsItems[below]) {
        _selectedDownItem = _friendsItems[below];
        _selectedDownItem->SetContentActive(false);
    }
    _rowAlign = false;
    auto* v = RectOf(_friendsListGO.get());
    auto* c = _friendsListContent.get();
    auto* r = RectOf(row->gameObject());
    if (v && c && r && c->rect().height > v->rect().height) {
        // Screen rectangles, y up: the row is brought fully into the viewport.
        const engine::Rect vr = v->WorldRect(), rr = r->WorldRect();
        const float s =
            c->gameObject()->GetComponentInParent<engine::Canvas>()
                ? c->gameObject()->GetComponentInParent<engine::Canvas>()->rootCanvas()->scaleFactor
                : 1.0f;
        const float scale = s > 0 ? s : 1.0f;
        if (rr.yMax() > vr.yMax()) {
            c->anchoredPosition.y -= (rr.yMax() - vr.yMax()) / scale;
            _rowAlign = true;
        } else if (rr.y < vr.y) {
            c->anchoredPosition.y += (vr.y - rr.y) / scale;
            _rowAlign = true;
        }
    }
    Show(_selectedItemPanel, true);
    if (_selectedItemInfo) _selectedItemInfo->SetData(row->Index, row->Data, row->Tab);
    PlaceOverlay(row.get());
    co_await WaitFrames(1);
    if (row) PlaceOverlay(row.get());
}

void UIFriends::OnScrollbarValueChanged(float) {
    if (!_rowAlign) DeselectItems();
    _rowAlign = false;
}

// --- leaving

void UIFriends::OnReturnMenu() {
    if (_selectedTab == FriendsTab::ProfileAndChat) {
        SelectTab(static_cast<int>(_previousSelectedTab));
        return;
    }
    GUIPreview::ShowMenu();
    SaveMsgs();
    // Closes this screen.
    if (GUIMain::cs) GUIMain::cs->SelectMenu(0);
}
