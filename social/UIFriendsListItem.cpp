#include "social/UIFriendsListItem.h"

#include <fmt/format.h>

#include "core/Lang.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "social/FriendsChat.h"
#include "social/services/FriendClient.h"

std::string UIFriendsListItem::sStatusOnline;
std::string UIFriendsListItem::sStatusOffline;
std::string UIFriendsListItem::sStatusGame;

static engine::ComponentType<UIFriendsListItem> kUIFriendsListItemType(
    "UIFriendsListItem",
    {
        engine::Field("_content", &UIFriendsListItem::_content),
        engine::Field("_avatar", &UIFriendsListItem::_avatar),
        engine::Field("_nikname", &UIFriendsListItem::_nikname),
        engine::Field("_id", &UIFriendsListItem::_id),
        engine::Field("_status", &UIFriendsListItem::_status),
        engine::Field("_mainButton", &UIFriendsListItem::_mainButton),
        engine::Field("_itemButtonProfile", &UIFriendsListItem::_itemButtonProfile),
        engine::Field("_itemButtonYes", &UIFriendsListItem::_itemButtonYes),
        engine::Field("_itemButtonNoFriendship", &UIFriendsListItem::_itemButtonNoFriendship),
        engine::Field("_itemButtonNoBlock", &UIFriendsListItem::_itemButtonNoBlock),
        engine::Field("_itemButtonInvite", &UIFriendsListItem::_itemButtonInvite),
        engine::Field("_itemButtonBlock", &UIFriendsListItem::_itemButtonBlock),
        engine::Field("_itemButtonConnect", &UIFriendsListItem::_itemButtonConnect),
        engine::Field("_dot", &UIFriendsListItem::_dot),
    });

namespace {

void Show(engine::Button* b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

void Place(engine::Button* b, Vector2 at) {
    if (!b) return;
    if (auto* rt = dynamic_cast<engine::RectTransform*>(b->gameObject()->transform()))
        rt->anchoredPosition = at;
}

// Greys a button and locks it, or gives it back.
void Lock(engine::Button* b, bool locked) {
    if (!b) return;
    b->SetInteractable(!locked);
    if (auto* im = b->GetComponent<engine::Image>())
        im->color = locked ? Color(0.5f, 0.5f, 0.5f, 1.0f) : Color::white();
}

}  // namespace

void UIFriendsListItem::OnDisable() {
    if (!cUB.finished()) StopCoroutine(cUB);
    cUB = {};
    Lock(_itemButtonConnect.get(), false);
}

void UIFriendsListItem::Init(bool selection) {
    IsSelected = selection;
    SetContentActive(true);
    auto bind = [this](const Ref<engine::Button>& b, void (UIFriendsListItem::*f)()) {
        if (b) b->onClick.AddListener([this, f] { (this->*f)(); });
    };
    bind(_mainButton, &UIFriendsListItem::OnMainButton);
    bind(_itemButtonProfile, &UIFriendsListItem::OnProfileButton);
    bind(_itemButtonYes, &UIFriendsListItem::OnYesButton);
    bind(_itemButtonNoFriendship, &UIFriendsListItem::OnNoButton);
    bind(_itemButtonNoBlock, &UIFriendsListItem::OnNoButton);
    bind(_itemButtonInvite, &UIFriendsListItem::OnInviteButton);
    bind(_itemButtonConnect, &UIFriendsListItem::OnConnectButton);
    sStatusOnline = Lang::GetString("FRIEND_STATUS_ONLINE");
    sStatusOffline = Lang::GetString("FRIEND_STATUS_OFFLINE");
    sStatusGame = Lang::GetString("FRIEND_STATUS_GAME");
}

void UIFriendsListItem::SetData(int index, const FriendData& data, FriendsTab tab) {
    Tab = tab;
    Index = index;
    Data = data;
    if (_nikname) {
        // A player's name is shown as written, never read as markup.
        _nikname->supportRichText = false;
        _nikname->text = data.Nikname;
    }
    if (_id) _id->text = fmt::format("ID {}", data.ID);
    for (auto* b : {_itemButtonProfile.get(), _itemButtonYes.get(), _itemButtonNoFriendship.get(),
                    _itemButtonNoBlock.get(), _itemButtonInvite.get(), _itemButtonBlock.get(),
                    _itemButtonConnect.get()})
        Show(b, false);
    if (_status) _status->gameObject()->SetActive(false);
    if (_dot) _dot->SetActive(false);
    switch (tab) {
        case FriendsTab::MyFriends:
            if (_status) _status->gameObject()->SetActive(true);
            SetStatus(_status.get(), data.Status);
            SetAvatar(data.Avatarid);
            SetDot(_dot.get(), data.ID, data.HasUnreadMessages());
            if (IsSelected) {
                Place(_itemButtonProfile.get(), kProfileAtSelected);
                Place(_itemButtonConnect.get(), kConnectAtSelected);
                SetConnect(_itemButtonConnect.get(), data.Status);
                Show(_itemButtonProfile.get(), true);
            } else {
                Place(_itemButtonProfile.get(), kProfileAtList);
            }
            break;
        case FriendsTab::FriendshipIncomingRequests:
            SetAvatar(data.Avatarid);
            if (IsSelected) {
                Show(_itemButtonYes.get(), true);
                Show(_itemButtonNoFriendship.get(), true);
            }
            break;
        case FriendsTab::FriendshipOutgoingRequests:
            SetAvatar(data.Avatarid);
            if (IsSelected) Show(_itemButtonNoFriendship.get(), true);
            break;
        case FriendsTab::FindFriend:
            SetAvatar(data.Avatarid);
            if (IsSelected) Show(_itemButtonInvite.get(), true);
            break;
        case FriendsTab::BlackList:
            SetAvatar(data.Avatarid);
            if (IsSelected) Show(_itemButtonNoBlock.get(), true);
            break;
        default:
            break;
    }
}

void UIFriendsListItem::SetStatus(engine::Text* text, PlayerStatusEnum status) {
    if (!text) return;
    switch (status) {
        case PlayerStatusEnum::Ingame:
            text->text = sStatusGame;
            text->color = Color(0.16f, 0.47f, 0.66f, 1.0f);
            break;
        case PlayerStatusEnum::Online:
            text->text = sStatusOnline;
            text->color = Color(1.0f, 0.59f, 0.14f, 1.0f);
            break;
        case PlayerStatusEnum::Offline:
            text->text = sStatusOffline;
            text->color = Color(0.7f, 0.7f, 0.7f, 1.0f);
            break;
        default:
            break;
    }
}

void UIFriendsListItem::SetAvatarOn(engine::RawImage* image, int n) {
    if (!image) return;
    if (auto tex = engine::Texture2D::Load("gui/avatars/vorn_ava_" + std::to_string(n))) image->texture = tex;
}

void UIFriendsListItem::SetAvatar(int n) {
    SetAvatarOn(_avatar.get(), n);
}

void UIFriendsListItem::SetContentActive(bool on) {
    if (_content) _content->SetActive(on);
}

void UIFriendsListItem::SetDot(GameObject* dot, int uid, bool hasUnread) {
    if (dot && (hasUnread || FriendsChat::HasMessage(uid))) dot->SetActive(true);
}

void UIFriendsListItem::SetConnect(engine::Button* button, PlayerStatusEnum status) {
    if (status == PlayerStatusEnum::Ingame) Show(button, true);
}

void UIFriendsListItem::OnMainButton() {
    if (IsSelected)
        UIFriends::DeselectItems();
    else if (UIFriends::Instance)
        UIFriends::Instance->OnSelectItem(this);
}

void UIFriendsListItem::OnProfileButton() {
    const int id = Data.ID;
    FriendData entry = Data;
    entry.MsgCount = 0;
    UIFriends::SetActiveProfile(id);
    UIFriends::OnRecvPlayerProfile(entry, std::nullopt);
    if (FriendClient::cs) FriendClient::cs->send_chatbegin(id);
    // The service's count is cleared on the screen's list too, so the dot stays off after a rebuild.
    if (auto* f = UIFriends::TryGetFriendlistUser(id)) f->MsgCount = 0;
    Data.MsgCount = 0;
    if (_dot) _dot->SetActive(false);
}

void UIFriendsListItem::OnYesButton() {
    if (Tab != FriendsTab::FriendshipIncomingRequests) return;
    if (FriendClient::cs) FriendClient::cs->send_acceptfriend(Data.ID);
    UIFriends::RemoveSelectedItemFromRequestlist(Data.ID);
}

void UIFriendsListItem::OnNoButton() {
    const int id = Data.ID;
    switch (Tab) {
        case FriendsTab::BlackList:
            if (FriendClient::cs) FriendClient::cs->send_unblockfriend(id);
            UIFriends::RemoveSelectedItemFromBanlist(id);
            break;
        case FriendsTab::FriendshipOutgoingRequests:
            if (FriendClient::cs) FriendClient::cs->send_declinefriendout(id);
            UIFriends::RemoveSelectedItemFromRequestlistOut(id);
            break;
        case FriendsTab::FriendshipIncomingRequests:
            if (FriendClient::cs) FriendClient::cs->send_declinefriend(id);
            UIFriends::RemoveSelectedItemFromRequestlist(id);
            break;
        default:
            break;
    }
}

void UIFriendsListItem::OnInviteButton() {
    if (Tab != FriendsTab::FindFriend) return;
    const int id = Data.ID;
    if (!UIFriends::TryGetFriendlistUser(id) && !UIFriends::TryGetBanlistUser(id) &&
        !UIFriends::TryGetRequestUserOut(id)) {
        if (!FriendClient::cs) return;
        FriendClient::cs->send_friendrequest(id);
        UIFriends::SetFriendshipRequestMessage(Data.Nikname);
    }
    Lock(_itemButtonInvite.get(), true);
}

void UIFriendsListItem::OnConnectButton() {
    Lock(_itemButtonConnect.get(), true);
    if (!cUB.finished()) StopCoroutine(cUB);
    cUB = StartCoroutine(cUnlockButton(_itemButtonConnect), "cUnlockButton");
    UIFriends::JoinGame(Data);
}

Routine UIFriendsListItem::cUnlockButton(Ref<engine::Button> button) {
    co_await WaitSeconds(kJoinLock);
    if (button) Lock(button.get(), false);
}
