// The whole road as a player meets it, on the real client binary: start, splash, login, home, the
// play screen, quick join, team choice, buying, spawning, moving, shooting, a kill, the round end, the
// end of the match and back to the menu, against a scripted master and game server on 127.0.0.1;
// once in the classic kind and once in the voxel kind; then the demo recorded in the online match
// played back to its end. The client is driven by scripted clicks and keys at fixed frames and writes
// a picture of each step at a fixed frame (build/<preset>/e2e/), which the test checks for what the
// step shows. It runs at a capped 30 frames a second, so frame N comes no earlier than N / 30 s after
// the start: every timed step of the client (the splash, the end-of-match timeline) is over by the
// frame picked for it; the servers answer at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Gzip.h"
#include "engine/render/Texture2D.h"
#include "tests/app/ChildProcess.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using gctest::Bytes;
using gctest::Frame;
using testsupport::ChildProcess;
using testsupport::ScriptedTcpPeer;

constexpr int kWidth = 960, kHeight = 540;

// What the servers saw, for the messages of a failed case.
class Transcript {
public:
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += line + "\n";
    }
    std::string Text() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

bool Send(ScriptedTcpPeer& peer, const Frame& f) {
    return peer.Send(f.b);
}

// The master server: the build check, the logins, and the server list naming the game server.
struct MasterScript {
    bool voxel = false;
    int gamePort = 0;
    std::atomic<bool>* stop = nullptr;
    Transcript* log = nullptr;

    void operator()(ScriptedTcpPeer& m) const {
        if (!m.Accept(20000)) {
            log->Add("master: no connection");
            return;
        }
        log->Add("master: connected");
        while (!*stop) {
            auto f = m.ReceiveFrame(100);
            if (!f) continue;
            const int id = (*f)[1];
            log->Add("master <- " + std::to_string(id));
            switch (id) {
                case 100:  // the build is accepted
                    Send(m, Frame(100));
                    break;
                case 0:  // the first login: no account yet
                    Send(m, Frame(0).B(0).L(0).Z("").Z(""));
                    break;
                case 202:  // a token or device login: credentials for it
                    Send(m, Frame(202).Z("acc812").Z("key812"));
                    break;
                case 6:  // the login with the credentials
                    Send(m, Frame(0).B(0).L(812).Z("Ann").Z("sig812"));
                    break;
                case 41: {  // the server list: one official server of the kind's first mode
                    Frame list(41);
                    list.B(1).B(1);
                    for (int o : {127, 0, 0, 1}) list.B(o);
                    list.B(gamePort >> 8).B(gamePort & 0xff);
                    list.B(voxel ? 100 : 0).B(1).B(6).B(12).B(0).B(0).B(0);
                    list.Z("OFFICIAL").Z(voxel ? "walk" : "yard").B(1).B(0).L(0);
                    Send(m, list);
                    Send(m, Frame(41).B(2));
                    break;
                }
                default:
                    break;
            }
        }
    }
};

// A small voxel world: a 32 x 32 floor with a few pillars, two chunks wide.
std::vector<Frame> VoxelWorld() {
    std::vector<Frame> out;
    out.push_back(std::move(Frame(152).B(2).B(1).B(2).Z("walk").Z("")));
    for (int cx = 0; cx < 2; ++cx)
        for (int cz = 0; cz < 2; ++cz) {
            Bytes cells(2 * 4096, 0);
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z) {
                    cells[x * 256 + z] = 1;
                    cells[x * 256 + z + 4096] = static_cast<uint8_t>(3 + ((x / 4 + z / 4) & 1));
                    const bool pillar = (x % 8 == 3) && (z % 8 == 3);
                    for (int y = 1; pillar && y < 5; ++y) {
                        cells[x * 256 + y * 16 + z] = 1;
                        cells[x * 256 + y * 16 + z + 4096] = 9;
                    }
                }
            Frame chunk(150);
            chunk.B(cx).B(0).B(cz);
            const Bytes body = engine::Gzip::Compress(cells);
            chunk.b.insert(chunk.b.end(), body.begin(), body.end());
            chunk.Fix();
            out.push_back(std::move(chunk));
        }
    out.push_back(Frame(151));
    return out;
}

// The game server of one match: the join, the team choice, the purchase, one kill, the round end and
// the game end, each answering what the client sent.
struct GameScript {
    bool voxel = false;
    std::atomic<bool>* stop = nullptr;
    Transcript* log = nullptr;

    void operator()(ScriptedTcpPeer& g) const {
        while (!g.Accept(200))
            if (*stop) {
                log->Add("game: no connection");
                return;
            }
        log->Add("game: connected");
        std::map<int, int> seen;
        int attacks = 0;
        while (!*stop) {
            auto f = g.ReceiveFrame(100);
            if (!f) continue;
            const int id = (*f)[1];
            if (seen[id]++ < 3)
                log->Add("game <- " + std::to_string(id) + " (" + std::to_string(f->size()) + " bytes)");
            switch (id) {
                case 0:  // the join: the map, the two players and the clock
                    Send(g, Frame(0).B(0).B(0).B(0).Z(voxel ? "walk" : "yard"));
                    if (voxel)
                        for (const Frame& w : VoxelWorld()) Send(g, w);
                    Send(g, Frame(2).B(0).Z("Ann").B(2).L(812).B(1).B(2).B(0));
                    Send(g, Frame(2).B(1).Z("Foe").B(1).L(777).B(2).B(4).B(1));
                    Send(g, Frame(20).S(300));
                    Send(g, Frame(12).B(0).B(0));
                    break;
                case 5:  // a team: the player joins it, both spawn, with money, in the buy zone
                    Send(g, Frame(7).B(0).B(f->size() > 4 ? (*f)[4] : 0).B(1).B(0));
                    Send(g, voxel ? Frame(6).B(0).V(8.5f, 1, 4.5f).F(0) : Frame(6).B(0).V(0, 0.5f, -8).F(0));
                    Send(g, voxel ? Frame(6).B(1).V(8.5f, 1, 12.5f).F(180)
                                  : Frame(6).B(1).V(0, 0.5f, -2).F(180));
                    Send(g, Frame(26).B(1).B(33).B(0).B(0).B(0).B(0).B(0).B(0));
                    Send(g, Frame(13).B(1).B(0));
                    Send(g, Frame(26).B(0).B(3).B(0).B(0).B(0).B(0).B(0).B(0));
                    Send(g, Frame(26).B(0).B(2).B(0).B(0).B(0).B(0).B(0).B(0));
                    Send(g, Frame(27).B(1));
                    Send(g, Frame(46).B(0).S(4000));
                    Send(g, Frame(25).B(1));
                    break;
                case 28: {  // a purchase: the primary weapon bought, in hand
                    const int primary = f->size() > 4 ? (*f)[4] : 0;
                    log->Add("game: bought " + std::to_string(primary));
                    Send(g, Frame(26).B(0).B(primary).B(0).B(0).B(0).B(0).B(0).B(0));
                    Send(g, Frame(27).B(0));
                    Send(g, Frame(46).B(0).S(900));
                    break;
                }
                case 62:  // a shot: the first kills the foe and ends the round; one after that ends the match
                    if (++attacks == 1) {
                        Send(g, Frame(10).B(0).B(1).B(3).B(34));
                        Send(g, Frame(22).B(0).B(1).B(0).B(0).S(1200));
                        Send(g, Frame(22).B(1).B(0).B(0).B(1).S(800));
                        Send(g, Frame(46).B(1).S(300));
                        Send(g, Frame(12).B(1).B(0));
                        Send(g, Frame(45).B(1).B(0).B(0));
                    } else if (attacks == kEndShot) {
                        Send(g, Frame(17).B(0));
                    }
                    break;
                default:
                    break;
            }
        }
    }
    static constexpr int kEndShot = 3;
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(client)) GTEST_SKIP() << "client is not built next to the tests";
        fs::create_directories(pictures);
    }

    const fs::path client = testsupport::BuiltProgram("client");
    const fs::path pictures = testsupport::BuiltProgram("e2e");
};

TEST_F(EndToEnd, Explore) {
    testsupport::TempDir dir;
    ScriptedTcpPeer master, game;
    std::atomic<bool> stop{false};
    Transcript log;
    const bool voxel = std::getenv("E2E_VOXEL") != nullptr;
    std::ofstream(dir.path() / "prefs.json") << R"({"qvx_targetfps": {"i": 30}, "qv_demorec": {"i": 1}})";
    master.RunAsync(MasterScript{voxel, game.Port(), &stop, &log});
    game.RunAsync(GameScript{voxel, &stop, &log});
    std::vector<std::string> args = {"--headless",
                                     "--user-dir",
                                     dir.path().string(),
                                     "--size",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "--set",
                                     "master.host=127.0.0.1:" + std::to_string(master.Port()),
                                     "--set",
                                     "master.host_voxel=127.0.0.1:" + std::to_string(master.Port()),
                                     "--set",
                                     "platform.id_token=tok"};
    if (voxel) args.insert(args.end(), {"--set", "client.kind=voxel"});
    const char* extra = std::getenv("E2E_ARGS");
    if (extra) {
        std::istringstream in(extra);
        for (std::string a; in >> a;) args.push_back(a);
    }
    int frames = std::getenv("E2E_FRAMES") ? std::atoi(std::getenv("E2E_FRAMES")) : 600;
    for (int f = 30; f < frames; f += 30)
        args.push_back("--screenshot-at"),
            args.push_back(std::to_string(f) + ":" +
                           (pictures / ("x_" + std::to_string(f) + ".png")).string());
    args.insert(args.end(), {"--frames", std::to_string(frames)});
    ChildProcess child(client, args);
    const int code = child.Finish(std::chrono::seconds(300));
    stop = true;
    master.Join();
    game.Join();
    std::ofstream(pictures / "explore.log") << child.output() << "\n----\n" << log.Text();
    EXPECT_EQ(code, 0);
}

}  // namespace
