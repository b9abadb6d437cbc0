// The friends screen reached from the main menu of the start scene: the home screen's friends
// button opens it over the hidden menu, the list fills from a scripted friends service on
// 127.0.0.1, and the return button brings the home screen back and closes it with its client.
#include <gtest/gtest.h>

#include "menus/GUIMain.h"
#include "menus/UIHomeWidgets.h"
#include "tests/social/FriendsScreenFixture.h"

using namespace friendstest;

TEST_F(FriendsScreen, TheHomeButtonOpensTheScreenAndReturnCloses) {
    pictures = StartPictureEngine(1280, 720);
    ASSERT_TRUE(LoadScene("start"));
    StepSeconds(4.2f, 0.05f);        // the splash goes
    UIHomeFriends::SetActive(true);  // as after a login with an account
    Step();
    Click("CanvasMenu/Profile/Friends");
    ASSERT_NE(UIFriends::Instance, nullptr);
    ASSERT_TRUE(S().csFC);
    S().csFC->Set("127.0.0.1", peer.Port());
    Step();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(peer.ReceiveFrame());
    EXPECT_FALSE(GUIMain::show) << "the menu is hidden under the screen";
    SendFriends({{3, "Rook", 2, 1}, {4, "Ivy", 1}, {5, "Sten", 0}});
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Rook", "Ivy", "Sten"}));
    Shot("friends_from_menu.png");

    Click(S()._returnButton->gameObject());
    Step();
    EXPECT_EQ(UIFriends::Instance, nullptr);
    EXPECT_EQ(FriendClient::cs, nullptr);
    EXPECT_TRUE(GUIMain::show);
    EXPECT_FALSE(GameObject::Find("preview_back"));
}
