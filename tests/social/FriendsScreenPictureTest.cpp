// The friends screen drawn as a player sees it: the friends list from the scripted service with a
// friend selected, then that friend's profile with the chat, reached by pressing the rows' buttons.
#include <gtest/gtest.h>

#include "social/FriendsChat.h"
#include "social/UIFriendsProfile.h"
#include "tests/social/FriendsScreenFixture.h"

using namespace friendstest;

TEST_F(FriendsScreen, ListAndProfileWithChatArePictured) {
    Open(true);
    SendFriends({{41, "Mira", 1, 0},
                 {42, "Dax", 2, 2, {10, 0, 0, 5}, {0xC3, 0x50}, 3, 22},
                 {43, "Lune", 0, 0, {}, {}, 5, 4},
                 {44, "Oskar", 1, 0, {}, {}, 2, 11},
                 {45, "Tove", 0, 0, {}, {}, 6, 3}});
    ASSERT_EQ(RowNames(), (std::vector<std::string>{"Dax", "Mira", "Oskar", "Lune", "Tove"}));
    Shot("friends_list.png");

    Click(Rows()[0]->gameObject());
    Step(2);
    ASSERT_TRUE(S()._selectedItemPanel->activeSelf());
    Shot("friends_selected.png");

    ASSERT_TRUE(peer.Send(ChatFrame(42, "hey, are you up for a round?", 1)));
    ASSERT_TRUE(peer.Send(ChatFrame(42, "sure, give me a minute", 0)));
    ASSERT_TRUE(
        peer.Send(ChatFrame(42,
                            "I am on the harbour map with two others; join when you can, the server is "
                            "nearly full so be quick about it",
                            1)));
    ASSERT_TRUE(StepUntil([] { return FriendsChat::GetMessages(42).size() == 3; }));
    Click(S()._selectedItemInfo->_itemButtonProfile->gameObject());
    Step(2);
    ASSERT_EQ(S()._selectedTab, FriendsTab::ProfileAndChat);
    Shot("friends_profile_chat.png");
}
