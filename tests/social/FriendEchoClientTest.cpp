// The presence client against a scripted presence service on 127.0.0.1: started once at the first
// login with an account, the full status with the stored level, the game status of a joined server
// and of the return to the menu, the periodic status, the count badge, the replies it ignores, and
// the shared key, which no log line shows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/Main.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "menus/MenusHooks.h"
#include "menus/UIHomeWidgets.h"
#include "net/BaseClient.h"
#include "net/ClientHooks.h"
#include "social/FriendEchoClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"  // MakeFrame
#include "tests/support/ScriptedUdpPeer.h"

using testsupport::MakeFrame;
using testsupport::ScriptedUdpPeer;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

constexpr uint8_t kMarker = 244;
constexpr const char* kKey = "424242";

Bytes Le(std::initializer_list<std::pair<int64_t, int>> fields) {  // value, width in bytes
    Bytes b;
    for (auto [v, n] : fields)
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    return b;
}

class Presence : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Settings::Set(FriendEchoClient::kKeySetting, kKey);
        Main::gid = 812;
        Main::avatar = 4;
        Prefs::SetInt("qvx_level_812", 17);
        core = GameObject::Create("Core");
        Main::goCore = core;
    }
    void TearDown() override {
        for (const auto& l : log) EXPECT_EQ(l.message.find(kKey), std::string::npos) << l.message;
        EngineFixture::TearDown();
    }

    // The client made ahead of the login, aimed at the scripted service.
    FriendEchoClient* Make() {
        auto* c = core->AddComponent<FriendEchoClient>();
        c->cl->Set("127.0.0.1", peer.Port());
        return c;
    }

    // The next datagram's bytes; empty when none came within `ms`.
    Bytes Next(int ms = 2000) {
        auto d = peer.Receive(ms);
        if (!d) return {};
        lastPort = d->fromPort;
        return d->bytes;
    }

    static Bytes GameStatus(int ip, int port) {
        return MakeFrame(kMarker, 1, Le({{812, 4}, {424242, 4}, {ip, 4}, {port, 2}}));
    }

    GameObject* core = nullptr;
    ScriptedUdpPeer peer;
    int lastPort = 0;
};

TEST_F(Presence, FirstLoginStartsTheClientLaterLoginsReuseIt) {
    engine::Settings::Set("services.host", "127.0.0.1");
    Main::jx = true;  // the edition leaves the presence port alone
    UIHomeFriends::UpdateFullStatus();
    auto* c = FriendEchoClient::cs;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject(), core);
    EXPECT_EQ(c->cl->IP, "127.0.0.1");
    EXPECT_EQ(c->cl->PORT, 30003);
    EXPECT_EQ(c->key, 424242);
    UIHomeFriends::UpdateFullStatus();
    EXPECT_EQ(FriendEchoClient::cs, c);
    EXPECT_EQ(core->GetComponents<FriendEchoClient>().size(), 1u);
}

TEST_F(Presence, FullStatusThenAGameStatusAMinuteInNoGame) {
    Make();
    UIHomeFriends::UpdateFullStatus();
    EXPECT_EQ(Next(), MakeFrame(kMarker, 0, Le({{812, 4}, {4, 1}, {17, 1}})));
    Prefs::DeleteKey("qvx_level_812");  // no stored level: 1
    UIHomeFriends::UpdateFullStatus();
    EXPECT_EQ(Next(), MakeFrame(kMarker, 0, Le({{812, 4}, {4, 1}, {1, 1}})));
    Step();  // the client's first frame
    EXPECT_EQ(Next(), GameStatus(0, 0));
    StepSeconds(59.0f, 0.5f);
    EXPECT_TRUE(Next(200).empty());
    StepSeconds(1.5f, 0.5f);
    EXPECT_EQ(Next(), GameStatus(0, 0));

    // Signed out: nothing goes.
    Main::gid = 0;
    StepSeconds(61.0f, 0.5f);
    EXPECT_TRUE(Next(200).empty());
}

TEST_F(Presence, JoiningAServerAndLeavingForTheMenuAreTold) {
    Make();
    BaseClient game;
    game.SetAddr("10.0.0.5", 50000);
    ClientHooks::playingOn(Main::gid, game.rawIP, game.rawPort);  // the server took the join
    const Bytes join = Next();
    EXPECT_EQ(join, GameStatus(0x0500000A, 0x50C3));
    ASSERT_EQ(join.size(), 18u);
    EXPECT_EQ(Bytes(join.begin() + 12, join.end()), (Bytes{0x0A, 0x00, 0x00, 0x05, 0xC3, 0x50}));

    MenusHooks::reportGameStatus(Main::gid, 0, 0);  // back to the main menu
    EXPECT_EQ(Next(), GameStatus(0, 0));
}

TEST_F(Presence, RepliesSetTheBadgeAndBadOnesAreIgnored) {
    Main::gid = 0;  // no periodic status in between
    auto* c = Make();
    auto* button = GameObject::Create("FriendsButton")->AddComponent<UIHomeFriends>();
    button->_notifyCountText = button->gameObject()->AddComponent<engine::Text>();

    struct Case {
        Bytes reply;
        std::string badge;
    };
    const Case cases[] = {
        {MakeFrame(kMarker, 0, Le({{0, 1}, {3, 1}})), "3"},
        {MakeFrame(kMarker, 1, Le({{0, 1}, {9, 1}})), "3"},          // cut short
        {MakeFrame(kMarker, 0, Le({{0, 1}})), "3"},                  // the header and one byte
        {MakeFrame(243, 0, Le({{0, 1}, {8, 1}})), "3"},              // not the presence marker
        {MakeFrame(kMarker, 9, Le({{0, 1}, {8, 1}, {0, 4}})), "3"},  // no such answer
        {MakeFrame(kMarker, 1, Le({{0, 1}, {6, 1}, {0, 4}})), "6"},
        {MakeFrame(kMarker, 1, Le({{0, 1}, {0, 1}, {0, 4}})), ""},  // 0 clears the badge
    };
    for (const auto& k : cases) {
        c->send_gamestatus(812, 0, 0);  // each status arms the receipt of one reply
        ASSERT_FALSE(Next().empty());
        ASSERT_TRUE(peer.SendTo(lastPort, k.reply));
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (!c->cl->gotdata && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(c->cl->gotdata);
        Step();
        EXPECT_EQ(button->_notifyCountText->text, k.badge) << k.reply.size();
    }
}

TEST_F(Presence, TheKeyIsASettingAndAMalformedOneIsNotShown) {
    EXPECT_EQ(FriendEchoClient::ReadKey(), 424242);
    engine::Settings::Set(FriendEchoClient::kKeySetting, "4242x");
    EXPECT_EQ(FriendEchoClient::ReadKey(), 0);
    EXPECT_TRUE(Logged(FriendEchoClient::kKeySetting));
    EXPECT_FALSE(Logged("4242x"));
    engine::Settings::Clear();
    EXPECT_EQ(FriendEchoClient::ReadKey(), FriendEchoClient::kDefaultKey);
}

}  // namespace
