// The friends client against a scripted friends service on 127.0.0.1: the endpoint, the login and
// the keep-alive, the one notice when the service is unreachable, the connect's time limit, what
// each row does to the screen's lists, the chat into the store, the notices, and the chat cut.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/Settings.h"
#include "engine/net/TcpSocket.h"
#include "engine/scene/GameObject.h"
#include "menus/GUIMain.h"
#include "net/MasterClient.h"
#include "social/FriendsChat.h"
#include "social/UIFriends.h"
#include "social/services/FriendClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/ScriptedTcpPeer.h"

using testsupport::MakeFrame;
using testsupport::ScriptedTcpPeer;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

constexpr uint8_t kMarker = 245;
constexpr const char* kSign = "SIG-7f3a9";

struct Payload {
    Bytes b;
    Payload& Byte(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Payload& Long(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Payload& Str(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return *this;
    }
};

Bytes Frame(int id, const Payload& p = {}) {
    return MakeFrame(kMarker, static_cast<uint8_t>(id), p.b);
}

class FriendService : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Main::gid = 812;
        Main::playername = "Ann";
        Main::sign = kSign;
        core = GameObject::Create("Core");
        Main::goCore = core;
    }
    void TearDown() override {
        for (const auto& l : log) EXPECT_EQ(l.message.find(kSign), std::string::npos) << l.message;
        EngineFixture::TearDown();
    }

    // A client aimed at `port`; it connects on the next frame.
    FriendClient* Make(int port) {
        auto* c = core->AddComponent<FriendClient>();
        c->Set("127.0.0.1", port);
        return c;
    }

    // A client logged in to the scripted service, its login frame taken.
    FriendClient* Connected() {
        auto* c = Make(peer.Port());
        Step();
        EXPECT_TRUE(c->isConnected());
        EXPECT_TRUE(peer.Accept());
        EXPECT_TRUE(peer.ReceiveFrame());
        return c;
    }

    // Frames until `done` holds or two seconds pass.
    template <typename F>
    bool StepUntil(F done) {
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (!done() && Clock::now() < deadline) Step();
        return done();
    }

    // Sends the frames, then a search answer the test waits for: once it is in, all were handled.
    void Deliver(const std::vector<Bytes>& frames) {
        // The marker of an earlier delivery must not end the wait for this one.
        if (UIFriends::Instance) UIFriends::Instance->_finded.reset();
        for (const auto& f : frames) ASSERT_TRUE(peer.Send(f));
        ASSERT_TRUE(peer.Send(Frame(3, Payload().Long(424242).Str("marker").Byte(0).Byte(0).Byte(0))));
        ASSERT_TRUE(StepUntil([] {
            auto* s = UIFriends::Instance;
            return s && s->_finded && !s->_finded->empty() && s->_finded->front().ID == 424242;
        }));
    }

    int Notices(const std::string& text) const {
        int n = 0;
        for (const auto& l : log) n += l.message == "notification 255 (0): " + text;
        return n;
    }

    static std::vector<int> Ids(const std::optional<std::vector<FriendData>>& list) {
        std::vector<int> ids;
        if (list)
            for (const auto& f : *list) ids.push_back(f.ID);
        return ids;
    }

    GameObject* core = nullptr;
    ScriptedTcpPeer peer;
};

TEST_F(FriendService, EndpointIsTheServicesHostOnItsPort) {
    struct Case {
        bool jx;
        const char* host;  // the setting, or none
        std::string ip;
        int port;
    };
    const Case cases[] = {
        {false, nullptr, "127.0.0.1", 30003},
        {true, nullptr, "127.0.0.1", 31003},
        {false, "10.1.2.3", "10.1.2.3", 30003},
    };
    for (const auto& c : cases) {
        Main::jx = c.jx;
        engine::Settings::Clear();
        if (c.host) engine::Settings::Set("services.host", c.host);
        auto* client = core->AddComponent<FriendClient>();
        EXPECT_EQ(FriendClient::cs, client);
        EXPECT_EQ(client->cl->IP, c.ip) << c.jx;
        EXPECT_EQ(client->cl->PORT, c.port) << c.jx;
        GameObject::DestroyImmediate(client);  // before its first frame: no connect
        EXPECT_EQ(FriendClient::cs, nullptr);
    }
}

TEST_F(FriendService, OnTheSecondRegionTheMasterIsPointedThereAndTheClientStaysHome) {
    engine::Settings::Set(MasterClient::kMirror2Setting, "10.9.8.7:31000");
    auto* master = core->AddComponent<MasterClient>();
    auto* menu = GameObject::Create("Menu")->AddComponent<GUIMain>();
    GUIMain::cs = menu;  // as once the menu scene is up
    for (int eu : {0, 1}) {
        menu->connect_eu = eu;
        master->cl->SetAddr("10.0.0.1", 30000);
        auto* client = core->AddComponent<FriendClient>();
        EXPECT_EQ(master->cl->IP, eu ? "10.9.8.7" : "10.0.0.1");
        EXPECT_EQ(master->cl->PORT, eu ? 31000 : 30000);
        EXPECT_EQ(client->cl->IP, "127.0.0.1");
        EXPECT_EQ(client->cl->PORT, 30003);
        GameObject::DestroyImmediate(client);  // before its first frame: no connect
    }
}

TEST_F(FriendService, UnreachableServiceGivesOneNoticeAndNothingMore) {
    testsupport::RefusingPort refusing;
    auto* c = Make(refusing.Port());
    Step();
    EXPECT_FALSE(c->isConnected());
    StepSeconds(130.0f, 0.5f);
    EXPECT_EQ(Notices(FriendClient::kConnectError), 1);
    EXPECT_FALSE(c->authed);
}

TEST_F(FriendService, ConnectWaitsAtMostTwoSeconds) {
    // A backlog of 0 takes one waiting connection; the client's connect then goes unanswered.
    ScriptedTcpPeer full(0);
    engine::TcpSocket filler;
    ASSERT_TRUE(filler.Connect("127.0.0.1", full.Port(), 1000));
    auto* c = Make(full.Port());
    const auto start = Clock::now();
    Step();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_FALSE(c->isConnected());
    EXPECT_GE(seconds, 1.5);  // it did wait for an answer
    EXPECT_LT(seconds, 5.0);
    EXPECT_EQ(Notices(FriendClient::kConnectError), 1);
}

TEST_F(FriendService, LoginThenOneKeepAliveAMinuteOnceAnswered) {
    auto* c = Make(peer.Port());
    Step();
    ASSERT_TRUE(peer.Accept());
    auto auth = peer.ReceiveFrame();
    ASSERT_TRUE(auth);
    EXPECT_EQ(*auth, Frame(0, Payload().Long(812).Str("Ann").Str(kSign)));

    // The first minute's mark passes before the login answer: no keep-alive.
    StepSeconds(61.0f, 0.5f);
    EXPECT_FALSE(peer.ReceiveFrame(200));
    ASSERT_TRUE(peer.Send(Frame(0, Payload().Byte(3))));  // any result is a login
    ASSERT_TRUE(StepUntil([c] { return c->authed; }));
    StepSeconds(60.0f, 0.5f);
    auto ping = peer.ReceiveFrame();
    ASSERT_TRUE(ping);
    EXPECT_EQ(*ping, Frame(199, Payload().Byte(0)));
    EXPECT_FALSE(peer.ReceiveFrame(200));
    StepSeconds(60.0f, 0.5f);
    EXPECT_TRUE(peer.ReceiveFrame());
    EXPECT_EQ(Notices(FriendClient::kConnectError), 0);
}

TEST_F(FriendService, RowsFillTheScreensLists) {
    GameObject::Create("Friends")->AddComponent<UIFriends>();
    Connected();
    auto friendRow = [](int state, int id, const char* name) {
        return Frame(1, Payload()
                            .Byte(state)
                            .Long(id)
                            .Str(name)
                            .Byte(2)  // in a game
                            .Byte(3)
                            .Byte(9)
                            .Byte(10)
                            .Byte(0)
                            .Byte(0)
                            .Byte(5)  // 10.0.0.5
                            .Byte(0xC3)
                            .Byte(0x50)  // port 50000, big-endian
                            .Byte(2));
    };
    auto requestRow = [](int state, int id, int direction) {
        return Frame(2, Payload().Byte(state).Long(id).Str("r").Long(20240101).Byte(1).Byte(4).Byte(6).Byte(
                            direction));
    };
    Deliver({
        friendRow(1, 1, "stale"),  // a next row before any first row: kept, then emptied by the first
        friendRow(0, 5, "Bob"), friendRow(1, 6, "Cy"), friendRow(2, 0, ""), requestRow(0, 11, 0),
        requestRow(0, 21, 1), requestRow(1, 22, 7),  // any direction but 0 is outgoing
        Frame(4, Payload().Byte(0).Long(31).Str("Eve").Byte(1)),
        Frame(77, Payload().Long(1)),  // no such message
    });
    auto* s = UIFriends::Instance;
    ASSERT_EQ(Ids(s->_friends), (std::vector<int>{5, 6}));
    const FriendData& bob = s->_friends->front();
    EXPECT_EQ(bob.Nikname, "Bob");
    EXPECT_EQ(bob.Status, PlayerStatusEnum::Ingame);
    EXPECT_EQ(bob.Avatarid, 3);
    EXPECT_EQ(bob.Level, 9);
    EXPECT_EQ(bob.MsgCount, 2);
    EXPECT_TRUE(bob.HasUnreadMessages());
    EXPECT_EQ(bob.FriendshipRequestType, FriendshipRequestTypes::None);
    EXPECT_EQ(bob.rawIP, 0x0500000A);
    EXPECT_EQ(bob.rawPort, 0x50C3);
    EXPECT_EQ(bob.AddressText(), "10.0.0.5");
    EXPECT_EQ(bob.HostPort(), 50000);

    EXPECT_EQ(Ids(s->_friendshipRequests), (std::vector<int>{11}));
    EXPECT_EQ(Ids(s->_friendshipRequestsOut), (std::vector<int>{21, 22}));
    EXPECT_EQ(s->_friendshipRequests->front().FriendshipRequestType, FriendshipRequestTypes::Incoming);
    EXPECT_EQ(s->_friendshipRequestsOut->back().FriendshipRequestType, FriendshipRequestTypes::Outgoing);
    ASSERT_EQ(Ids(s->_blackList), (std::vector<int>{31}));
    EXPECT_EQ(s->_blackList->front().Level, 1);
    EXPECT_EQ(s->_blackList->front().Avatarid, 1);

    // A first outgoing row empties only the outgoing list; message 100 empties one tab.
    Deliver({requestRow(0, 23, 1), Frame(100, Payload().Byte(0)), Frame(100, Payload().Byte(9))});
    EXPECT_EQ(Ids(s->_friendshipRequests), (std::vector<int>{11}));
    EXPECT_EQ(Ids(s->_friendshipRequestsOut), (std::vector<int>{23}));
    EXPECT_TRUE(s->_friends && s->_friends->empty());
    EXPECT_EQ(Ids(s->_blackList), (std::vector<int>{31}));
    Deliver({Frame(100, Payload().Byte(2))});
    EXPECT_EQ(Ids(s->_friendshipRequests), (std::vector<int>{11}));
    EXPECT_TRUE(s->_friendshipRequestsOut->empty());

    // A find answer with a negative id leaves the result empty.
    ASSERT_TRUE(peer.Send(Frame(3, Payload().Long(-1).Str("").Byte(0).Byte(0).Byte(0))));
    ASSERT_TRUE(StepUntil([s] { return s->_finded && s->_finded->empty(); }));
}

TEST_F(FriendService, ChatGoesToTheStoreUnreadAndNoticesShowTheirText) {
    Lang::Load("en");
    Connected();
    ASSERT_TRUE(peer.Send(Frame(5, Payload().Long(5).Str("hello").Byte(1))));
    ASSERT_TRUE(peer.Send(Frame(200, Payload().Byte(0).Str("NET_OK"))));
    ASSERT_TRUE(peer.Send(Frame(200, Payload().Byte(0).Str("NO_SUCH_KEY"))));
    ASSERT_TRUE(StepUntil([this] { return Notices("NO_SUCH_KEY") == 1; }));
    ASSERT_EQ(FriendsChat::GetMessages(5).size(), 1u);
    const auto& m = FriendsChat::GetMessages(5).front();
    EXPECT_EQ(m.RemoteId, 5);
    EXPECT_EQ(m.MessageType, ChatMessageTypes::In);
    EXPECT_EQ(m.Text, "hello");
    EXPECT_TRUE(FriendsChat::HasMessage(5));
    EXPECT_EQ(Notices(Lang::GetString("NET_OK")), 1);
    EXPECT_NE(Lang::GetString("NET_OK"), "NET_OK");
}

TEST_F(FriendService, ActionsGoOutAsOneMessageEach) {
    auto* c = Connected();
    struct Case {
        void (FriendClient::*send)(int);
        int id;
    };
    const Case cases[] = {
        {&FriendClient::send_find, 3},
        {&FriendClient::send_friendrequest, 6},
        {&FriendClient::send_acceptfriend, 7},
        {&FriendClient::send_declinefriend, 8},
        {&FriendClient::send_deletefriend, 9},
        {&FriendClient::send_blockfriend, 10},
        {&FriendClient::send_unblockfriend, 11},
        {&FriendClient::send_chatbegin, 13},
        {&FriendClient::send_declinefriendout, 14},
    };
    for (const auto& k : cases) {
        (c->*k.send)(-77 + k.id);
        auto f = peer.ReceiveFrame();
        ASSERT_TRUE(f) << k.id;
        EXPECT_EQ(*f, Frame(k.id, Payload().Long(-77 + k.id)));
    }
    // A chat line goes out as its first 128 UTF-16 units.
    c->send_chatmsg(5, std::string(200, 'a'));
    auto f = peer.ReceiveFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(*f, Frame(5, Payload().Long(5).Str(std::string(128, 'a'))));
}

TEST(FriendChatCut, KeepsWholeCodePointsWithin128Units) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units
    const std::string e = "\xC3\xA9";              // U+00E9: one unit, two bytes
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {std::string(200, 'a'), std::string(128, 'a')},
        {std::string(128, 'a'), std::string(128, 'a')},
        {"", ""},
        {std::string(126, 'a') + emoji + "b", std::string(126, 'a') + emoji},  // exactly 128 units
        {std::string(127, 'a') + emoji, std::string(127, 'a')},                // never half a pair
        {[&] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += e;
             return s;
         }(),
         [&] {
             std::string s;
             for (int i = 0; i < 128; ++i) s += e;
             return s;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FriendClient::CutUtf16(c.text, FriendClient::kMaxChatUnits), c.expected) << c.text.size();
}

}  // namespace
