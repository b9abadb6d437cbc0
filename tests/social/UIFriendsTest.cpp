// The friends screen against a scripted friends service on 127.0.0.1, pressed where a player
// presses: one screen per opening, the order of the friends, the search and its lock, the grid and
// the selection overlay, the actions of each tab with the messages they send and what they change
// on the screen, the profile page with its chat, and the join of a friend's game.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gui/RichText.h"
#include "net/Client.h"
#include "social/FriendsChat.h"
#include "social/UIFriendsChatLine.h"
#include "social/UIFriendsProfile.h"
#include "social/UITogglePanel.h"
#include "tests/social/FriendsScreenFixture.h"
#include "tests/support/RefusingPort.h"

using namespace friendstest;

namespace {

// Reduces a list to its names in order, so that a failed comparison prints something readable.
std::vector<std::string> Names(const std::vector<FriendData>& list) {
    std::vector<std::string> out;
    for (const auto& f : list) out.push_back(f.Nikname);
    return out;
}

// The unread count is set after construction, as it is not among the constructor's arguments here.
// The id comes last because it matters just where equal names must be told apart.
FriendData F(const char* name, PlayerStatusEnum status, int unread = 0, int id = 0) {
    FriendData f(name, id, 1, status, 1);
    f.MsgCount = unread;
    return f;
}

// Looks at the whole hierarchy: a button that is active itself but sits in a hidden panel counts
// as not shown, and so does an empty reference.
bool Shown(const Ref<engine::Button>& b) {
    return b && b->gameObject()->activeInHierarchy();
}

}  // namespace

TEST(FriendsOrder, SortsByPresenceThenNameAndUnreadFirstOnRequest) {
    using P = PlayerStatusEnum;
    // Presence ranks in game, online, offline. With unread first, C's two messages lift it over A,
    // and the friends without messages keep the presence order behind it.
    const std::vector<FriendData> mixed = {F("B", P::Offline), F("A", P::Ingame), F("C", P::Online, 2)};
    EXPECT_EQ(Names(UIFriends::SortListByStatus(mixed, false)), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(Names(UIFriends::SortListByStatus(mixed, true)), (std::vector<std::string>{"C", "A", "B"}));

    // Equal presence: by name, case aside; equal names keep their order of arrival; a status
    // outside the known three ranks last.
    const std::vector<FriendData> ties = {F("zed", P::Online, 0, 1), F("Amy", P::Online, 0, 2),
                                          F("amy", P::Online, 0, 3), F("Odd", static_cast<P>(7), 0, 4),
                                          F("Amy", P::Online, 0, 5), F("Bo", P::Offline, 0, 6)};
    // The spelling breaks a tie between names that differ in case alone: both "Amy" (2, 5) come
    // before "amy" (3), which arrived between them. "zed" (1) ends the online group, then follow
    // the offline 6 and the unknown status 4.
    std::vector<int> ids;
    for (const auto& f : UIFriends::SortListByStatus(ties, false)) ids.push_back(f.ID);
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 3, 1, 6, 4}));
}

TEST(FriendsGrid, ColumnsAndLockText) {
    struct Case {
        float viewport, cell, spacing;
        int columns;
    };
    // A column takes a full cell plus its spacing, the last one too: 959 / 320 is just under 3 and
    // gives 2, though three cells with two gaps would fit in 940. The result is at least 1, for a
    // viewport narrower than a cell and for a cell of size zero.
    for (const Case& c : {Case{1000, 300, 20, 3}, Case{959, 300, 20, 2}, Case{200, 300, 20, 1},
                          Case{500, 0, 0, 1}, Case{1000, 300.7f, 19.9f, 3}})
        EXPECT_EQ(UIFriends::GridColumns(c.viewport, c.cell, c.spacing), c.columns)
            << c.viewport << " " << c.cell;
    // Seconds are padded to two digits and minutes are not: 66 s is one minute and 6 s.
    EXPECT_EQ(UIFriends::LockText(5), "0:05");
    EXPECT_EQ(UIFriends::LockText(66), "1:06");
}

TEST_F(FriendsScreen, SecondOpenKeepsTheScreenAndItsClient) {
    Open();
    UIFriends* first = UIFriends::Instance;
    // Opening again while the screen is up just changes the tab; index 4 is the block list.
    UIFriends::SetActive(true, 4);
    Step();
    EXPECT_EQ(UIFriends::Instance, first);
    EXPECT_EQ(S()._selectedTab, FriendsTab::BlackList);
    int clients = 0;
    // Counts the components on Core itself, since the static cs holds a single pointer and could
    // not reveal a second client.
    for (auto* c : Main::goCore->GetComponents<FriendClient>()) clients += c != nullptr;
    EXPECT_EQ(clients, 1);
    EXPECT_EQ(GameObject::Find("CanvasUI")->transform()->childCount(), 1u);

    // The screen's Instance is empty as soon as the call returns, while the client is checked
    // after a further frame.
    UIFriends::SetActive(false, 0);
    EXPECT_EQ(UIFriends::Instance, nullptr);
    Step();
    EXPECT_EQ(FriendClient::cs, nullptr);
    EXPECT_FALSE(GameObject::Find("preview_back"));
}

TEST_F(FriendsScreen, FriendsArriveSortedAndTheUnreadButtonReorders) {
    Open();
    EXPECT_TRUE(S()._waitingMessageGO->activeSelf()) << "no list yet: the waiting line";
    SendFriends({{1, "B", 0}, {2, "A", 2}, {3, "C", 1, 2}});
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_FALSE(S()._waitingMessageGO->activeSelf());
    // The dot marks the unread chat: the service's count, or the store's.
    ASSERT_TRUE(peer.Send(ChatFrame(1, "hi", 1)));
    ASSERT_TRUE(StepUntil([] { return FriendsChat::HasMessage(1); }));
    // Selecting the tab again refills the rows, so the dots take in the message that has just
    // reached the store.
    UIFriends::Instance->SelectTab(0);
    Step();
    std::vector<bool> dots;
    for (auto* r : Rows()) dots.push_back(r->_dot->activeSelf());
    // In row order A, C, B: A has nothing unread, C has the service's count of 2, and B has just
    // the stored message.
    EXPECT_EQ(dots, (std::vector<bool>{false, true, true}));

    Click(S()._sortByUnreadMessagesButton->gameObject());
    // B stays last although its dot is lit: this order goes by the service's count, not by the
    // chat store.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(FriendsScreen, GridColumnsSearchWidthAndTheRowBelowASelection) {
    Open();
    SendFriends({{1, "a", 1}, {2, "b", 1}, {3, "c", 1}, {4, "d", 1}, {5, "e", 1}});
    // The list's viewport is 960 wide, its cells 300 with 20 between.
    EXPECT_EQ(S()._gridColumnsCount, 3);
    // The search field is as wide as the grid's content: 3 cells of 300 and 2 gaps of 20 make 940.
    EXPECT_FLOAT_EQ(S()._inputFieldLayoutElement->minWidth, 940.0f);

    struct Case {
        int row;
        int below;  // -1: none
    };
    // Five rows in three columns lie as 0 1 2 over 3 4. The row below is the index plus 3, so 1
    // leads to 4 and 0 to 3, while 3 and 4 are in the last line and have none.
    for (const Case& c : {Case{1, 4}, Case{0, 3}, Case{3, -1}, Case{4, -1}}) {
        Click(Rows()[c.row]->gameObject());
        Step();
        EXPECT_EQ(S()._selectedItem.get(), Rows()[c.row]) << c.row;
        // The overlay takes the place of the selected row, whose own content is hidden meanwhile
        // and comes back on deselecting.
        EXPECT_FALSE(Rows()[c.row]->_content->activeSelf()) << c.row;
        EXPECT_EQ(S()._selectedDownItem.get(), c.below < 0 ? nullptr : Rows()[c.below]) << c.row;
        for (int i = 0; i < 5; ++i)
            if (i != c.row && i != c.below) {
                EXPECT_TRUE(Rows()[i]->_content->activeSelf()) << c.row << " " << i;
            }
        // The overlay's row deselects.
        Click(S()._selectedItemInfo->gameObject(), {0.5f, 0.9f});
        EXPECT_FALSE(S()._selectedItemPanel->activeSelf());
        EXPECT_TRUE(Rows()[c.row]->_content->activeSelf());
    }
}

TEST_F(FriendsScreen, OverlayButtonsByTabAndPresence) {
    Open();
    // Gil's port travels high byte first: 0x75, 0x30 is 30000. In a game he sorts ahead of Ona,
    // which makes him row 0.
    SendFriends({{1, "Ona", 1}, {2, "Gil", 2, 0, {127, 0, 0, 1}, {0x75, 0x30}}});
    auto& overlay = *S()._selectedItemInfo;
    // List rows never show an action.
    for (auto* r : Rows())
        for (auto* b :
             {&r->_itemButtonProfile, &r->_itemButtonConnect, &r->_itemButtonYes, &r->_itemButtonInvite})
            EXPECT_FALSE(Shown(*b));
    struct Case {
        int row;
        bool join;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {  // Gil (in a game) first, then Ona
        Click(Rows()[c.row]->gameObject());
        Step();
        EXPECT_TRUE(Shown(overlay._itemButtonProfile));
        EXPECT_EQ(Shown(overlay._itemButtonConnect), c.join);
        auto at = [](const Ref<engine::Button>& b) {
            return dynamic_cast<engine::RectTransform*>(b->gameObject()->transform())->anchoredPosition;
        };
        // The overlay keeps its two buttons 56 to either side of the centre even when Connect is
        // hidden, while the list row's own profile button stays centred.
        EXPECT_EQ(at(overlay._itemButtonProfile), Vector2(-56, 45));
        EXPECT_EQ(at(overlay._itemButtonConnect), Vector2(56, 45));
        EXPECT_EQ(at(Rows()[c.row]->_itemButtonProfile), Vector2(0, 45));
    }
}

TEST_F(FriendsScreen, RequestAndBlockActionsSendAndEditTheLists) {
    Open();
    // The first argument is the row state: 0 starts a list, 1 continues it, 2 ends it. The last
    // argument of a request puts it among the incoming (0) or outgoing (1) ones, and a single end
    // row completes both lists.
    for (const auto& f :
         {RequestRow(0, 11, "In1", 0), RequestRow(1, 12, "In2", 0), RequestRow(0, 21, "Out1", 1),
          BanRow(0, 31, "Ban1"), RequestRow(2, 0, "", 0), BanRow(2, 0, "")})
        ASSERT_TRUE(peer.Send(f));
    // The lists are optionals that stay empty until the service has sent them, so a value here
    // means the rows have arrived.
    ASSERT_TRUE(StepUntil([this] { return S()._blackList && S()._friendshipRequestsOut; }));
    // Member pointers let the table name a button and a list that are looked up when the case
    // runs, on the overlay and the screen of that moment.
    struct Case {
        int tabButton;  // of the four tab buttons; -1: the outgoing switch
        Ref<engine::Button> UIFriendsListItem::*button;
        int message, id;
        std::optional<std::vector<FriendData>> UIFriends::*list;
        size_t left;
    };
    // The cases build on one another: accepting 11 leaves 12 as the first incoming row, which the
    // second case then refuses. Changing their order changes the expected ids and counts.
    const Case cases[] = {
        {1, &UIFriendsListItem::_itemButtonYes, 7, 11, &UIFriends::_friendshipRequests, 1},
        {1, &UIFriendsListItem::_itemButtonNoFriendship, 8, 12, &UIFriends::_friendshipRequests, 0},
        {-1, &UIFriendsListItem::_itemButtonNoFriendship, 14, 21, &UIFriends::_friendshipRequestsOut, 0},
        {3, &UIFriendsListItem::_itemButtonNoBlock, 11, 31, &UIFriends::_blackList, 0},
    };
    for (const auto& c : cases) {
        if (c.tabButton >= 0)
            Click(S()._rightButtons[c.tabButton]->gameObject());
        else
            Click(S()._outgouingFriendshipButton->gameObject());
        ASSERT_FALSE(Rows().empty()) << c.message;
        Click(Rows()[0]->gameObject());
        Step();
        Click((S()._selectedItemInfo.get()->*c.button)->gameObject());
        auto sent = Sent();
        ASSERT_TRUE(sent) << c.message;
        EXPECT_EQ(*sent, Frame(c.message, Payload().Long(c.id)));
        // The service sends no answer in this test, so the entry has to leave the list on the
        // press itself.
        EXPECT_EQ((S().*c.list)->size(), c.left) << c.message;
        EXPECT_EQ(Rows().size(), c.left) << c.message;
    }
    EXPECT_EQ(S()._selectedTab, FriendsTab::BlackList);
}

TEST_F(FriendsScreen, SearchSendsNumbersOnlyAndLocksLongerEachTime) {
    Open();
    Click(S()._rightButtons[2]->gameObject());
    ASSERT_EQ(S()._selectedTab, FriendsTab::FindFriend);
    auto& field = *S()._searchInputField;
    auto search = [&](const char* text) {
        field.SetText(text);
        Click(S()._searchButton->gameObject());
    };
    // Letters, digits followed by a letter, an empty text, and a number beyond the 32-bit range,
    // whose largest value is 2147483647.
    for (const char* bad : {"abc", "12x", "", "99999999999"}) {
        search(bad);
        // A refused text must not start the lock, or a typing mistake would cost the player the
        // waiting time.
        EXPECT_EQ(S()._lastSearchTime, 0.0f) << bad;
        EXPECT_FALSE(field.readOnly) << bad;
    }
    EXPECT_FALSE(Sent(200)) << "a text that is no number sends nothing";

    // The lock grows by 3 s with each accepted search: 3, 6, then 9 s.
    for (int n = 1; n <= 3; ++n) {
        search("  4242 ");
        auto sent = Sent();
        ASSERT_TRUE(sent) << n;
        EXPECT_EQ(*sent, Frame(3, Payload().Long(4242)));
        // The trimmed number is written back into the field.
        EXPECT_EQ(field.text, "4242");
        EXPECT_TRUE(field.readOnly);
        search("4242");
        EXPECT_FALSE(Sent(100)) << "locked";
        // Stops half a second before the lock ends. The rest is rounded up, so 0.5 s reads 0:01,
        // and the 0.7 s stepped below goes 0.2 s past the end.
        StepSeconds(3.0f * n - 0.5f, 0.1f);
        EXPECT_TRUE(field.readOnly) << n;
        EXPECT_NE(S()._waitingMessage->text.find("0:01"), std::string::npos) << S()._waitingMessage->text;
        StepSeconds(0.7f, 0.1f);
        EXPECT_FALSE(field.readOnly) << n;
        EXPECT_FALSE(S()._waitingMessageGO->activeSelf());
    }

    // The answer fills the list; a negative id empties it.
    ASSERT_TRUE(peer.Send(FindAnswer(4242, "Rue")));
    ASSERT_TRUE(StepUntil([this] { return Rows().size() == 1; }));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Rue"}));
    ASSERT_TRUE(peer.Send(FindAnswer(-1, "")));
    ASSERT_TRUE(StepUntil([this] { return Rows().empty(); }));
}

TEST_F(FriendsScreen, InviteSendsOnlyForStrangersAndAlwaysGreysTheButton) {
    Open();
    // The friends list has to arrive first, because the invite button checks the found player
    // against it: 7 is on it and 8 is not.
    SendFriends({{7, "Pal<b>", 1}});
    Click(S()._rightButtons[2]->gameObject());
    for (int id : {7, 8}) {
        ASSERT_TRUE(peer.Send(FindAnswer(id, id == 7 ? "Pal<b>" : "New<color=red>x")));
        // The id is part of the wait because the second round begins with the row of player 7
        // still on show, so a count of 1 would hold before the new answer came.
        ASSERT_TRUE(StepUntil([&] { return Rows().size() == 1 && Rows()[0]->Data.ID == id; }));
        Click(Rows()[0]->gameObject());
        Step();
        auto& invite = S()._selectedItemInfo->_itemButtonInvite;
        Click(invite->gameObject());
        // The button greys for a friend and a stranger alike; the difference is in whether a
        // message goes out.
        EXPECT_FALSE(invite->interactable) << id;
        if (id == 7) {
            EXPECT_FALSE(Sent(200)) << "already a friend";
            invite->SetInteractable(true);  // the overlay's row is refilled at the next selection
        } else {
            auto sent = Sent();
            ASSERT_TRUE(sent);
            EXPECT_EQ(*sent, Frame(6, Payload().Long(8)));
            EXPECT_TRUE(S()._waitingMessageGO->activeSelf());
            // The name shows as written: no tag of it takes effect.
            EXPECT_NE(engine::RichText::Strip(S()._waitingMessage->text).find("color=red>x"),
                      std::string::npos)
                << S()._waitingMessage->text;
        }
    }
}

TEST_F(FriendsScreen, ProfileOpensFromTheRowWithChatAndItsActionsReturn) {
    Open();
    SendFriends({{5, "Kit", 1, 3, {}, {}, 4, 19}, {6, "Lo", 0}});
    FriendsChat::AddMessage(5, FriendsChatMessage(5, ChatMessageTypes::In, "short"));
    FriendsChat::AddMessage(5, FriendsChatMessage(5, ChatMessageTypes::System, "joined"));
    std::string longText;
    // 200 characters, too many for one line, so the last message has to wrap.
    for (int i = 0; i < 40; ++i) longText += "word ";
    FriendsChat::AddMessage(5, FriendsChatMessage(5, ChatMessageTypes::Out, longText));
    Click(Rows()[0]->gameObject());
    Step();
    Click(S()._selectedItemInfo->_itemButtonProfile->gameObject());
    auto sent = Sent();
    ASSERT_TRUE(sent);
    // Opening the profile tells the service with message 13 and the friend's id.
    EXPECT_EQ(*sent, Frame(13, Payload().Long(5)));
    ASSERT_EQ(S()._selectedTab, FriendsTab::ProfileAndChat);
    auto& page = *S()._profile;
    EXPECT_TRUE(page._profileMain->activeSelf());
    EXPECT_FALSE(page._profileWait->activeSelf());
    EXPECT_EQ(page._nikname->text, "Kit");
    EXPECT_EQ(page._id->text, "ID 5");
    EXPECT_EQ(page._level->text, "19");
    EXPECT_EQ(S()._header->text, "Kit");
    // Two counts are cleared on opening: the service's number in the friends list and the read
    // marks in the chat store.
    EXPECT_EQ(UIFriends::TryGetFriendlistUser(5)->MsgCount, 0);
    EXPECT_FALSE(FriendsChat::HasMessage(5)) << "every line shown is read, the system one too";

    Step();
    std::vector<UIFriendsChatLine*> lines;
    for (Transform* t : page._messagesList->transform()->children())
        lines.push_back(t->gameObject()->GetComponent<UIFriendsChatLine>());
    ASSERT_EQ(lines.size(), 3u);
    // A system line uses neither of the two bubbles.
    EXPECT_FALSE(lines[1]->_inMessageRectTr->gameObject()->activeSelf());
    EXPECT_FALSE(lines[1]->_outMessageRectTr->gameObject()->activeSelf());
    EXPECT_EQ(lines[0]->_inContentSizeFitter->horizontalFit,
              engine::ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_LT(lines[0]->_inMessageRectTr->rect().width, 200.0f) << "one line: as wide as its text";
    EXPECT_EQ(lines[2]->_outContentSizeFitter->horizontalFit,
              engine::ContentSizeFitter::FitMode::Unconstrained);
    // A long text stops sizing its bubble by content: the fitter lets go of the width, which is
    // then fixed at 100 less than the chat's. The row's minimum height grows with the wrapped
    // lines.
    EXPECT_FLOAT_EQ(lines[2]->_outMessageRectTr->rect().width, UIFriendsProfile::ChatWidth - 100);
    EXPECT_GT(lines[2]->_layoutElement->minHeight, 30.0f);

    // A message for this friend adds a line; one for another friend does not.
    ASSERT_TRUE(peer.Send(ChatFrame(6, "elsewhere", 1)));
    // Sent after the message for friend 6, and the connection keeps the order. A line wrongly
    // added for 6 would therefore be the fourth child, and the text check below would fail.
    ASSERT_TRUE(peer.Send(ChatFrame(5, "<b>again</b>", 1)));
    ASSERT_TRUE(StepUntil([&] { return page._messagesList->transform()->childCount() == 4; }));
    auto* last =
        page._messagesList->transform()->children().back()->gameObject()->GetComponent<UIFriendsChatLine>();
    EXPECT_EQ(last->_inMessageText->text, "<b>again</b>");
    // With rich text off the tags are shown as typed, so a message cannot style itself.
    EXPECT_FALSE(last->_inMessageText->supportRichText);

    // Delete: back to the friends tab, the friend gone.
    Click(page._actionButtonsToggle->gameObject());
    Click(page._deleteButton->gameObject());
    sent = Sent();
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent, Frame(9, Payload().Long(5)));
    // Page and list change on the press, without waiting for an answer from the service.
    EXPECT_EQ(S()._selectedTab, FriendsTab::MyFriends);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Lo"}));
}

TEST_F(FriendsScreen, ChatFieldSendsTrimmedAndCutTextAndNothingForBlanks) {
    Open();
    SendFriends({{5, "Kit", 1}});
    UIFriends::SetActiveProfile(5);
    // Hands the friend's data straight to the screen, with no frame from the service.
    UIFriends::OnRecvPlayerProfile(*UIFriends::TryGetFriendlistUser(5), std::nullopt);
    Step();
    auto& page = *S()._profile;
    auto& field = *page._messageInput;
    EXPECT_EQ(field.characterLimit, 128);
    field.SetText("   \t ");
    // Blanks alone count as an empty message: the field is cleared and nothing is sent.
    Click(page._sendButton->gameObject());
    EXPECT_EQ(field.text, "");
    EXPECT_FALSE(Sent(200));

    // The emoji is four bytes in UTF-8 but two units of the limit, so a cut counted in bytes would
    // end the text too early.
    const std::string longText = std::string(120, 'a') + "\xF0\x9F\x98\x80" + std::string(20, 'b');
    field.text = "  " + longText;  // placed in the field past its limit
    // The two leading spaces go before the cut; otherwise they would use up 2 of the 128 units.
    Click(page._sendButton->gameObject());
    auto sent = Sent();
    ASSERT_TRUE(sent);
    // 120 units, the emoji's 2, then 6 of the b's: 128.
    EXPECT_EQ(*sent, Frame(5, Payload().Long(5).Str(longText.substr(0, 124 + 6))));
    // The field is emptied and keeps the focus, so the next message can be typed at once.
    EXPECT_EQ(field.text, "");
    EXPECT_TRUE(field.isFocused());

    // Leaving the page goes back to the tab it came from and stores nothing.
    Prefs::SetInt("qv_msg_count_812", 77);
    Click(S()._returnButton->gameObject());
    // 77 is a marker: a save would have replaced it with the number of unread messages.
    EXPECT_EQ(S()._selectedTab, FriendsTab::MyFriends);
    EXPECT_EQ(Prefs::GetInt("qv_msg_count_812", 0), 77);
}

TEST_F(FriendsScreen, JoinDecodesTheServerAndLocksTheButtonForTwoSeconds) {
    testsupport::RefusingPort refusing;
    Open();
    // The join hands the address to this game client on Core, so it has to exist before the button
    // is pressed.
    auto* client = Main::goCore->AddComponent<Client>();
    const int port = refusing.Port();
    // The port is split with its high byte first, as the service sends it. Ada sorts before Nul,
    // so she is row 0 and he is entry 1 of the list.
    SendFriends(
        {{9, "Ada", 2, 0, {127, 0, 0, 1}, {static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port)}},
         {10, "Nul", 2, 0, {0, 0, 0, 0}, {0x75, 0x30}}});
    Click(Rows()[0]->gameObject());
    Step();
    auto& join = S()._selectedItemInfo->_itemButtonConnect;
    Click(join->gameObject());
    EXPECT_EQ(client->cl->IP, "127.0.0.1");
    EXPECT_EQ(client->cl->PORT, port);
    EXPECT_FALSE(join->interactable);
    // 1.5 s is inside the two-second lock, and the further 0.7 s brings it to 2.2 s, past the end.
    StepSeconds(1.5f, 0.1f);
    EXPECT_FALSE(join->interactable);
    StepSeconds(0.7f, 0.1f);
    EXPECT_TRUE(join->interactable);

    // Locked again, then the row goes: pressable at once.
    Click(join->gameObject());
    // Hiding the row lifts the lock at once; otherwise the button could come back greyed with the
    // rest of the wait undone.
    S()._selectedItemInfo->gameObject()->SetActive(false);
    EXPECT_TRUE(join->interactable);
    S()._selectedItemInfo->gameObject()->SetActive(true);

    // A friend with no address: no connection, the failed-join notice.
    client->cl->SetAddr("127.0.0.2", 1);
    UIFriends::JoinGame(S()._friends->at(1));
    EXPECT_EQ(client->cl->IP, "127.0.0.2");
    EXPECT_TRUE(Logged("no game server to join for player 10"));
}

TEST_F(FriendsScreen, StatusThreeKeepsTheTextAndAToggleBarWithoutTogglesDoesNothing) {
    Open();
    auto* text = GameObject::Create("status")->AddComponent<engine::Text>();
    UIFriendsListItem::SetStatus(text, PlayerStatusEnum::Ingame);
    EXPECT_EQ(text->text, "IN GAME");
    UIFriendsListItem::SetStatus(text, PlayerStatusEnum::Online);
    const Color online = text->color;
    // 3 is no named status here. In game was set before online, so keeping "ONLINE" shows that the
    // latest text and colour stay, rather than a default.
    UIFriendsListItem::SetStatus(text, static_cast<PlayerStatusEnum>(3));
    EXPECT_EQ(text->text, "ONLINE");
    EXPECT_EQ(text->color, online);
    GameObject::Create("bar")->AddComponent<UIToggleBar>()->SetSelected(2);
    Step();
}

TEST_F(FriendsScreen, BlockingFromTheProfileRemovesTheFriendWithoutListingTheBlock) {
    Open();
    SendFriends({{5, "Kit", 1}, {6, "Lo", 0}});
    // Kit is online and sorts first, so row 1 is Lo, player 6.
    Click(Rows()[1]->gameObject());
    Step();
    Click(S()._selectedItemInfo->_itemButtonProfile->gameObject());
    // Taking this message off the connection matters: the next Sent would otherwise return it in
    // place of the block.
    ASSERT_TRUE(Sent());  // the chat's beginning
    auto& page = *S()._profile;
    Click(page._actionButtonsToggle->gameObject());
    ASSERT_TRUE(page._blockButton->gameObject()->activeInHierarchy());
    Click(page._blockButton->gameObject());
    auto sent = Sent();
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent, Frame(10, Payload().Long(6)));
    // The action menu folds again after the press.
    EXPECT_FALSE(page._actionButtonsToggle->_active);
    EXPECT_EQ(S()._selectedTab, FriendsTab::MyFriends);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Kit"}));
    // The service has sent no block rows, so the list stays without a value; blocking does not
    // create one with the new entry.
    EXPECT_FALSE(S()._blackList);
}
