// The start scene with the main menu up, optionally talking to a scripted master on 127.0.0.1: the
// client connects and says hello, after which every frame it sends can be read back whole.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Main.h"
#include "engine/io/Settings.h"
#include "engine/ui/RectTransform.h"
#include "menus/GUIHome.h"
#include "net/MasterClient.h"
#include "net/NET.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"

namespace menutest {

class MenuMaster : public testsupport::EngineFixture {
protected:
    // The start scene after its first frame, signed in as `gid`.
    void Start(int gid = 812) {
        ASSERT_TRUE(LoadScene("start"));
        Step();
        ASSERT_NE(GUIHome::cs, nullptr);
        Main::gid = gid;
        Main::playername = "Ann";
    }
    // The start scene connected to `master`, past the greeting.
    void StartWithMaster(testsupport::ScriptedTcpPeer& master, int gid = 812) {
        engine::Settings::Set(MasterClient::kHostSetting, "127.0.0.1:" + std::to_string(master.Port()));
        Start(gid);
        StepSeconds(0.15f);
        ASSERT_TRUE(master.Accept());
        ASSERT_TRUE(Expect(master, 100));
        Send(master, 100);
        ASSERT_TRUE(Expect(master, 0));
        while (NextFrame(master, 300)) {
        }
    }
    // The next frame the client sends (marker, id, payload), stepping frames while waiting.
    std::optional<std::vector<uint8_t>> NextFrame(testsupport::ScriptedTcpPeer& peer, int ms = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            Step(1, 0.0f);
            if (auto f = peer.ReceiveFrame(5)) return f;
        }
        return std::nullopt;
    }
    // The next frame of that id, skipping others.
    std::optional<std::vector<uint8_t>> Expect(testsupport::ScriptedTcpPeer& peer, int id, int ms = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline)
            if (auto f = NextFrame(peer, 100))
                if (f->size() > 1 && (*f)[1] == id) return f;
        return std::nullopt;
    }
    // Every frame of that id the client sends within `ms`.
    std::vector<std::vector<uint8_t>> All(testsupport::ScriptedTcpPeer& peer, int id, int ms = 400) {
        std::vector<std::vector<uint8_t>> out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline)
            if (auto f = NextFrame(peer, 50))
                if (f->size() > 1 && (*f)[1] == id) out.push_back(*f);
        return out;
    }
    void Send(
        testsupport::ScriptedTcpPeer& peer, uint8_t id, const std::function<void()>& payload = [] {}) {
        NET::BEGIN_WRITE(MasterClient::kMarker, id);
        payload();
        NET::END_WRITE();
        auto data = NET::WRITE_DATA();
        ASSERT_TRUE(peer.Send(std::span<const uint8_t>(data.data(), static_cast<size_t>(NET::WRITE_LEN()))));
    }
    bool Until(const std::function<bool()>& done, int ms = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < deadline) Step(1, 0.0f);
        return done();
    }
    // A whole client frame: marker, id, length (little end first, header included), payload.
    static std::vector<uint8_t> Frame(uint8_t id, std::vector<uint8_t> payload) {
        const size_t n = payload.size() + 4;
        payload.insert(payload.begin(), {MasterClient::kMarker, id, static_cast<uint8_t>(n & 0xff),
                                         static_cast<uint8_t>(n >> 8)});
        return payload;
    }
    static std::vector<uint8_t> Frame(uint8_t id, std::string_view text) {
        std::vector<uint8_t> p(text.begin(), text.end());
        p.push_back(0);
        return Frame(id, p);
    }
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
};

}  // namespace menutest
