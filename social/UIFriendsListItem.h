// One row of the friends screen's lists: avatar, name, account id and, for friends, presence and an
// unread-chat dot. The list rows only select; the row on the selection overlay shows the actions of
// its tab (profile and join for a friend, accept and decline for a request, invite for a search
// result, unblock for a blocked player). A pressed join button stays locked for 2 s.
#pragma once

#include <string>

#include "core/EngineNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "social/FriendData.h"
#include "social/UIFriends.h"

class UIFriendsListItem : public Component {
public:
    static constexpr float kJoinLock = 2.0f;
    // The action buttons' places on the overlay's friend row, and on a list row.
    static constexpr Vector2 kProfileAtSelected{-56, 45};
    static constexpr Vector2 kConnectAtSelected{56, 45};
    static constexpr Vector2 kProfileAtList{0, 45};

    Ref<GameObject> _content;
    Ref<engine::RawImage> _avatar;
    Ref<engine::Text> _nikname, _id, _status;
    Ref<engine::Button> _mainButton;
    Ref<engine::Button> _itemButtonProfile, _itemButtonYes, _itemButtonNoFriendship, _itemButtonNoBlock,
        _itemButtonInvite, _itemButtonBlock, _itemButtonConnect;
    Ref<GameObject> _dot;

    static std::string sStatusOnline, sStatusOffline, sStatusGame;

    bool IsSelected = false;
    FriendsTab Tab = FriendsTab::MyFriends;
    int Index = 0;
    FriendData Data;
    engine::RoutineHandle cUB;

    void OnDisable() override;

    void Init(bool selection);
    void SetData(int index, const FriendData& data, FriendsTab tab);
    void SetAvatar(int n);
    void SetContentActive(bool on);
    static void SetStatus(engine::Text* text, PlayerStatusEnum status);
    static void SetDot(GameObject* dot, int uid, bool hasUnread);
    static void SetConnect(engine::Button* button, PlayerStatusEnum status);
    // The avatar texture of number n on the image; an image whose texture is missing keeps its own.
    static void SetAvatarOn(engine::RawImage* image, int n);

    void OnMainButton();
    void OnProfileButton();
    void OnYesButton();
    void OnNoButton();
    void OnInviteButton();
    void OnBlockButton() {}
    void OnConnectButton();

private:
    Routine cUnlockButton(Ref<engine::Button> button);
};
