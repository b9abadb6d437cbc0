// The friends screen opened on a small scene (the interface canvas, an event system, the Core root)
// with its friends client logged in to a scripted friends service on 127.0.0.1, and the frames that
// service sends: friend, request, search and block rows and chat.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/Lang.h"
#include "core/Main.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "social/UIFriends.h"
#include "social/UIFriendsListItem.h"
#include "social/services/FriendClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"

namespace friendstest {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kMarker = 245;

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

inline Bytes Frame(int id, const Payload& p = {}) {
    return testsupport::MakeFrame(kMarker, static_cast<uint8_t>(id), p.b);
}

struct Friend {
    int id;
    const char* name;
    int status;
    int unread = 0;
    uint8_t ip[4] = {0, 0, 0, 0};
    uint8_t port[2] = {0, 0};  // as on the wire
    int avatar = 1;
    int level = 7;
};

inline Bytes FriendRow(int state, const Friend& f) {
    return Frame(1, Payload()
                        .Byte(state)
                        .Long(f.id)
                        .Str(f.name)
                        .Byte(f.status)
                        .Byte(f.avatar)
                        .Byte(f.level)
                        .Byte(f.ip[0])
                        .Byte(f.ip[1])
                        .Byte(f.ip[2])
                        .Byte(f.ip[3])
                        .Byte(f.port[0])
                        .Byte(f.port[1])
                        .Byte(f.unread));
}

inline Bytes RequestRow(int state, int id, const char* name, int outgoing) {
    return Frame(2, Payload().Byte(state).Long(id).Str(name).Long(0).Byte(1).Byte(2).Byte(5).Byte(outgoing));
}

inline Bytes BanRow(int state, int id, const char* name) {
    return Frame(4, Payload().Byte(state).Long(id).Str(name).Byte(0));
}

inline Bytes FindAnswer(int id, const char* name) {
    return Frame(3, Payload().Long(id).Str(name).Byte(1).Byte(4).Byte(12));
}

inline Bytes ChatFrame(int id, const char* text, int type) {
    return Frame(5, Payload().Long(id).Str(text).Byte(type));
}

class FriendsScreen : public testsupport::EngineFixture {
protected:
    void SetUp() override { EngineFixture::SetUp(); }

    // The scene, then the screen opened on tab 0 and logged in; with pictures, drawn at 1280 x 720.
    void Open(bool withPictures = false) {
        if (withPictures) pictures = StartPictureEngine(1280, 720);
        Lang::Load("en");
        Main::gid = 812;
        Main::playername = "Ann";
        // The start scene's interface canvas and event system, and a Core root.
        auto text = engine::Resources::LoadText("scenes/start");
        ASSERT_TRUE(text);
        engine::Json objects = engine::Json::array();
        const engine::Json start = engine::Json::parse(*text);
        for (const auto& o : start["objects"])
            if (o["name"] == "CanvasUI" || o["name"] == "EventSystem") objects.push_back(o);
        objects.push_back({{"name", "Core"}, {"components", engine::Json::array({{{"type", "UIManager"}}})}});
        LoadSceneJson(engine::Json{{"objects", objects}}.dump());
        Main::goCore = GameObject::Find("Core");
        Main::goEventSystem = GameObject::Find("EventSystem");
        Step();
        UIFriends::SetActive(true, 0);
        ASSERT_NE(UIFriends::Instance, nullptr);
        ASSERT_TRUE(UIFriends::Instance->csFC);
        UIFriends::Instance->csFC->Set("127.0.0.1", peer.Port());
        Step();
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(peer.ReceiveFrame());  // the login
    }

    UIFriends& S() { return *UIFriends::Instance; }

    // Frames until `done` holds or two seconds pass.
    template <typename F>
    bool StepUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < deadline) Step();
        Step();  // the layout of what came settles
        return done();
    }

    // The friends list as the service sends it: a first row, next rows and the end row.
    void SendFriends(const std::vector<Friend>& friends) {
        for (size_t i = 0; i < friends.size(); ++i)
            ASSERT_TRUE(peer.Send(FriendRow(i == 0 ? 0 : 1, friends[i])));
        ASSERT_TRUE(peer.Send(FriendRow(2, Friend{0, "", 0})));
        // On the friends tab the end row rebuilds the list: wait for the rows, not just the entries.
        ASSERT_TRUE(StepUntil([&] {
            return S()._friends && S()._friends->size() == friends.size() &&
                   (S()._selectedTab != FriendsTab::MyFriends || S()._friendsItems.size() == friends.size());
        }));
    }

    // The next frame the client sends, or none within the wait.
    std::optional<Bytes> Sent(int waitMs = 2000) { return peer.ReceiveFrame(waitMs); }

    // The rows on show, in order.
    std::vector<UIFriendsListItem*> Rows() {
        std::vector<UIFriendsListItem*> out;
        for (auto& r : S()._friendsItems)
            if (r) out.push_back(r.get());
        return out;
    }
    std::vector<std::string> RowNames() {
        std::vector<std::string> out;
        for (auto* r : Rows()) out.push_back(r->Data.Nikname);
        return out;
    }

    void Shot(const char* file) {
        if (!pictures) return;
        Step(3);
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, file);
    }

    testsupport::ScriptedTcpPeer peer;
    bool pictures = false;
};

}  // namespace friendstest
