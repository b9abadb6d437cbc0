// The whole road as a player meets it, on the real client binary: start, splash, login, home, the
// play screen, quick join, team choice, buying, spawning, moving, shooting, a kill, the round end, the
// end of the match and back to the menu, against a scripted master and game server on 127.0.0.1;
// once in the classic kind and once in the voxel kind; then the demo recorded in the online match
// played back to its end. The client is driven by scripted clicks and keys at fixed frames and writes
// a picture of each step at a fixed frame (build/<preset>/e2e/), which the test checks for what the
// step shows. It runs at a capped 30 frames a second on a stepped clock: each frame moves the game's
// clock on by exactly 1/30 s however long it took, so every timed step of the client (the splash, the
// end-of-match timeline, a demo's playback) falls in the same frame on a loaded machine as on a quiet
// one, and frame N still comes no earlier than N / 30 s after the start; the servers answer at once.
#include <gtest/gtest.h>
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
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

// A sanitized client runs too slowly for steps timed by its running clock.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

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
    // Where the local player said it stood: first and last.
    std::atomic<float>* firstZ = nullptr;
    std::atomic<float>* lastZ = nullptr;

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
                case 1:  // a position: x, y, z, pitch, yaw, bits
                    if (f->size() >= 16) {
                        float z = 0;
                        std::memcpy(&z, f->data() + 12, 4);
                        if (std::isnan(firstZ->load())) *firstZ = z;
                        *lastZ = z;
                    }
                    break;
                case 0:  // the join: the map, the two players and the clock
                    Send(g, Frame(0).B(0).B(0).B(0).Z(voxel ? "walk" : "yard"));
                    if (voxel)
                        for (const Frame& w : VoxelWorld()) Send(g, w);
                    Send(g, Frame(2).B(0).Z("Ann").B(2).L(812).B(1).B(2).B(0));
                    Send(g, Frame(2).B(1).Z("Foe").B(1).L(777).B(2).B(4).B(1));
                    Send(g, Frame(20).S(300));
                    Send(g, Frame(12).B(0).B(0));
                    break;
                case 5:  // a team: the player joins it; in the voxel kind a loadout is chosen first
                    Send(g, Frame(7).B(0).B(f->size() > 4 ? (*f)[4] : 0).B(1).B(0));
                    if (voxel)
                        Send(g, Frame(50).B(255));
                    else
                        Spawn(g, {3, 2});
                    break;
                case 159: {  // the voxel loadout
                    std::vector<int> ids;
                    for (size_t i = 4; i < f->size(); ++i)
                        if ((*f)[i]) ids.push_back((*f)[i]);
                    std::string list;
                    for (int id : ids) list += " " + std::to_string(id);
                    log->Add("game: loadout of " + std::to_string(ids.size()) + ":" + list);
                    Spawn(g, ids);
                    break;
                }
                case 28: {  // a purchase: the primary weapon bought, in hand
                    const int primary = f->size() > 4 ? (*f)[4] : 0;
                    log->Add("game: bought " + std::to_string(primary));
                    Send(g, Frame(26).B(0).B(primary).B(0).B(0).B(0).B(0).B(0).B(0));
                    Send(g, Frame(27).B(0));
                    Send(g, Frame(46).B(0).S(900));
                    break;
                }
                case 62:  // the shots: the first kills the foe, the second ends the round, the third the
                          // match
                    ++attacks;
                    log->Add("game: shot " + std::to_string(attacks));
                    if (attacks == 1) {
                        Send(g, Frame(29).B(100).B(11));  // the damage dealt: a head shot that killed
                        Send(g, Frame(10).B(0).B(1).B(3).B(6));
                        Send(g, Frame(22).B(0).B(1).B(0).B(0).S(1200));
                        Send(g, Frame(22).B(1).B(0).B(0).B(1).S(800));
                        Send(g, Frame(46).B(1).S(300));
                    } else if (attacks == 2) {
                        Send(g, Frame(12).B(1).B(0));
                        Send(g, Frame(45).B(1).B(0).B(0));
                    } else if (attacks == 3) {
                        // After the game end the server reads on until the client leaves. (A server that
                        // closed at once could lose the game end: the client drops what it had not yet
                        // handled when it sees the close.)
                        Send(g, Frame(17).B(0));
                        while (!*stop && !g.WaitClosed(100)) {
                        }
                        return;
                    }
                    break;
                default:
                    break;
            }
        }
    }

    // Both players spawn; the local one with `weapons` (the last in hand), money and in the buy zone.
    void Spawn(ScriptedTcpPeer& g, const std::vector<int>& weapons) const {
        Send(g, voxel ? Frame(6).B(0).V(8.5f, 1, 4.5f).F(0) : Frame(6).B(0).V(0, 0.5f, -8).F(0));
        Send(g, voxel ? Frame(6).B(1).V(8.5f, 1, 12.5f).F(180) : Frame(6).B(1).V(0, 0.5f, -2).F(180));
        Send(g, Frame(26).B(1).B(33).B(0).B(0).B(0).B(0).B(0).B(0));
        Send(g, Frame(13).B(1).B(0));
        for (int id : weapons) Send(g, Frame(26).B(0).B(id).B(0).B(0).B(0).B(0).B(0).B(0));
        Send(g, Frame(27).B(voxel ? 0 : 1));
        Send(g, Frame(46).B(0).S(4000));
        Send(g, Frame(25).B(1));
    }
};

// A colour that a box of the picture should show (at least `least` pixels near it), or should not
// (`least` 0: at most 20 pixels).
struct Probe {
    const char* what;
    int x, y, w, h;
    std::array<int, 3> rgb;
    int least;
    int tol = 30;
};

// A PNG the client wrote, RGB, read with its rows from the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    bool Load(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int n = 0;
        uint8_t* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
        stbi_image_free(data);
        return true;
    }
    std::array<int, 3> At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Not a blank frame: the picture has some spread of brightness and many colours.
    bool Busy() const {
        std::set<int> colours;
        double sum = 0, sum2 = 0;
        int n = 0;
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 7) {
                const auto c = At(x, y);
                colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
                const double l = 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
                sum += l;
                sum2 += l * l;
                ++n;
            }
        const double mean = sum / n;
        return colours.size() >= 4 && sum2 / n - mean * mean > 25;
    }
    int Count(const Probe& p) const {
        int n = 0;
        for (int y = std::max(0, p.y); y < std::min(h, p.y + p.h); ++y)
            for (int x = std::max(0, p.x); x < std::min(w, p.x + p.w); ++x) {
                const auto c = At(x, y);
                bool near = true;
                for (int i = 0; i < 3; ++i) near = near && std::abs(c[i] - p.rgb[i]) <= p.tol;
                n += near;
            }
        return n;
    }
    // The mean difference per channel from another picture of the same size.
    double Diff(const Picture& o) const {
        double d = 0;
        for (size_t i = 0; i < rgb.size() && i < o.rgb.size(); ++i) d += std::abs(rgb[i] - o.rgb[i]);
        return d / static_cast<double>(rgb.size());
    }
};

// Where the damage dealt shows, in its colour.
const Probe kDamageBox{"the damage counter", 505, 198, 70, 35, {252, 232, 4}, 40};

// One step of a run: the picture taken at `frame` and what it must show.
struct Step {
    std::string name;
    int frame;
    std::vector<Probe> probes;
};

// What a client run is given and what it showed.
struct ClientRun {
    std::string name;
    bool voxel = false;
    std::vector<std::string> inputs;  // --click / --key values, each with its option
    std::vector<Step> steps;
    int frames = 0;
    std::vector<std::string> extra;
    std::map<std::string, Picture> pictures;
    std::string output;
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(client)) GTEST_SKIP() << "client is not built next to the tests";
        if (kSanitized) GTEST_SKIP() << "the pictures are timed by a running clock, for the optimised build";
        refused.StopListening();
        fs::create_directories(pictures);
        // A player who set 30 frames a second and demo recording in the options.
        std::ofstream(dir.path() / "prefs.json") << R"({"qvx_targetfps": {"i": 30}, "qv_demorec": {"i": 1}})";
    }

    // Runs the client to run.frames against the servers given (ports 0: none), then checks each step's
    // picture.
    void Run(ClientRun& run, int masterPort) {
        std::vector<std::string> args = {
            "--headless",        "--step-clock", "--user-dir",
            dir.path().string(), "--size",       std::to_string(kWidth) + "x" + std::to_string(kHeight)};
        // The mirrors are a port that refuses: nothing but the scripted master is ever asked.
        for (const char* key : {"master.mirror1", "master.mirror2"})
            args.insert(args.end(),
                        {"--set", std::string(key) + "=127.0.0.1:" + std::to_string(refused.Port())});
        if (masterPort > 0)
            for (const char* key : {"master.host", "master.host_voxel"})
                args.insert(args.end(),
                            {"--set", std::string(key) + "=127.0.0.1:" + std::to_string(masterPort)});
        if (run.voxel) args.insert(args.end(), {"--set", "client.kind=voxel"});
        args.insert(args.end(), run.extra.begin(), run.extra.end());
        args.insert(args.end(), run.inputs.begin(), run.inputs.end());
        for (const Step& s : run.steps)
            args.insert(args.end(),
                        {"--screenshot-at", std::to_string(s.frame) + ":" + File(run, s).string()});
        args.insert(args.end(), {"--frames", std::to_string(run.frames)});
        for (const Step& s : run.steps) fs::remove(File(run, s));
        ChildProcess child(client, args);
        EXPECT_EQ(child.Finish(std::chrono::seconds(240)), 0) << run.name;
        run.output = child.output();
        std::ofstream(pictures / (run.name + ".log")) << run.output;
        for (const Step& s : run.steps) {
            SCOPED_TRACE(run.name + " " + s.name);
            Picture& pic = run.pictures[s.name];
            ASSERT_TRUE(pic.Load(File(run, s))) << File(run, s);
            EXPECT_TRUE(pic.Busy()) << "a blank frame";
            for (const Probe& p : s.probes) {
                const int n = pic.Count(p);
                if (p.least > 0)
                    EXPECT_GE(n, p.least) << p.what;
                else
                    EXPECT_LE(n, 20) << p.what << " should be gone";
            }
        }
    }
    fs::path File(const ClientRun& run, const Step& s) const {
        size_t i = 0;
        while (i < run.steps.size() && &run.steps[i] != &s) ++i;
        const std::string n = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        return pictures / (run.name + "_" + n + "_" + s.name + ".png");
    }
    void PlayOnline(ClientRun& run);

    const fs::path client = testsupport::BuiltProgram("client");
    const fs::path pictures = testsupport::BuiltProgram("e2e");
    testsupport::TempDir dir;
    ScriptedTcpPeer refused;
};

// The times of the first kill and of the last frame in a demo file, in seconds from its first frame.
std::pair<float, float> DemoTimes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 5) return {0, 0};
    std::vector<uint8_t> raw;
    engine::Gzip::Decompress(std::span(reinterpret_cast<const uint8_t*>(bytes.data()) + 5, bytes.size() - 5),
                             16 << 20, raw);
    float first = NAN, kill = 0, last = 0;
    for (size_t at = 0; at + 8 <= raw.size();) {
        float t = 0;
        std::memcpy(&t, raw.data() + at, 4);
        const size_t len = raw[at + 6] | raw[at + 7] << 8;
        if (len < 4 || at + 4 + len > raw.size()) break;
        if (std::isnan(first)) first = t;
        if (raw[at + 5] == 10 && kill == 0) kill = t - first;
        last = t - first;
        at += 4 + len;
    }
    return {kill, last};
}

// Plays the run against a scripted master and game server and checks what the servers heard.
void EndToEnd::PlayOnline(ClientRun& run) {
    ScriptedTcpPeer master, game;
    std::atomic<bool> stop{false};
    std::atomic<float> firstZ{NAN}, lastZ{NAN};
    Transcript log;
    master.RunAsync(MasterScript{run.voxel, game.Port(), &stop, &log});
    game.RunAsync(GameScript{run.voxel, &stop, &log, &firstZ, &lastZ});
    Run(run, master.Port());
    stop = true;
    master.Join();
    game.Join();
    const std::string heard = log.Text();
    std::ofstream(pictures / (run.name + "_servers.log")) << heard;
    for (const char* line : {"game: shot 3", run.voxel ? "game: loadout of" : "game: bought 6"})
        EXPECT_NE(heard.find(line), std::string::npos) << line << "\n" << heard;
    // W walked the player forward, which the view shows too.
    EXPECT_GT(lastZ - firstZ, 1.0f) << firstZ << " to " << lastZ;
    EXPECT_GT(run.pictures["moves"].Diff(run.pictures[run.voxel ? "spawn" : "bought"]), 8.0);
    EXPECT_NE(run.output.find("demo: saved"), std::string::npos) << "the match was recorded";
}

// The online match: inputs at fixed frames, 30 frames a second. Screen positions are those of a
// 960 x 540 screen.
ClientRun MatchRun(bool voxel) {
    ClientRun run;
    run.name = voxel ? "voxel" : "classic";
    run.voxel = voxel;
    auto click = [&](int f, int x, int y) {
        run.inputs.insert(run.inputs.end(),
                          {"--click", std::to_string(f) + ":" + std::to_string(x) + "," + std::to_string(y)});
    };
    auto key = [&](int f, const char* k, int hold = 1) {
        run.inputs.insert(run.inputs.end(),
                          {"--key", std::to_string(f) + ":" + k + ":" + std::to_string(hold)});
    };
    if (!voxel) click(160, 661, 340);  // LOGIN on the profile page (the voxel kind signs in by itself)
    click(215, 54, 170);               // the PLAY tab
    click(260, 210, 250);              // the first mode's tile: quick join
    click(345, 300, 290);              // the first team
    if (voxel) {
        click(400, 480, 270);  // a loadout
    } else {
        key(380, "B");         // the buy menu
        click(405, 160, 115);  // the first tile
        click(420, 798, 332);  // BUY
    }
    key(440, "W", 40);  // forward
    // The shots are 1.5 s apart: a voxel loadout is drawn at random, and its slowest weapon fires
    // every 1.4 s.
    click(500, 480, 270);   // fire: a kill
    click(545, 480, 270);   // fire: the round ends
    click(590, 480, 270);   // fire: the match ends
    click(1160, 862, 502);  // CONTINUE on the podium
    click(1210, 862, 502);  // CONTINUE on the score table: back to the menu
    const std::array<int, 3> white{255, 255, 255}, orange{255, 153, 26}, panel{41, 51, 69},
        sky{177, 204, 237}, blue{0, 82, 182}, red{182, 82, 0}, continueBlue{57, 132, 231};
    const Probe tabProfile{"the PROFILE tab marked", 0, 100, 100, 10, orange, 300};
    const Probe name{"the player's name", 210, 25, 50, 25, white, 40};
    const Probe avatarShown{"an avatar, not the blank square", 150, 30, 50, 50, white, 0};
    const Probe loginButton{"the LOGIN button", 587, 325, 150, 30, panel, 2000};
    const Probe buyButton{"the BUY button", 750, 310, 95, 45, {76, 178, 89}, 2000};
    const Probe friends{"the FRIENDS button", 792, 444, 150, 36, panel, 1000};
    const Probe mapSky{"the sky of the map", 0, 60, 960, 60, sky, 2000};
    run.steps = {
        {"splash", 20, {{"the splash frame", 280, 170, 400, 10, {255, 150, 0}, 500}}},
        {"login", 150,
         voxel ? std::vector<Probe>{tabProfile, name, avatarShown}
               : std::vector<Probe>{tabProfile, loginButton, {"the lock", 637, 230, 50, 50, white, 100}}},
        {"home", 205, {tabProfile, name, avatarShown, friends, {"no lock", 637, 230, 50, 50, white, 0}}},
        {"play",
         250,
         {{"the PLAY tab marked", 0, 208, 100, 10, orange, 300},
          {"the first mode's icon", 160, 160, 110, 100, {255, 225, 100}, 500}}},
        {"quickjoin", 262, {{"the connect log", 190, 420, 680, 100, {0, 0, 0}, 20000}}},
        {"team",
         335,
         {{"the first team's tile", 170, 155, 265, 265, {41, 93, 197}, 10000},
          {"the second team's tile", 500, 155, 265, 265, {197, 73, 41}, 10000}}},
    };
    if (voxel) {
        // The server asks for a loadout before the spawn.
        run.steps.push_back(
            {"loadout", 375, {{"the loadouts' block icons", 220, 345, 520, 35, {139, 84, 40}, 40}}});
        run.steps.push_back({"spawn", 412, {mapSky}});
    } else {
        run.steps.push_back({"spawn", 375, {mapSky}});
        run.steps.push_back({"buy",
                             412,
                             {buyButton,
                              {"the chosen tile", 110, 92, 100, 50, {120, 192, 120}, 1000},
                              {"the predicted money", 740, 410, 80, 35, {251, 197, 1}, 50}}});
        run.steps.push_back({"bought", 435, {{"no buy menu", 750, 310, 95, 45, {76, 178, 89}, 0}}});
    }
    const std::vector<Step> rest = {
        {"moves", 482, {}},
        {"shots", 503, {kDamageBox}},
        // The feed row is half see-through: what the player faces behind it changes how much matches.
        {"kill",
         515,
         {{"the kill feed row", 820, 146, 140, 22, {85, 88, 94}, 250},
          {"the centre kill message", 418, 365, 80, 20, white, 40}}},
        {"roundend",
         560,
         {{"the winner's icon", 450, 125, 60, 45, {50, 170, 255}, 200},
          {"the round banner", 200, 195, 560, 20, white, 1500}}},
        {"gameend",
         605,
         {// The text turns from white to gold over a second: any late shade of that.
          {"VICTORY", 360, 130, 240, 50, {255, 210, 50}, 500, 55},
          {"the winner's score", 280, 195, 145, 60, blue, 3000}}},
        {"scoreboard",
         830,
         {{"the first team's score", 340, 18, 130, 50, blue, 3000},
          {"the second team's score", 490, 18, 130, 50, red, 3000},
          {"the next-map bar", 160, 462, 640, 10, {237, 188, 6}, 500}}},
        {"podium",
         1150,
         {{"CONTINUE", 782, 482, 160, 40, continueBlue, 3000},
          {"BACK", 17, 482, 160, 40, {76, 82, 97}, 3000},
          {"VICTORY", 400, 15, 200, 45, white, 300}}},
        {"scores",
         1185,
         {{"CONTINUE", 782, 482, 160, 40, continueBlue, 3000},
          {"the first team's score", 358, 57, 110, 36, blue, 1000},
          {"the second team's score", 492, 57, 110, 36, red, 1000}}},
        {"menu", 1250, {tabProfile, name, avatarShown, friends}},
    };
    run.steps.insert(run.steps.end(), rest.begin(), rest.end());
    run.frames = 1255;
    return run;
}

TEST_F(EndToEnd, ClassicMatchAndItsDemo) {
    ClientRun run = MatchRun(false);
    run.extra = {"--set", "platform.id_token=tok"};
    PlayOnline(run);

    // The recording of that match, played back from the start: no servers this time.
    std::string demo;
    for (const auto& e : fs::directory_iterator(dir.path() / "Demos"))
        if (e.path().extension() == ".qvdm0") demo = e.path().stem().string();
    ASSERT_FALSE(demo.empty());
    ClientRun playback;
    playback.name = "demo";
    playback.extra = {"--exec", "demoplay " + demo};
    // The demo replays in real time as it was recorded: the pictures go where its kill and its end
    // fall, counted in frames of 1/30 s.
    const auto [kill, end] = DemoTimes(dir.path() / "Demos" / (demo + ".qvdm0"));
    ASSERT_GT(kill, 0.0f);
    ASSERT_GT(end, kill);
    const int killFrame = 1 + static_cast<int>((kill + 0.3f) * 30);
    const int endFrame = 1 + static_cast<int>((end + 3.0f) * 30);
    playback.steps = {
        {"match", killFrame / 2, {{"the sky of the map", 0, 60, 960, 60, {177, 204, 237}, 2000}}},
        {"kill",
         killFrame,
         {{"the kill feed row", 820, 146, 140, 22, {85, 88, 94}, 250},
          {"no centre kill message", 418, 365, 80, 20, {255, 255, 255}, 0},
          {"no damage counter", kDamageBox.x, kDamageBox.y, kDamageBox.w, kDamageBox.h, kDamageBox.rgb, 0}}},
        {"end", endFrame, {{"the PROFILE tab marked", 0, 100, 100, 10, {255, 153, 26}, 300}}},
    };
    playback.frames = endFrame;
    ScriptedTcpPeer none;
    none.StopListening();
    Run(playback, none.Port());
    EXPECT_NE(playback.output.find("exit to menu"), std::string::npos) << "the demo played to its end";
}

TEST_F(EndToEnd, VoxelMatch) {
    ClientRun run = MatchRun(true);
    PlayOnline(run);
}

// The offline match with bots: the training ground from the play screen, without any server. The
// player walks through the gap in the firing line, which calls the first wave of bots in; they come
// at the player and strike, and the player fires back.
TEST_F(EndToEnd, OfflineMatchWithBots) {
    ScriptedTcpPeer none;
    none.StopListening();
    ClientRun run;
    run.name = "offline";
    const std::array<int, 3> sky{177, 204, 237};
    run.inputs = {"--click", "150:54,170",   // the PLAY tab
                  "--click", "190:360,492",  // TRAINING GROUND
                  "--key",   "270:W:150"};   // through the gap
    for (int f = 440; f <= 560; f += 20)
        run.inputs.insert(run.inputs.end(), {"--click", std::to_string(f) + ":480,270"});
    run.steps = {
        {"play", 180, {{"the TRAINING GROUND button", 256, 462, 210, 60, {41, 51, 69}, 3000}}},
        {"training", 260, {{"the sky of the map", 0, 60, 960, 60, sky, 2000}}},
        {"gap", 430, {}},
        {"bots", 580, {}},
    };
    run.frames = 580;
    Run(run, none.Port());
    EXPECT_NE(run.output.find("[BotAITarget] TakeDamage"), std::string::npos) << "the bots struck the player";
    EXPECT_GT(run.pictures["gap"].Diff(run.pictures["training"]), 8.0) << "the player walked";
}

}  // namespace
