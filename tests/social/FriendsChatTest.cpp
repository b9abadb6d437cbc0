// The chat store and its stored form in the preferences: what a save writes, what a load takes
// back (a text holding '|' included), once per run, and the save whenever the friends screen goes.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/Main.h"
#include "engine/io/Prefs.h"
#include "engine/scene/GameObject.h"
#include "social/FriendsChat.h"
#include "social/UIFriends.h"
#include "tests/support/EngineFixture.h"

using engine::Prefs;
using T = ChatMessageTypes;

namespace {

class ChatStore : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Main::gid = 7;
    }

    static void Add(int id, T type, const std::string& text, bool read = false) {
        FriendsChatMessage m(id, type, text);
        if (read) m.SetReaded();
        FriendsChat::AddMessage(id, m);
    }

    // A new run of the program: the store and the loaded flag start again, the preferences stay.
    static void NextRun() {
        FriendsChat::Clear();
        UIFriends::msgloaded = false;
    }

    struct Seen {
        int id;
        T type;
        std::string text;
        bool read;
        bool operator==(const Seen&) const = default;
    };
    static std::vector<Seen> All() {
        std::vector<Seen> out;
        for (const auto& [id, list] : FriendsChat::_messages)
            for (const auto& m : list) out.push_back({m.RemoteId, m.MessageType, m.Text, m.Readed});
        return out;
    }
};

TEST_F(ChatStore, SaveWritesOnlyUnreadMessagesInConversationOrder) {
    Add(42, T::In, "hi");
    Add(5, T::System, "first of 5");
    Add(42, T::Out, "seen", true);
    Add(42, T::Out, "yo");
    UIFriends::SaveMsgs();
    EXPECT_EQ(Prefs::GetString("qv_msg_0_7"), "42|hi|1");
    EXPECT_EQ(Prefs::GetString("qv_msg_1_7"), "42|yo|0");
    EXPECT_EQ(Prefs::GetString("qv_msg_2_7"), "5|first of 5|2");
    EXPECT_FALSE(Prefs::HasKey("qv_msg_3_7"));
    EXPECT_EQ(Prefs::GetInt("qv_msg_count_7"), 3);
    EXPECT_TRUE(UIFriends::msgloaded);
}

TEST_F(ChatStore, LoadTakesWellFormedTextsAndSkipsTheRest) {
    const std::vector<std::string> stored = {
        "42|hi|1", "42|a|b|1",  // a text holding '|' splits at the first and last '|'
        "42|hi",   "x|hi|1",   "42|hi|z", "9||2", "",
    };
    for (size_t n = 0; n < stored.size(); ++n)
        Prefs::SetString("qv_msg_" + std::to_string(n) + "_7", stored[n]);
    Prefs::SetString("qv_msg_0_8", "1|another account|1");
    Prefs::SetInt("qv_msg_count_7", static_cast<int>(stored.size()) + 1);  // the last index is absent
    UIFriends::LoadMsgs();
    const std::vector<Seen> expected = {
        {42, T::In, "hi", false}, {42, T::In, "a|b", false}, {9, T::System, "", false}};
    EXPECT_EQ(All(), expected);
    EXPECT_EQ(Prefs::GetInt("qv_msg_count_7"), 0);
    EXPECT_TRUE(UIFriends::msgloaded);

    // Once per run: a second load takes nothing, even with a count stored again.
    Prefs::SetInt("qv_msg_count_7", 1);
    UIFriends::LoadMsgs();
    EXPECT_EQ(All(), expected);
}

TEST_F(ChatStore, UnreadMessagesOutliveTheRunAndALoadAloneLeavesNothingForTheNext) {
    Add(42, T::In, "x|y");
    Add(42, T::In, "read", true);
    UIFriends::SaveMsgs();
    NextRun();
    UIFriends::LoadMsgs();
    EXPECT_EQ(All(), (std::vector<Seen>{{42, T::In, "x|y", false}}));

    // The count went to 0 on loading: a run that ends without saving leaves nothing to load.
    NextRun();
    UIFriends::LoadMsgs();
    EXPECT_TRUE(All().empty());
}

TEST_F(ChatStore, AHugeStoredCountLoadsAtOnce) {
    Prefs::SetString("qv_msg_0_7", "3|only|1");
    Prefs::SetInt("qv_msg_count_7", INT_MAX);
    UIFriends::LoadMsgs();
    EXPECT_EQ(All(), (std::vector<Seen>{{3, T::In, "only", false}}));
}

TEST_F(ChatStore, LookupsCountOnlyUnreadAndKeepNoEmptyConversation) {
    EXPECT_TRUE(FriendsChat::GetMessages(99).empty());
    EXPECT_FALSE(FriendsChat::HasMessage(99));
    EXPECT_TRUE(FriendsChat::_messages.empty());

    Add(1, T::In, "a", true);
    EXPECT_FALSE(FriendsChat::HasMessage(1));
    Add(1, T::In, "b");
    EXPECT_TRUE(FriendsChat::HasMessage(1));
    for (auto& m : FriendsChat::GetMessages(1)) m.SetReaded();  // the profile page shows them
    EXPECT_FALSE(FriendsChat::HasMessage(1));
}

TEST_F(ChatStore, ConversationsAreBounded) {
    for (size_t i = 0; i <= FriendsChat::kMaxMessages; ++i) Add(1, T::In, std::to_string(i));
    auto one = FriendsChat::GetMessages(1);
    ASSERT_EQ(one.size(), FriendsChat::kMaxMessages);
    EXPECT_EQ(one.front().Text, "1");  // the oldest went
    EXPECT_EQ(one.back().Text, std::to_string(FriendsChat::kMaxMessages));

    for (int id = 2; FriendsChat::_messages.size() < FriendsChat::kMaxConversations; ++id)
        Add(id, T::In, "m");
    Add(-5, T::In, "one too many");
    EXPECT_EQ(FriendsChat::_messages.size(), FriendsChat::kMaxConversations);
    EXPECT_TRUE(FriendsChat::GetMessages(-5).empty());
}

TEST_F(ChatStore, TheScreenGoingSavesTheUnreadChat) {
    Prefs::SetString("qv_msg_0_7", "42|from last run|1");
    Prefs::SetInt("qv_msg_count_7", 1);

    // Closed without reading this run's stored chat: nothing is written over it.
    GameObject::DestroyImmediate(GameObject::Create("Friends")->AddComponent<UIFriends>()->gameObject());
    EXPECT_EQ(Prefs::GetInt("qv_msg_count_7"), 1);

    // Closed however the player left (here the object simply goes, as with a joined game).
    auto* screen = GameObject::Create("Friends")->AddComponent<UIFriends>();
    screen->Init();
    EXPECT_EQ(Prefs::GetInt("qv_msg_count_7"), 0);
    Add(42, T::In, "new");
    GameObject::DestroyImmediate(screen->gameObject());
    EXPECT_EQ(UIFriends::Instance, nullptr);
    EXPECT_EQ(Prefs::GetInt("qv_msg_count_7"), 2);
    EXPECT_EQ(Prefs::GetString("qv_msg_1_7"), "42|new|1");
}

TEST_F(ChatStore, QuittingWithTheScreenOpenSavesTheUnreadChat) {
    GameObject::Create("Friends")->AddComponent<UIFriends>()->Init();
    Add(42, T::Out, "bye");
    StopEngine();  // the program ends: its objects go, then the preferences are written
    NextRun();
    StartEngine();
    UIFriends::LoadMsgs();
    EXPECT_EQ(All(), (std::vector<Seen>{{42, T::Out, "bye", false}}));
}

}  // namespace
