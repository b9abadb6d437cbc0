#include "social/UIFriendsProfile.h"

#include <fmt/format.h>

#include "core/Lang.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "social/UIFriends.h"
#include "social/UIFriendsChatLine.h"
#include "social/UIFriendsListItem.h"
#include "social/UITogglePanel.h"
#include "social/services/FriendClient.h"

std::string UIFriendsProfile::sFriendChatInput;
std::string UIFriendsProfile::sFriendProfileWait;
float UIFriendsProfile::ChatWidth = 0.0f;

static engine::ComponentType<UIFriendsProfile> kUIFriendsProfileType(
    "UIFriendsProfile", {
                            engine::Field("_profileMain", &UIFriendsProfile::_profileMain),
                            engine::Field("_profileWait", &UIFriendsProfile::_profileWait),
                            engine::Field("_avatar", &UIFriendsProfile::_avatar),
                            engine::Field("_nikname", &UIFriendsProfile::_nikname),
                            engine::Field("_id", &UIFriendsProfile::_id),
                            engine::Field("_level", &UIFriendsProfile::_level),
                            engine::Field("_status", &UIFriendsProfile::_status),
                            engine::Field("_levelProgress", &UIFriendsProfile::_levelProgress),
                            engine::Field("_killsLabel", &UIFriendsProfile::_killsLabel),
                            engine::Field("_killsValue", &UIFriendsProfile::_killsValue),
                            engine::Field("_deathsLabel", &UIFriendsProfile::_deathsLabel),
                            engine::Field("_deathsValue", &UIFriendsProfile::_deathsValue),
                            engine::Field("_headshotsLabel", &UIFriendsProfile::_headshotsLabel),
                            engine::Field("_headshotsValue", &UIFriendsProfile::_headshotsValue),
                            engine::Field("_killrateLabel", &UIFriendsProfile::_killrateLabel),
                            engine::Field("_killrateValue", &UIFriendsProfile::_killrateValue),
                            engine::Field("_helpsLabel", &UIFriendsProfile::_helpsLabel),
                            engine::Field("_helpsValue", &UIFriendsProfile::_helpsValue),
                            engine::Field("_actionButtonsToggle", &UIFriendsProfile::_actionButtonsToggle),
                            engine::Field("_connectButton", &UIFriendsProfile::_connectButton),
                            engine::Field("_deleteButton", &UIFriendsProfile::_deleteButton),
                            engine::Field("_blockButton", &UIFriendsProfile::_blockButton),
                            engine::Field("_chatRt", &UIFriendsProfile::_chatRt),
                            engine::Field("_messagesList", &UIFriendsProfile::_messagesList),
                            engine::Field("_messageInput", &UIFriendsProfile::_messageInput),
                            engine::Field("_sendButton", &UIFriendsProfile::_sendButton),
                            engine::Field("_maxMessageLength", &UIFriendsProfile::_maxMessageLength),
                        });

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The first text below an object, for the captions the template leaves empty.
engine::Text* FirstChildText(GameObject* go) {
    if (!go) return nullptr;
    for (Transform* t : go->transform()->children())
        if (auto* text = t->gameObject()->GetComponentInChildren<engine::Text>(true)) return text;
    return nullptr;
}

// Blanks at both ends off.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n\v\f");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(b, e - b + 1);
}

}  // namespace

void UIFriendsProfile::Init(std::shared_ptr<engine::Template> lineTemplate) {
    _chatMessagePrefab = std::move(lineTemplate);
    TakeChatWidth();
    if (_messageInput) {
        _messageInput->characterLimit = _maxMessageLength;
        _messageInput->onEndEdit.AddListener([this](const std::string&) { OnSendMessageClick(); });
    }
    if (_sendButton) _sendButton->onClick.AddListener([this] { OnSendMessageClick(); });
    if (_actionButtonsToggle) _actionButtonsToggle->SetActive(false);
    if (_connectButton) _connectButton->onClick.AddListener([this] { OnConnectButton(); });
    if (_deleteButton) _deleteButton->onClick.AddListener([this] { OnDeleteButton(); });
    if (_blockButton) _blockButton->onClick.AddListener([this] { OnBlockButton(); });
    sFriendChatInput = Lang::GetString("FRIEND_CHAT_INPUT");
    sFriendProfileWait = Lang::GetString("FRIEND_PROFILE WAIT");
    if (auto* t = FirstChildText(_messageInput ? _messageInput->gameObject() : nullptr))
        t->text = sFriendChatInput;
    if (auto* t = FirstChildText(_profileWait.get())) t->text = sFriendProfileWait;
}

void UIFriendsProfile::TakeChatWidth() {
    // A page built before its canvas had a size is measured again when it opens.
    if (_chatRt && _chatRt->rect().width > 0) ChatWidth = _chatRt->rect().width;
}

void UIFriendsProfile::SetPlayer(int playerId) {
    TakeChatWidth();
    _playerId = playerId;
    Show(_profileMain, false);
    Show(_profileWait, true);
    ClearMessageList();
    FillMessagesList();
}

void UIFriendsProfile::ClearMessageList() {
    if (_messagesList)
        for (Transform* t : _messagesList->transform()->children()) Object::Destroy(t->gameObject());
    m_lines.clear();
}

void UIFriendsProfile::ForceLayout() {
    if (_messagesList)
        if (auto* rt = dynamic_cast<engine::RectTransform*>(_messagesList->transform()))
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

void UIFriendsProfile::FillMessagesList() {
    std::vector<Ref<UIFriendsChatLine>> made;
    for (auto& m : FriendsChat::GetMessages(_playerId))
        if (auto* line = AddChatMessage(m)) made.emplace_back(line);
    ForceLayout();
    for (auto& line : made) {
        if (!line) continue;
        line->UpdateLineHeight();
        line->UpdateLineWidth();
    }
}

UIFriendsChatLine* UIFriendsProfile::AddChatMessage(FriendsChatMessage& message) {
    if (!_chatMessagePrefab || !_messagesList) return nullptr;
    GameObject* go = engine::Instantiate(*_chatMessagePrefab, _messagesList->transform());
    auto* line = go ? go->GetComponent<UIFriendsChatLine>() : nullptr;
    if (!line) return nullptr;
    line->SetMessage(message);
    m_lines.emplace_back(line);
    return line;
}

void UIFriendsProfile::SetData(const FriendData& data, const std::optional<FriendStatsData>& stats) {
    _playerId = data.ID;
    Show(_profileMain, true);
    Show(_profileWait, false);
    _data = data;
    _statsData = stats;
    UIFriends::SetHeader(UIFriends::EscapeMarkup(data.Nikname));
    UIFriendsListItem::SetStatus(_status.get(), data.Status);
    if (_nikname) {
        _nikname->supportRichText = false;
        _nikname->text = data.Nikname;
    }
    if (_id) _id->text = fmt::format("ID {}", data.ID);
    if (_level) _level->text = std::to_string(data.Level);
    SetAvatar(data.Avatarid);
}

void UIFriendsProfile::OnRecvChatMessage(FriendsChatMessage& message) {
    if (message.RemoteId != _playerId) return;
    Ref<UIFriendsChatLine> line(AddChatMessage(message));
    ForceLayout();
    if (!line) return;
    line->UpdateLineHeight();
    line->UpdateLineWidth();
}

void UIFriendsProfile::SetAvatar(int n) {
    UIFriendsListItem::SetAvatarOn(_avatar.get(), n);
}

void UIFriendsProfile::SetLevelProgress(float value) {
    if (_levelProgress) _levelProgress->SetValue(value);
}

void UIFriendsProfile::OnSendMessageClick() {
    if (!_messageInput) return;
    std::string text = Trim(_messageInput->text);
    _messageInput->SetText(text);
    if (text.empty()) return;
    text = std::string(FriendClient::CutUtf16(text, static_cast<size_t>(std::max(0, _maxMessageLength))));
    UIFriends::SendMessage(_playerId, text);
    _messageInput->SetText("");
    _messageInput->ActivateInputField();
}

void UIFriendsProfile::OnDeleteButton() {
    if (_actionButtonsToggle) _actionButtonsToggle->SetActive(false);
    Debug::Log("ProfileAndChat OnDeleteButton");
    if (FriendClient::cs) FriendClient::cs->send_deletefriend(_playerId);
    UIFriends::ReturnMenu();
    UIFriends::RemoveSelectedItemFromFriends(_playerId);
}

void UIFriendsProfile::OnBlockButton() {
    if (_actionButtonsToggle) _actionButtonsToggle->SetActive(false);
    Debug::Log("ProfileAndChat OnBlockButton");
    if (FriendClient::cs) FriendClient::cs->send_blockfriend(_playerId);
    UIFriends::ReturnMenu();
    UIFriends::RemoveSelectedItemFromFriends(_playerId);
}

void UIFriendsProfile::OnConnectButton() {
    Debug::Log("ProfileAndChat OnConnectButton");
}
