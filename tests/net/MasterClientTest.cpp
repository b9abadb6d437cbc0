// The master login against scripted masters on 127.0.0.1, on the manual clock: the attempt sequence
// with mirror rotation, the check time-out and the reconnect limit, the stop message, the login
// answer and what it asks for, the cached, token and device logins, the keep-alive, and a fresh
// start scene reaching its master. No log line may carry a key, token or signature.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/Console.h"
#include "core/DataUtil.h"
#include "core/GameStatics.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/KeyStore.h"
#include "engine/io/Settings.h"
#include "engine/io/SystemInfo.h"
#include "engine/sdk/PlatformSignIn.h"
#include "match/Controll.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIPlay.h"
#include "net/MasterClient.h"
#include "net/MessageIds.h"
#include "social/PlatformAuth.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/ScriptedTcpPeer.h"

using engine::Json;
using engine::Settings;
using testsupport::MakeFrame;
using testsupport::ScriptedTcpPeer;

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Payload builder and reader of the frames the scripted master exchanges.
struct Payload {
    // Holds the body alone: Reply passes it to MakeFrame together with the message id, so no
    // header belongs in here.
    Bytes b;
    Payload& Byte(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Writes the low byte first, so 55 becomes 37 00 00 00 in hex. The cast to unsigned comes
    // before the shift, which gives negative values their plain bit pattern: -1 becomes four FF
    // bytes.
    Payload& Long(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The end is marked by a zero byte and no length is sent, so a text with a zero inside would
    // be read back as two strings.
    Payload& Str(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return *this;
    }
};

// Walks one received frame from byte 4, behind the header whose byte 1 is the message id. It keeps
// a reference, so the frame must outlive the reader. Reads past the end are tolerated, which
// leaves it to the tests to notice a short frame.
struct Reader {
    const Bytes& f;
    size_t pos = 4;
    // The -1 for a missing byte lies outside 0 to 255, so a comparison with an expected 0 still
    // fails on a short frame.
    int Byte() { return pos < f.size() ? f[pos++] : -1; }
    // Missing bytes count as zero here, so a truncated number can look like a valid 0. Where that
    // matters, compare pos with the frame size as well, as ConnectAndLogIn does.
    int32_t Long() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(pos < f.size() ? f[pos++] : 0) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // Steps over the terminator even if the frame ended without one. In that case pos ends at size
    // + 1, which the size comparison in ConnectAndLogIn catches, while later reads still stay
    // inside the buffer.
    std::string Str() {
        std::string s;
        while (pos < f.size() && f[pos] != 0) s.push_back(static_cast<char>(f[pos++]));
        ++pos;
        return s;
    }
};

// One status message as it was logged. The tests expect kind 0 for a connection attempt, 1 for the
// accepted login and 2 for a final failure or a refusal.
struct StatusLine {
    int kind;
    std::string text;
    int eu;  // the driver's connect_eu when it was shown
};

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, so
// check for something that must be present before relying on a text being absent.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Loopback(int port) {
    return "127.0.0.1:" + std::to_string(port);
}

// Shared ground for the login tests. Game time moves in StepSeconds, while Collect waits in real
// time with the game clock standing still, so a timer can be placed exactly between two network
// exchanges. The usual order is PointHosts, LoadStart, ConnectAndLogIn, then Reply and Collect.
class MasterLogin : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_statusToken =
            engine::Debug::Subscribe([this](const std::string& m, const std::string&, engine::LogType) {
                const std::string head = "master status ";
                // The prefix is 14 characters long, the digit at index 14 is the kind, two
                // separator characters are skipped and the text starts at index 17. Anything
                // shorter than 17 characters is ignored, which keeps both the index and the substr
                // in range.
                if (m.rfind(head, 0) != 0 || m.size() < head.size() + 3) return;
                // Recorded at the moment of logging, because the driver changes the flag later:
                // after the last attempt it is back at 0. A value of -1 means that no driver
                // existed yet.
                int eu = GUIMain::cs ? GUIMain::cs->connect_eu : -1;
                statuses.push_back({m[head.size()] - '0', m.substr(head.size() + 3), eu});
            });
    }
    void TearDown() override {
        // A plain substring search, run while the log is still there. A test that brings in its
        // own key or token must add it to secrets, otherwise it is not looked for.
        for (const auto& l : log)
            for (const auto& s : secrets)
                EXPECT_EQ(l.message.find(s), std::string::npos) << "a secret reached the log: " << l.message;
        engine::Debug::Unsubscribe(m_statusToken);
        EngineFixture::TearDown();
    }

    // A fresh engine and game state for the next case of a table.
    void Restart() {
        // The two lists are cleared last, so what the restart itself logs does not count in the
        // next case. The status subscription from SetUp is not renewed here; the table tests rely
        // on it staying in force.
        StartEngine();
        GameStatics::Reset();
        engine::PlatformSignIn::Reset();
        statuses.clear();
        log.clear();
    }

    // The port object stays in m_refusing until the test ends, so the number remains taken and
    // cannot pass to another listener halfway through.
    int RefusedPort() { return m_refusing.emplace_back().Port(); }

    // Hosts the test does not name get a refusing port of their own, so an unexpected attempt
    // fails on this machine and shows up in the log under its own address. Call it before the
    // scene starts connecting.
    void PointHosts(int primary, int mirror1 = -1, int mirror2 = -1, int voxel = -1) {
        for (int* port : {&mirror1, &mirror2, &voxel})
            if (*port < 0) *port = RefusedPort();
        Settings::Set(MasterClient::kHostSetting, Loopback(primary));
        Settings::Set(MasterClient::kMirror1Setting, Loopback(mirror1));
        Settings::Set(MasterClient::kMirror2Setting, Loopback(mirror2));
        Settings::Set(MasterClient::kVoxelHostSetting, Loopback(voxel));
    }

    // The developer variant patches the scene text before loading: the first component of the Core
    // object gets developer mode and engine mode 0, which makes Controll::voxelplayer true. A
    // failed ASSERT leaves this helper but not the calling test.
    void LoadStart(bool developer = false) {
        auto text = Resources::LoadText("scenes/start");
        ASSERT_TRUE(text.has_value());
        Json s = Json::parse(*text);
        if (developer) {
            for (auto& o : s["objects"])
                if (o["name"] == "Core") {
                    o["components"][0]["m_DeveloperMode"] = true;
                    o["components"][0]["m_EngineMode"] = 0;
                }
        }
        LoadSceneJson(s.dump(), "start");
    }

    // Frames of no game time while the client and the peer talk; collects up to n frames.
    std::vector<Bytes> Collect(ScriptedTcpPeer& peer, size_t n, int ms = 2000) {
        std::vector<Bytes> got;
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (got.size() < n && Clock::now() < deadline) {
            Step(1, 0.0f);
            if (auto f = peer.ReceiveFrame(5)) got.push_back(std::move(*f));
        }
        return got;
    }
    std::vector<int> CollectIds(ScriptedTcpPeer& peer, size_t n, int ms = 2000) {
        std::vector<int> ids;
        for (auto& f : Collect(peer, n, ms)) ids.push_back(f[1]);
        return ids;
    }
    // Keeps stepping the client for 200 ms of real time, so it also gives the client the chance to
    // handle a reply sent just before. Timers stay where they are, as no game time passes.
    void ExpectNothing(ScriptedTcpPeer& peer) {
        auto extra = CollectIds(peer, 1, 200);
        EXPECT_TRUE(extra.empty()) << "unexpected frame " << (extra.empty() ? 0 : extra[0]);
    }
    void Reply(ScriptedTcpPeer& peer, uint8_t id, const Payload& p = {}) {
        ASSERT_TRUE(peer.Send(MakeFrame(245, id, p.b)));
    }

    // From scene load to the client's login 0: connect, the build check and its answer.
    void ConnectAndLogIn(ScriptedTcpPeer& peer) {
        // The first attempt falls at about 0.1 s and a retry would follow 0.2 s later, so 0.15 s
        // lands between the two and exactly one connection is waiting.
        StepSeconds(0.15f);
        ASSERT_TRUE(peer.Accept());
        auto check = Collect(peer, 1);
        ASSERT_EQ(check.size(), 1u);
        ASSERT_EQ(check[0][1], 100);
        EXPECT_EQ(Reader{check[0]}.Long(), DataUtil::GetBundleId());
        // The login is held back until this answer; the time-out tests leave it out to stop the
        // client at this point.
        Reply(peer, 100);
        auto login = Collect(peer, 1);
        ASSERT_EQ(login.size(), 1u);
        ASSERT_EQ(login[0][1], 0);
        Reader r{login[0]};
        EXPECT_EQ(r.Str(), Main::gameid);
        EXPECT_EQ(r.Str(), Main::gamekey);
        EXPECT_EQ(r.Long(), 0);
        EXPECT_EQ(r.Byte(), 0);
        // Proves the login has no further fields and that none was missing: a lost last terminator
        // or trailing bytes would make the two numbers differ.
        EXPECT_EQ(r.pos, login[0].size());
    }

    // The default signature is the one already listed in secrets, so a test using this answer also
    // checks that the signature stays out of the log.
    static Payload LoginAnswer(int result, int id, std::string_view name = "Ann",
                               std::string_view sig = "sig-7f0e") {
        return Payload().Byte(result).Long(id).Str(name).Str(sig);
    }

    // Returns the number behind the last blank of each connecting line, in the order shown. Such a
    // line must end in a number, because std::stoi throws on anything else.
    std::vector<int> ConnectingCounts() const {
        std::vector<int> out;
        for (auto& s : statuses)
            if (s.kind == 0 && s.text.rfind(Lang::GetString("NET_CONNECTING"), 0) == 0)
                out.push_back(std::stoi(s.text.substr(s.text.rfind(' ') + 1)));
        return out;
    }
    // Gives the log time of each matching line in order; its size doubles as a count. The search
    // is by substring, so pass enough text to tell similar lines apart.
    std::vector<float> TimesOf(const std::string& part) const {
        std::vector<float> out;
        for (auto& l : log)
            if (l.message.find(part) != std::string::npos) out.push_back(l.time);
        return out;
    }

    std::vector<StatusLine> statuses;
    std::vector<std::string> secrets{"sig-7f0e"};

private:
    int m_statusToken = 0;
    // A deque leaves its elements in place when it grows, so open ports are never moved or copied.
    std::deque<testsupport::RefusingPort> m_refusing;
};

}  // namespace

TEST_F(MasterLogin, NoHostAnswersThreeThreeTwoAttemptsThenSilence) {
    int primary = RefusedPort(), mirror1 = RefusedPort(), mirror2 = RefusedPort();
    PointHosts(primary, mirror1, mirror2);
    LoadStart();
    StepSeconds(5.0f);

    // Eight attempts: 0, 1, 2 on the primary, 0, 1, 2 on mirror 1 and then 1, 2 on mirror 2, whose
    // count starts at 1. This is why the hosts below get 3, 3 and 2, and why connect_eu is 1 for
    // the last two.
    EXPECT_EQ(ConnectingCounts(), (std::vector<int>{0, 1, 2, 0, 1, 2, 1, 2}));
    std::vector<int> eu;
    for (auto& s : statuses)
        if (s.kind == 0) eu.push_back(s.eu);
    EXPECT_EQ(eu, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1}));
    std::vector<size_t> hosts;
    for (int port : {primary, mirror1, mirror2})
        hosts.push_back(TimesOf("MCL not connected (" + Loopback(port) + ")").size());
    EXPECT_EQ(hosts, (std::vector<size_t>{3, 3, 2}));

    ASSERT_NE(GUIMain::cs, nullptr);
    EXPECT_EQ(GUIMain::cs->connect_mirror, 2);
    EXPECT_EQ(GUIMain::cs->connect_eu, 0);
    EXPECT_EQ(GUIMain::auth, -1);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back().kind, 2);
    EXPECT_EQ(statuses.back().text, Lang::GetString("NET_NOT_CONNECTED"));

    // A failed attempt retries 0.2 s later.
    auto times = TimesOf("MCL not connected (");
    ASSERT_GE(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.1f, 0.03f);
    EXPECT_NEAR(times[1] - times[0], 0.2f, 0.03f);

    size_t shown = statuses.size();
    StepSeconds(10.0f);
    EXPECT_EQ(statuses.size(), shown) << "attempts after the last mirror";
}

TEST_F(MasterLogin, CheckTimeOutReplacesTheTransportAndTriesTwice) {
    ScriptedTcpPeer master;
    PointHosts(master.Port());
    LoadStart();
    StepSeconds(0.15f);
    ASSERT_TRUE(master.Accept());
    EXPECT_EQ(CollectIds(master, 1), (std::vector<int>{100}));

    // The clock stands at 0.15 s here, so these steps reach 4.95 s and then 5.25 s. The time-out
    // must fall between them, about 5 s after the connect at 0.1 s.
    StepSeconds(4.8f);
    EXPECT_EQ(TimesOf("no answer to the build check").size(), 0u);
    StepSeconds(0.3f);
    ASSERT_EQ(TimesOf("no answer to the build check").size(), 1u);
    const float timeout = TimesOf("no answer to the build check")[0];
    EXPECT_TRUE(master.WaitClosed(1000)) << "the old transport is dropped";

    // Dropped: "disconnected", then two attempts on the new transport, 0.1 s and 1.1 s later.
    StepSeconds(1.3f);
    auto connected = TimesOf("master: MCL connected OK (" + Loopback(master.Port()) + ")");
    // The connect at the start counts too: one from the scene start and two from the reconnects.
    ASSERT_EQ(connected.size(), 3u);
    EXPECT_NEAR(connected[1] - timeout, 0.1f, 0.03f);
    EXPECT_NEAR(connected[2] - timeout, 1.1f, 0.03f);
    EXPECT_EQ(GUIMain::cs->reconnect_count, 2);
    EXPECT_TRUE(GUIMain::cs->reconnect_active);

    // The later attempt found the new connection open and checked the build on it again.
    ASSERT_TRUE(master.Accept());
    EXPECT_EQ(CollectIds(master, 2), (std::vector<int>{100, 100}));
    Reply(master, 100);
    Reply(master, 100);
    EXPECT_EQ(CollectIds(master, 2), (std::vector<int>{0, 0}));
    // An answered check must clear its timer, or the time-out would later drop a working
    // connection.
    EXPECT_EQ(MasterClient::cs->tcheck, 0.0f);
}

TEST_F(MasterLogin, ReconnectsAreLimitedToFourAndStayOffTheMirrors) {
    // The primary refuses, mirror 1 connects but never answers the check: after the time-out the new
    // transport goes back to the primary host while the driver still counts mirror 1.
    ScriptedTcpPeer mirror1;
    int primary = RefusedPort();
    PointHosts(primary, mirror1.Port());
    LoadStart();
    // Long enough for the three refused attempts on the primary, from 0.1 s at 0.2 s intervals,
    // and for the change to mirror 1.
    StepSeconds(1.0f);
    ASSERT_TRUE(mirror1.Accept());
    EXPECT_EQ(CollectIds(mirror1, 1), (std::vector<int>{100}));
    EXPECT_EQ(GUIMain::cs->connect_mirror, 1);

    // Clears the status lines but not the log. The connecting lines below therefore count the
    // reconnects alone, 4, while the log search still includes the three attempts from the start,
    // 3 + 4.
    statuses.clear();
    StepSeconds(5.0f);
    StepSeconds(10.0f);
    EXPECT_EQ(TimesOf("MCL not connected (" + Loopback(primary) + ")").size(), 3u + 4u);
    EXPECT_EQ(ConnectingCounts().size(), 4u);
    EXPECT_EQ(statuses.front().text, Lang::GetString("NET_DISCONNECTED"));
    EXPECT_EQ(GUIMain::cs->reconnect_count, 4);
    EXPECT_EQ(GUIMain::cs->connect_mirror, 1);
    // Waits 200 ms for a second connection to mirror 1, which must not come although
    // connect_mirror still says 1.
    EXPECT_FALSE(mirror1.Accept(200));
}

TEST_F(MasterLogin, StopMessageLeavesOnlyTheStatusLine) {
    ScriptedTcpPeer master;
    PointHosts(master.Port());
    LoadStart();
    StepSeconds(0.15f);
    ASSERT_TRUE(master.Accept());
    EXPECT_EQ(CollectIds(master, 1), (std::vector<int>{100}));
    Reply(master, 30);
    // Called for its stepping, so that the client handles message 30; whatever it returns is
    // ignored.
    Collect(master, 1, 300);
    EXPECT_TRUE(MasterClient::cs->dc);

    // The check answer never comes: the time-out starts its reconnects, which connect nothing.
    statuses.clear();
    // Reaches 8.15 s, past the time-out at about 5.1 s and both reconnects, which end about 1.1 s
    // after it.
    StepSeconds(8.0f);
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[0].text, Lang::GetString("NET_DISCONNECTED"));
    EXPECT_EQ(statuses[1].kind, 0);
    EXPECT_EQ(statuses[2].kind, 0);
    // The single connect is the one from the start. With dc set, the two attempts show their
    // status line but log neither a success nor a failure.
    EXPECT_EQ(TimesOf("master: MCL connected OK").size(), 1u);
    EXPECT_EQ(TimesOf("MCL not connected").size(), 0u);
    EXPECT_FALSE(master.Accept(200));
}

TEST_F(MasterLogin, LoginAnswerStoresTheIdentityAndAsksForTheProfile) {
    struct Case {
        const char* what;
        Payload answer;
        std::vector<int> then;  // what the client sends next
        int auth;
        bool stopauth;
        int gid;
    };
    // The result and the account id act separately. Result 0 sets auth to 1 and sends 34; an id
    // other than 0 sets stopauth and sends 16, 7 and 14; a complete answer ends with 35 either
    // way. The last case stops after the result byte: although that byte is 0, nothing may be
    // stored or sent.
    const std::vector<Case> cases = {
        {"accepted with an account", LoginAnswer(0, 55), {34, 16, 7, 14, 35}, 1, true, 55},
        {"refused, still an account", LoginAnswer(3, 55), {16, 7, 14, 35}, 0, true, 55},
        {"accepted without an account", LoginAnswer(0, 0), {34, 35}, 1, false, 0},
        {"cut short", Payload().Byte(0), {}, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ScriptedTcpPeer master;
        PointHosts(master.Port());
        LoadStart();
        ConnectAndLogIn(master);
        Reply(master, 0, c.answer);

        auto frames = Collect(master, c.then.size());
        std::vector<int> ids;
        for (auto& f : frames) ids.push_back(f[1]);
        EXPECT_EQ(ids, c.then);
        // For the cut-short case this is where the answer gets handled, since Collect with a count
        // of 0 did not step.
        ExpectNothing(master);
        EXPECT_EQ(GUIMain::auth, c.auth);
        EXPECT_EQ(GUIHome::stopauth, c.stopauth);
        EXPECT_EQ(Main::gid, c.gid);
        if (c.then.empty()) {
            EXPECT_TRUE(Logged("cut short"));
            continue;
        }
        EXPECT_EQ(Main::playername, "Ann");
        EXPECT_EQ(Main::sign, "sig-7f0e");
        for (auto& f : frames) {
            Reader r{f};
            const auto id = static_cast<MasterRequest>(f[1]);
            if (id == MasterRequest::DeviceCheck) {
                EXPECT_EQ(r.Long(), DataUtil::GetBundleId());
                EXPECT_EQ(r.Str(), GUIMain::CleanModel(SystemInfo::deviceModel()));
            }
            if (id == MasterRequest::Items) {
                EXPECT_EQ(r.Byte(), 255);
            }
            if (id == MasterRequest::Regions) {
                EXPECT_EQ(r.Long(), 0) << "regions version of a fresh install";
            }
        }
        // The 3 in the refused text is the result byte of the one refused case. Another refused
        // case with a different result needs its own expected text.
        const auto& last = statuses.back();
        if (c.auth == 1) {
            EXPECT_EQ(last.kind, 1);
            EXPECT_EQ(last.text, Lang::GetString("NET_OK"));
        } else {
            EXPECT_EQ(last.kind, 2);
            EXPECT_EQ(last.text, Lang::GetString("NET_ERROR") + " 3");
        }
    }
}

TEST_F(MasterLogin, RegionsAreAskedForWithoutThePlayMenu) {
    Restart();
    ScriptedTcpPeer master;
    PointHosts(master.Port());
    LoadStart();
    // Removed at once and before the login answer, so the stored version has to come from Prefs
    // and not from the menu.
    if (GUIPlay::cs) Object::DestroyImmediate(GUIPlay::cs);
    ASSERT_FALSE(GUIPlay::cs);
    Prefs::SetInt("client_regions_version", 4);
    ConnectAndLogIn(master);
    Reply(master, 0, LoginAnswer(0, 0));
    auto frames = Collect(master, 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1][1], 35);
    EXPECT_EQ(Reader{frames[1]}.Long(), 4) << "the stored version";
}

TEST_F(MasterLogin, CachedCredentialsLogInAfterTheConnectUnlessAnAccountArrived) {
    secrets.push_back("cached-key-41c2");
    for (bool accountFirst : {false, true}) {
        SCOPED_TRACE(accountFirst ? "account arrived first" : "no answer yet");
        Restart();
        // The credentials must be in place before the scene loads and the connect steps begin.
        Prefs::SetString("qvx_auth_id", "77");
        ASSERT_TRUE(engine::KeyStore::SetProtectedString("qvx_auth_key", "cached-key-41c2"));
        ScriptedTcpPeer master;
        PointHosts(master.Port());
        LoadStart();
        ConnectAndLogIn(master);  // login 0 carries the values in Main, not the cached ones
        const float connectedAt = TimesOf("master: MCL connected OK")[0];

        if (accountFirst) {
            Reply(master, 0, LoginAnswer(0, 55));
            EXPECT_EQ(CollectIds(master, 5), (std::vector<int>{34, 16, 7, 14, 35}));
        }
        // Steps to a fixed point after the connect, not by a fixed amount. Connected at 0.1 s with
        // the clock at 0.15 s, this is 3.65 s. Nothing may go out by then, and the next 0.1 s must
        // bring the cached login, so its delay lies between 3.7 s and 3.8 s.
        StepSeconds(connectedAt + 3.7f - Time::time());
        ExpectNothing(master);
        StepSeconds(0.1f);
        auto frames = Collect(master, 1, accountFirst ? 300 : 1000);
        if (accountFirst) {
            EXPECT_TRUE(frames.empty());
            continue;
        }
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0][1], 6);
        Reader r{frames[0]};
        EXPECT_EQ(r.Str(), "77");
        EXPECT_EQ(r.Str(), "cached-key-41c2");
        // The console names the source of the login, and the key itself stays out of the text.
        EXPECT_NE(std::find(Console::loglist.begin(), Console::loglist.end(), "auth from store"),
                  Console::loglist.end());
    }
}

TEST_F(MasterLogin, PlatformTokenLoginCachesTheIssuedCredentialsSealed) {
    // 1001 characters, one more than the first string of the message takes, so the final Z must
    // arrive alone in the second string. The first 40 characters go into secrets, so that a
    // shortened token in the log is found as well.
    const std::string token = std::string(1000, 'a') + "Z";
    secrets.insert(secrets.end(), {token.substr(0, 40), "issued-key-9d1b"});
    ScriptedTcpPeer master;
    PointHosts(master.Port());
    LoadStart();
    ConnectAndLogIn(master);

    // No account on this machine: nothing goes to the master.
    GUIHome::StartAuth();
    EXPECT_TRUE(Logged("Authentication failed"));
    ExpectNothing(master);

    // A token too long for one frame is not sent (it would only break the connection).
    engine::PlatformSignIn::SetToken(std::string(9000, 'x'));
    GUIHome::StartAuth();
    EXPECT_TRUE(Logged("too long to send"));
    ExpectNothing(master);
    PlatformAuth::cs->SignOut();

    engine::PlatformSignIn::SetToken(token);
    GUIHome::StartAuth();
    auto frames = Collect(master, 1);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0][1], 202);
    Reader r{frames[0]};
    EXPECT_EQ(r.Str(), token.substr(0, 1000));
    EXPECT_EQ(r.Str(), "Z");

    // An answer without a key caches nothing.
    Reply(master, 202, Payload().Str("91"));
    // Lets the client handle the incomplete answer first; without these steps the HasKey check
    // would pass before the answer was even read.
    ExpectNothing(master);
    EXPECT_FALSE(Prefs::HasKey("qvx_auth_id"));

    Reply(master, 202, Payload().Str("91").Str("issued-key-9d1b"));
    frames = Collect(master, 1);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0][1], 6);
    Reader login{frames[0]};
    EXPECT_EQ(login.Str(), "91");
    EXPECT_EQ(login.Str(), "issued-key-9d1b");

    // Saved at once, sealed (read the file before anything reads the key back).
    const std::string onDisk = ReadFile(Prefs::FilePath());
    // Finding the name first shows that the file was read and holds the entry, which gives the
    // missing clear key on the next line its meaning.
    EXPECT_NE(onDisk.find("qvx_auth_key"), std::string::npos);
    EXPECT_EQ(onDisk.find("issued-key-9d1b"), std::string::npos) << "the account key is in clear on disk";
    EXPECT_TRUE(engine::KeyStore::IsProtected(Prefs::GetString("qvx_auth_key")));
    EXPECT_EQ(Prefs::GetString("qvx_auth_id"), "91");
    EXPECT_EQ(engine::KeyStore::GetProtectedString("qvx_auth_key"), "issued-key-9d1b");
}

TEST_F(MasterLogin, VoxelKindLogsInWithTheDeviceOrTheCacheAfterTheFirstAnswer) {
    secrets.push_back("cached-key-41c2");
    // Set once, ahead of the loop: Restart leaves these three in place. The expected device key is
    // the MD5 of id and name joined by a dot, then another dot and the time in seconds, here
    // 1700000000.
    SystemInfo::SetDeviceUniqueIdentifier("device-6b1");
    SystemInfo::SetDeviceName("box");
    Time::SetNowOverride(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
    const std::string deviceKey = DataUtil::Md5Sum("device-6b1.box") + ".1700000000";

    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "device");
        Restart();
        if (cached) {
            Prefs::SetString("qvx_auth_id", "77");
            ASSERT_TRUE(engine::KeyStore::SetProtectedString("qvx_auth_key", "cached-key-41c2"));
        }
        ScriptedTcpPeer master;
        // The master listens on the voxel host alone and the other three refuse, so a connection
        // proves which setting this kind uses.
        PointHosts(RefusedPort(), RefusedPort(), RefusedPort(), master.Port());
        LoadStart(/*developer=*/true);
        ASSERT_TRUE(Controll::voxelplayer);
        ConnectAndLogIn(master);
        // Accepted but with account id 0, so the client must still identify itself: with 6 from
        // the cache or 202 with the device key. Unlike in the ordinary kind, no 34 is sent.
        Reply(master, 0, LoginAnswer(0, 0));

        auto frames = Collect(master, 2);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[1][1], 35);
        Reader r{frames[0]};
        if (cached) {
            EXPECT_EQ(frames[0][1], 6);
            EXPECT_EQ(r.Str(), "77");
            EXPECT_EQ(r.Str(), "cached-key-41c2");
        } else {
            EXPECT_EQ(frames[0][1], 202);
            EXPECT_EQ(r.Str(), "localauth");
            EXPECT_EQ(r.Str(), deviceKey);
        }
        // The connect steps' cached login never runs in the voxel kind.
        StepSeconds(4.0f);
        ExpectNothing(master);
        // The answer that names the account asks for its data and logs in no further.
        Reply(master, 0, LoginAnswer(0, 91));
        EXPECT_EQ(CollectIds(master, 4), (std::vector<int>{16, 7, 14, 35}));
        StepSeconds(1.0f);
        ExpectNothing(master);
    }
}

TEST_F(MasterLogin, KeepAliveOnlyWhileLoggedIn) {
    ScriptedTcpPeer master;
    PointHosts(master.Port());
    LoadStart();
    ConnectAndLogIn(master);
    // Passes a full 30 s interval before the login is answered, at about 31.15 s on the clock.
    StepSeconds(31.0f, 0.05f);
    ExpectNothing(master);

    Reply(master, 0, LoginAnswer(0, 0));
    EXPECT_EQ(CollectIds(master, 2), (std::vector<int>{34, 35}));
    // The intervals run from the start and not from the login. The next message is due at 60 s,
    // between the 59.5 s and 60.5 s checked here; counted from the login it would come at about
    // 61.15 s and fail the test.
    StepSeconds(59.5f - Time::time(), 0.05f);
    ExpectNothing(master);
    StepSeconds(1.0f, 0.05f);
    EXPECT_EQ(CollectIds(master, 1), (std::vector<int>{101}));
    StepSeconds(30.0f, 0.05f);
    EXPECT_EQ(CollectIds(master, 1), (std::vector<int>{101}));
    ExpectNothing(master);
}

// A first start: an empty data folder, the start scene of the build, the master found through a
// command-line setting.
TEST_F(MasterLogin, FreshStartSceneReachesItsMaster) {
    ScriptedTcpPeer master;
    options.settings = {{MasterClient::kPortSetting, std::to_string(master.Port())}};
    Restart();
    ASSERT_TRUE(std::filesystem::is_empty(userDir->path()));
    SystemInfo::SetDeviceModel("Pixel-7 (x)/ü");
    ASSERT_TRUE(LoadScene("start"));
    ASSERT_NE(MasterClient::cs, nullptr);
    EXPECT_EQ(MasterClient::cs->cl->IP, "127.0.0.1");
    EXPECT_EQ(MasterClient::cs->cl->PORT, master.Port());

    ConnectAndLogIn(master);
    Reply(master, 0, LoginAnswer(0, 55));
    auto frames = Collect(master, 5);
    std::vector<int> ids;
    for (auto& f : frames) ids.push_back(f[1]);
    EXPECT_EQ(ids, (std::vector<int>{34, 16, 7, 14, 35}));
    // The device check carries the model with everything but letters, digits, '_' and blank
    // replaced.
    ASSERT_FALSE(frames.empty());
    Reader check{frames[0]};
    EXPECT_EQ(check.Long(), DataUtil::GetBundleId());
    // The hyphen and the opening bracket each become '_'; the closing bracket, the slash and the ü
    // make the last three. The ü takes two bytes in UTF-8 but gives one '_', so the replacement
    // goes by character.
    EXPECT_EQ(check.Str(), "Pixel_7 _x___");
    EXPECT_EQ(GUIMain::auth, 1);
    EXPECT_EQ(Main::gid, 55);
}

// The master's address is read at every connect: a wrong one is warned about once a run, and the
// default stands in for what cannot be used.
TEST_F(MasterLogin, AWrongAddressIsWarnedOnceAndTheDefaultsStandIn) {
    struct Case {
        const char* host;
        const char* port;
        std::string wantHost;
        int wantPort;
        const char* warning;
    };
    const Case cases[] = {
        {"10.0.0.1:99999", "30001", "10.0.0.1", 30001, "has no port from 1 to 65535"},
        {":30002", "30001", "127.0.0.1", 30002, "names no host"},
        {"10.0.0.1", "x", "10.0.0.1", MasterClient::kPort, "is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        Restart();
        Settings::Set(MasterClient::kHostSetting, c.host);
        Settings::Set(MasterClient::kPortSetting, c.port);
        // Three reads must agree on the result yet leave one warning between them. Restart begins
        // a new run, so the next case can warn again.
        for (int i = 0; i < 3; ++i) {
            const MasterClient::Endpoint ep = MasterClient::ReadEndpoint(MasterClient::kHostSetting);
            EXPECT_EQ(ep.host, c.wantHost);
            EXPECT_EQ(ep.port, c.wantPort);
        }
        int warnings = 0;
        for (const auto& l : log) warnings += l.type == engine::LogType::Warning;
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(Logged(c.warning));
    }
}
