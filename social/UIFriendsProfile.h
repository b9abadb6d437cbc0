// The profile page of the friends screen: one friend's avatar, name, id, level and presence, the
// chat with that friend and the actions on the friendship (join, delete, block) behind a toggle
// panel. It waits on a panel of its own from the choice of a friend until the data is set.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "social/FriendData.h"
#include "social/FriendsChat.h"

class UIFriendsChatLine;
class UITogglePanel;

class UIFriendsProfile : public Component {
public:
    Ref<GameObject> _profileMain, _profileWait;
    Ref<engine::RawImage> _avatar;
    Ref<engine::Text> _nikname, _id, _level, _status;
    Ref<engine::Slider> _levelProgress;
    Ref<engine::Text> _killsLabel, _killsValue, _deathsLabel, _deathsValue, _headshotsLabel, _headshotsValue,
        _killrateLabel, _killrateValue, _helpsLabel, _helpsValue;
    Ref<UITogglePanel> _actionButtonsToggle;
    Ref<engine::Button> _connectButton, _deleteButton, _blockButton;
    Ref<engine::RectTransform> _chatRt;
    Ref<GameObject> _messagesList;
    Ref<engine::InputField> _messageInput;
    Ref<engine::Button> _sendButton;

    static std::string sFriendChatInput, sFriendProfileWait;
    static float ChatWidth;

    std::shared_ptr<engine::Template> _chatMessagePrefab;
    int _playerId = 0;
    FriendData _data;
    std::optional<FriendStatsData> _statsData;
    int _maxMessageLength = 128;

    void Init(std::shared_ptr<engine::Template> lineTemplate);
    void SetPlayer(int playerId);
    void SetData(const FriendData& data, const std::optional<FriendStatsData>& stats);
    void OnRecvChatMessage(FriendsChatMessage& message);
    UIFriendsChatLine* AddChatMessage(FriendsChatMessage& message);
    void FillMessagesList();
    void ClearMessageList();
    void SetAvatar(int n);
    void SetLevelProgress(float value);

    void OnSendMessageClick();
    void OnDeleteButton();
    void OnBlockButton();
    void OnConnectButton();

private:
    void ForceLayout();
    void TakeChatWidth();
    std::vector<Ref<UIFriendsChatLine>> m_lines;
};
