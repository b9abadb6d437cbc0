// The client played the way a person plays it: the real binary in a real window on a virtual X
// display, driven only by synthetic mouse clicks, mouse moves and keys, from the main menu through
// the play screen's offline page into the training ground, then walking, looking around, firing and
// breaking a practice target, then on through the firing line to fight the zombies that come. Every
// step is judged from a capture of the screen, and each capture is kept as
// build/<preset>/window/NN-step.png for a person to look at.
//
// Needs Xvfb, xdotool and xwd (scripts/setup installs them) and skips without them. Every wait has a
// limit, so a client that stops drawing fails the step instead of hanging.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ChildProcess.h"
#include "tests/app/WindowCapture.h"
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
using namespace std::chrono_literals;
using testsupport::Blob;
using testsupport::Box;
using testsupport::BuiltProgram;
using testsupport::Capture;
using testsupport::ChildProcess;
using testsupport::Rgb;
using testsupport::ScriptedTcpPeer;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kCentreX = kWidth / 2, kCentreY = kHeight / 2;  // the crosshair
constexpr int kStep = 5;                                      // mouse units of one turn step
constexpr int kPeekSteps = 8;                                 // turn steps to look past the weapon

std::optional<fs::path> FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path p = fs::path(dir) / name;
        if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p;
    }
    return std::nullopt;
}

void Sleep(std::chrono::milliseconds d) {
    std::this_thread::sleep_for(d);
}

// The practice targets: small crates in the middle of the view (the cover boxes at the sides use
// the same boards but are many times larger).
std::vector<Blob> Targets(const Capture& c) {
    std::vector<Blob> out;
    for (const Blob& b : testsupport::ColourBlobs(c, {160, 200, kWidth - 160, 560}, testsupport::IsCrate, 2))
        if (b.area >= 60 && b.area <= 4000 && b.bounds.x1 - b.bounds.x0 <= 90) out.push_back(b);
    return out;
}

// The target whose left edge is nearest `x`; none when there is no target.
std::optional<Blob> TargetNear(const Capture& c, double x) {
    std::optional<Blob> best;
    for (const Blob& b : Targets(c))
        if (!best || std::abs(b.bounds.x0 - x) < std::abs(best->bounds.x0 - x)) best = b;
    return best;
}

bool Near(const Rgb& c, const Rgb& want, int tolerance = 40) {
    return std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) <= tolerance;
}

class WindowPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(clientPath)) GTEST_SKIP() << "client is not built next to the tests";
        if (kSanitized) GTEST_SKIP() << "the steps wait on a running clock, for the optimised build";
        for (const char* name : {"Xvfb", "xdotool", "xwd"}) {
            auto p = FindTool(name);
            if (!p) GTEST_SKIP() << name << " is not installed (scripts/setup installs it)";
            tools[name] = *p;
        }
        outDir = BuiltProgram("window");
        std::error_code ec;
        fs::remove_all(outDir, ec);
        fs::create_directories(outDir);

        // The server picks a free display number itself and writes it on the first line it prints.
        xvfb = std::make_unique<ChildProcess>(
            tools["Xvfb"], std::vector<std::string>{"-displayfd", "1", "-screen", "0",
                                                    fmt(screenWidth) + "x" + fmt(screenHeight) + "x24",
                                                    "-nolisten", "tcp", "-noreset"});
        const auto until = std::chrono::steady_clock::now() + 15s;
        while (display.empty() && std::chrono::steady_clock::now() < until) {
            // Reads for a while (a text it never prints): a display already taken puts error lines
            // before the number, and waiting for a line end would stop at the first of them.
            xvfb->WaitFor("\x01", 200ms);
            std::stringstream lines(xvfb->output());
            for (std::string line; std::getline(lines, line);)
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                    display = ":" + line;
        }
        ASSERT_FALSE(display.empty()) << "Xvfb gave no display number:\n" << xvfb->output();
        if (const char* old = std::getenv("DISPLAY")) oldDisplay = old;
        ::setenv("DISPLAY", display.c_str(), 1);
    }

    void TearDown() override {
        if (client) {
            client->Signal(SIGTERM);
            client->Finish(10s);
        }
        if (xvfb) {
            xvfb->Signal(SIGTERM);
            xvfb->Finish(5s);
        }
        if (oldDisplay)
            ::setenv("DISPLAY", oldDisplay->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
    }

    static std::string fmt(int v) { return std::to_string(v); }

    bool Xdo(const std::vector<std::string>& args) {
        std::string out;
        const int code = testsupport::RunProgram(tools["xdotool"], args, out);
        EXPECT_EQ(code, 0) << "xdotool " << args.front() << ": " << out;
        return code == 0;
    }
    void Click(int x, int y) { Xdo({"mousemove", fmt(x), fmt(y), "click", "1"}); }
    void Turn(int dx, int dy) { Xdo({"mousemove_relative", "--", fmt(dx), fmt(dy)}); }

    // Turns of kStep mouse units, each seen by its own frame; positive turns right.
    void TurnSteps(int n) {
        for (int i = 0; i < std::abs(n); ++i) {
            Turn(n > 0 ? kStep : -kStep, 0);
            Sleep(150ms);
        }
    }

    // What the aim knows of its target: where its middle is believed to be on screen, its width
    // when wholly in view, and how far one turn step moves the view.
    struct Aim {
        double cx = 0, cy = 0;
        int width = 0;
        double pixelsPerStep = 0;
    };

    // The target nearest `x` once the view has stopped moving after a turn (a loaded machine may
    // draw the turn some frames late): two captures in a row agree on it, or 1.5 s have passed.
    std::optional<Blob> SettledTarget(double x) {
        std::optional<Blob> last;
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        for (bool first = true;; first = false) {
            Sleep(150ms);
            auto c = Shot();
            if (!c) return last;
            auto t = TargetNear(*c, x);
            const bool same = !first && t.has_value() == last.has_value() &&
                              (!t || std::abs(t->bounds.x0 - last->bounds.x0) <= 1);
            last = t;
            if (same || std::chrono::steady_clock::now() >= until) return last;
        }
    }

    // Turns until the target is under the crosshair: to its height first, while it is still left of
    // the weapon in hand, then across. The target's left edge is what is followed, as the weapon
    // hides it from the right; where the weapon hides it wholly, the last turns go by the count.
    bool AimAt(Aim& aim) {
        for (int i = 0; i < 20; ++i) {
            auto c = Shot();
            if (!c) return false;
            auto t = TargetNear(*c, aim.cx - aim.width / 2.0);
            if (!t) {
                ADD_FAILURE() << "lost the target while aiming";
                return false;
            }
            aim.cx = t->bounds.x0 + aim.width / 2.0;
            aim.cy = t->cy;
            const double dy = aim.cy - kCentreY;
            if (std::abs(dy) <= 2) break;
            Turn(0, static_cast<int>(std::clamp(std::lround(dy * 0.5), -15L, 15L)));
            Sleep(250ms);
        }
        double lastErr = 0;
        for (int i = 0; i < 40; ++i) {
            auto t = SettledTarget(aim.cx - aim.width / 2.0);
            if (t && std::abs(t->bounds.x0 + aim.width / 2.0 - aim.cx) < aim.width)
                aim.cx = t->bounds.x0 + aim.width / 2.0;
            const double err = kCentreX - aim.cx;  // positive: the target is left of the crosshair
            if (std::abs(err) <= aim.pixelsPerStep / 2) return true;
            // Swinging to and fro across the crosshair: within a step is as near as steps get.
            if (i > 0 && (err > 0) != (lastErr > 0) && std::abs(err) <= aim.pixelsPerStep) return true;
            lastErr = err;
            const long n = std::clamp(std::lround(err / aim.pixelsPerStep), -4L, 4L);
            TurnSteps(static_cast<int>(-n));
            const double was = aim.cx;
            aim.cx += static_cast<double>(n) * aim.pixelsPerStep;
            // What the turn really did, where the target is still wholly to be seen, refines the step.
            auto seen = SettledTarget(aim.cx - aim.width / 2.0);
            if (seen && std::abs(seen->bounds.x0 + aim.width / 2.0 - aim.cx) < aim.width &&
                seen->bounds.x1 - seen->bounds.x0 >= aim.width * 4 / 5) {
                const double observed = (seen->bounds.x0 + aim.width / 2.0 - was) / static_cast<double>(n);
                if (observed > 0) aim.pixelsPerStep = 0.5 * aim.pixelsPerStep + 0.5 * observed;
                aim.cx = seen->bounds.x0 + aim.width / 2.0;
            }
        }
        ADD_FAILURE() << "the aim did not settle";
        return false;
    }

    // The whole screen now; kept as NN-name.png when named.
    std::optional<Capture> Shot(const std::string& name = {}) {
        // The client's own output is read as it comes, so that it never waits on a full pipe.
        if (client) client->WaitFor("\x01", 1ms);
        const fs::path dump = tmp.path() / "screen.xwd";
        std::string out, why;
        if (testsupport::RunProgram(tools["xwd"], {"-root", "-silent", "-out", dump.string()}, out) != 0) {
            ADD_FAILURE() << "xwd: " << out;
            return std::nullopt;
        }
        auto c = testsupport::ReadXwd(dump, why);
        if (!c) {
            ADD_FAILURE() << "capture unreadable: " << why;
            return std::nullopt;
        }
        if (!name.empty()) Keep(*c, name);
        return c;
    }
    void Keep(const Capture& c, const std::string& name) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d-", ++kept);
        ASSERT_TRUE(testsupport::WritePng(c, outDir / (prefix + name + ".png")));
    }

    // Captures until `shows` holds for one, for at most `limit`; the last capture is kept under
    // `name` either way (with "-timeout" when the screen never showed it).
    std::optional<Capture> WaitScreen(const std::string& name,
                                      const std::function<bool(const Capture&)>& shows,
                                      std::chrono::milliseconds limit = 20s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::optional<Capture> c;
        do {
            c = Shot();
            if (c && testsupport::DistinctColours(*c) > 50 && shows(*c)) {
                Keep(*c, name);
                return c;
            }
            Sleep(250ms);
        } while (std::chrono::steady_clock::now() < until);
        if (c) Keep(*c, name + "-timeout");
        ADD_FAILURE() << "the screen never showed " << name << "; the client said:\n"
                      << (client ? client->output() : std::string());
        return std::nullopt;
    }

    // The profile page's LOGIN button pressed until the sign-in panel goes (a press before the master
    // connection is up is lost, as for a player, who presses again); the two screens are kept.
    bool SignIn() {
        const Rgb button{41, 51, 69}, white{255, 255, 255};
        auto panel = [&](const Capture& c) {
            return Near(c.At(882, 454), button, 20) && Near(c.At(882, 350), white, 15);  // the lock above it
        };
        if (!WaitScreen("signin", panel, 40s)) return false;
        for (int press = 0; press < 3; ++press) {
            Sleep(1s);
            Click(882, 454);
            const auto until = std::chrono::steady_clock::now() + 8s;
            while (std::chrono::steady_clock::now() < until) {
                Sleep(250ms);
                auto c = Shot();
                if (c && !panel(*c)) {
                    Keep(*c, "signed-in");
                    return true;
                }
            }
        }
        ADD_FAILURE() << "three presses on LOGIN did not sign in; the client said:\n"
                      << (client ? client->output() : std::string());
        return false;
    }

    const fs::path clientPath = BuiltProgram("client");
    std::map<std::string, fs::path> tools;
    fs::path outDir;
    testsupport::TempDir tmp, data;
    std::unique_ptr<ChildProcess> xvfb, client;
    int screenWidth = kWidth, screenHeight = kHeight;  // the X server's screen
    std::string display;
    std::optional<std::string> oldDisplay;
    int kept = 0;
};

TEST_F(WindowPlay, FromTheMainMenuIntoTheTrainingGroundToBreakATargetAndFightZombies) {
    client =
        std::make_unique<ChildProcess>(clientPath,
                                       std::vector<std::string>{"--user-dir", data.path().string(), "--size",
                                                                fmt(kWidth) + "x" + fmt(kHeight)},
                                       std::vector<std::string>{"WAYLAND_DISPLAY"});

    // The main menu, after the splash: the tab column with the orange rule beside it, and the
    // menu world behind.
    const Rgb orange{255, 150, 0};
    auto menu = WaitScreen(
        "menu", [&](const Capture& c) { return Near(c.At(139, 400), orange); }, 40s);
    ASSERT_TRUE(menu);
    EXPECT_GT(testsupport::DistinctColours(*menu), 500);

    // The play tab: the mode tiles, whose first one carries the yellow team icon.
    Click(72, 230);
    auto play = WaitScreen("play", [&](const Capture& c) {
        return Near(c.At(284, 300), {199, 179, 89}, 60);
    });
    ASSERT_TRUE(play);

    // The offline page behind the small button right of the player servers: the list of offline maps.
    Click(1030, 656);
    auto offline = WaitScreen("offline-page", [&](const Capture& c) {
        const Rgb row = c.At(700, 124);
        return row.b - row.r >= 15 && row.b < 100 &&
               testsupport::ChangedShare(*play, c, {160, 90, 1240, 560}) > 0.3;
    });
    ASSERT_TRUE(offline);

    // The training ground's row, then connect: the match starts, under an open sky.
    Click(700, 124);
    Sleep(500ms);
    Click(1110, 600);
    auto match = WaitScreen("match", [&](const Capture& c) {
        // Sky above and the floor below (the level's first frames show sky on both sides).
        const Rgb sky = c.At(kCentreX, 100), floor = c.At(200, 600);
        const bool blue = sky.b > 200 && sky.b - sky.r > 40,
                   floorBlue = floor.b > 200 && floor.b - floor.r > 40;
        return blue && !floorBlue && !Near(c.At(139, 400), orange);
    });
    ASSERT_TRUE(match);
    // The banner over the start of the match goes; then the practice targets stand down the range.
    Sleep(3s);
    auto start = Shot("targets");
    ASSERT_TRUE(start);
    auto first = TargetNear(*start, kCentreX - 100);
    ASSERT_TRUE(first) << "no practice target in view";

    // Walking forward with W: the range comes closer, so the targets grow.
    // (Not as far as the firing line: the start line behind it calls the zombies in.)
    Xdo({"keydown", "w"});
    Sleep(1200ms);
    Xdo({"keyup", "w"});
    Sleep(500ms);
    auto walked = Shot("walked");
    ASSERT_TRUE(walked);
    auto closer = TargetNear(*walked, first->bounds.x0);
    ASSERT_TRUE(closer);
    EXPECT_GT(closer->area, first->area * 11 / 10)
        << "the target did not grow: " << first->area << " -> " << closer->area;

    // Looking with the mouse: turning left moves the whole view right, targets included.
    const double before = closer->cx;
    TurnSteps(-6);
    Sleep(300ms);
    auto looked = Shot("looked-left");
    ASSERT_TRUE(looked);
    auto moved = TargetNear(*looked, closer->bounds.x0 + 40);
    ASSERT_TRUE(moved);
    EXPECT_GT(moved->cx, before + 15) << "turning left did not move the view";

    // Aiming as a person does, in small turns, looking after each: first to the crosshair's height
    // while the target is still left of the weapon in hand, then across to the crosshair. Where the
    // weapon hides the target the last turns are made by the count the visible ones measured.
    Aim aim;
    aim.width = moved->bounds.x1 - moved->bounds.x0;
    aim.cx = moved->cx;
    aim.cy = moved->cy;
    aim.pixelsPerStep = (moved->cx - before) / 6;
    ASSERT_TRUE(AimAt(aim));
    Keep(*Shot(), "aimed");

    // Firing with the left button: the ammunition count in the corner drops with the first shot.
    auto armed = Shot();
    ASSERT_TRUE(armed);
    Xdo({"mousedown", "1"});
    Sleep(80ms);
    Xdo({"mouseup", "1"});
    auto fired = WaitScreen("fired", [&](const Capture& c) {
        return testsupport::ChangedShare(*armed, c, {1100, 5, 1180, 45}) > 0.02;
    });
    EXPECT_TRUE(fired) << "the first shot changed no ammunition count";

    // More shots, each after the view has settled from the last one's kick; then a look past the
    // weapon (turning right, so the target comes out on the left) shows whether it broke.
    bool broken = false;
    for (int round = 0; round < 4 && !broken; ++round) {
        for (int shot = 0; shot < 3; ++shot) {
            Sleep(700ms);
            Xdo({"mousedown", "1"});
            Sleep(80ms);
            Xdo({"mouseup", "1"});
        }
        Sleep(800ms);
        TurnSteps(kPeekSteps);
        Sleep(400ms);
        auto peek = Shot();
        ASSERT_TRUE(peek);
        const double expected = kCentreX - aim.width / 2.0 - kPeekSteps * aim.pixelsPerStep;
        auto still = TargetNear(*peek, expected);
        broken = !still || std::abs(still->bounds.x0 - expected) > aim.width * 2;
        Keep(*peek, broken ? "target-broken" : "target-standing");
        // Not yet: aim again from here, beside the weapon, as the kicks may have moved the view.
        if (!broken) {
            aim.cx = still->bounds.x0 + aim.width / 2.0;
            aim.cy = still->cy;
            ASSERT_TRUE(AimAt(aim));
        }
    }
    EXPECT_TRUE(broken) << "the target still stands after twelve shots";

    // On towards the broken target, through the gap in the firing line: the start line behind it
    // makes the player the zombies' target and calls the first wave in, and they come running.
    TurnSteps(-kPeekSteps);
    Xdo({"keydown", "w"});
    Sleep(1800ms);
    Xdo({"keyup", "w"});
    const Box view{0, 120, kWidth, 600};
    auto zombies = [&](const Capture& c) {
        std::vector<Blob> out;
        for (const Blob& b : testsupport::ColourBlobs(c, view, testsupport::IsZombieRed, 6))
            if (b.area >= 16) out.push_back(b);
        std::sort(out.begin(), out.end(), [](const Blob& a, const Blob& b) { return a.area > b.area; });
        return out;
    };
    auto coming = WaitScreen(
        "zombies", [&](const Capture& c) { return !zombies(c).empty(); }, 30s);
    ASSERT_TRUE(coming) << "no zombie came into view";

    // Fighting them off for a while: turning to the nearest (the largest in view) and firing bursts
    // at it once it is under the crosshair, reloading with R now and then. (A zombie's fall leaves
    // nothing on screen that tells it from one running off, so this is for the pictures.)
    int bursts = 0, loops = 0;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
        auto c = Shot();
        ASSERT_TRUE(c);
        auto z = zombies(*c);
        if (++loops % 25 == 0) Keep(*c, "fight");
        if (z.empty()) {
            Sleep(200ms);
            continue;
        }
        const Blob& near = z.front();
        const double dx = near.cx - kCentreX, dy = near.cy + 10 - kCentreY;
        const int ux = static_cast<int>(std::clamp(std::lround(dx * kStep / aim.pixelsPerStep), -60L, 60L));
        const int uy = static_cast<int>(std::clamp(std::lround(dy * 0.5), -20L, 20L));
        if (ux != 0 || uy != 0) Turn(ux, uy);
        if (std::abs(dx) < 30 && std::abs(dy) < 60) {
            Xdo({"mousedown", "1"});
            Sleep(300ms);
            Xdo({"mouseup", "1"});
            if (++bursts % 8 == 0) Xdo({"key", "r"});
            if (bursts == 1) Keep(*c, "zombie-in-sight");
        }
        Sleep(150ms);
    }
    // Whether one comes under the crosshair in the time depends on where the wave runs; the count
    // goes with the results.
    RecordProperty("bursts_at_zombies", bursts);
}

// A scripted master and game server on 127.0.0.1 for a match played in the window: the master signs
// the player in, lists the one game server, takes every new name and answers a request for a server
// of the player's own with that game server; the game server lets the player in and spawns them
// with a rifle in hand (five rounds, none in reserve), a pistol and a hand grenade, and notes what
// the client sends back.
struct OnlineMatch {
    ScriptedTcpPeer master, game, refused;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<int> slots;  // the weapon slots the client said it took, in order
    int attacks = 0, grenades = 0;
    bool spawned = false;
    std::vector<std::string> names;  // the names the player asked for
    int createRequests = 0;
    std::vector<std::string> startServer;  // the first map and the password hash of the server asked for

    OnlineMatch() {
        refused.StopListening();
        master.RunAsync([this](ScriptedTcpPeer& m) { Master(m); });
        game.RunAsync([this](ScriptedTcpPeer& g) { Game(g); });
    }
    ~OnlineMatch() {
        stop = true;
        master.Join();
        game.Join();
    }
    std::vector<std::string> ClientArgs() const {
        std::vector<std::string> args;
        for (const char* key : {"master.host", "master.host_voxel"})
            args.insert(args.end(),
                        {"--set", std::string(key) + "=127.0.0.1:" + std::to_string(master.Port())});
        for (const char* key : {"master.mirror1", "master.mirror2"})
            args.insert(args.end(),
                        {"--set", std::string(key) + "=127.0.0.1:" + std::to_string(refused.Port())});
        args.insert(args.end(), {"--set", "platform.id_token=tok"});
        return args;
    }
    template <class T>
    T Read(T OnlineMatch::*field) {
        std::lock_guard lock(mutex);
        return this->*field;
    }
    int LastSlot() {
        std::lock_guard lock(mutex);
        return slots.empty() ? -1 : slots.back();
    }

    static void Send(ScriptedTcpPeer& peer, const gctest::Frame& f) { peer.Send(f.b); }

    // Reads a frame's fields in order after its four-byte head; a read past the end gives zeros and
    // empty texts.
    struct Fields {
        const std::vector<uint8_t>& f;
        size_t at = 4;
        int Byte() { return at < f.size() ? f[at++] : 0; }
        std::string Text() {
            std::string text;
            while (at < f.size() && f[at] != 0) text.push_back(static_cast<char>(f[at++]));
            ++at;
            return text;
        }
    };

    void Master(ScriptedTcpPeer& m) {
        while (!m.Accept(200))
            if (stop) return;
        while (!stop) {
            auto f = m.ReceiveFrame(100);
            if (!f) continue;
            switch ((*f)[1]) {
                case 100:  // the build is accepted
                    Send(m, gctest::Frame(100));
                    break;
                case 0:  // the first login: no account yet
                    Send(m, gctest::Frame(0).B(0).L(0).Z("").Z(""));
                    break;
                case 202:  // the platform token's login: credentials for it
                    Send(m, gctest::Frame(202).Z("acc812").Z("key812"));
                    break;
                case 6:  // the login with the credentials
                    Send(m, gctest::Frame(0).B(0).L(812).Z("Ann").Z("sig812"));
                    break;
                case 2: {  // a new name: taken
                    std::lock_guard lock(mutex);
                    names.push_back(Fields{*f}.Text());
                    Send(m, gctest::Frame(2).B(0));
                    break;
                }
                case 25: {  // a server of the player's own: this game server
                    std::lock_guard lock(mutex);
                    ++createRequests;
                    gctest::Frame where(25);
                    for (int o : {127, 0, 0, 1}) where.B(o);
                    Send(m, where.B(game.Port() >> 8).B(game.Port() & 0xff));
                    break;
                }
                case 41: {  // the server list: one official server of the first mode
                    gctest::Frame list(41);
                    list.B(1).B(1);
                    for (int o : {127, 0, 0, 1}) list.B(o);
                    list.B(game.Port() >> 8).B(game.Port() & 0xff);
                    list.B(0).B(1).B(6).B(12).B(0).B(0).B(0);
                    list.Z("OFFICIAL").Z("yard").B(1).B(0).L(0);
                    Send(m, list);
                    Send(m, gctest::Frame(41).B(2));
                    break;
                }
                default:
                    break;
            }
        }
    }

    void Game(ScriptedTcpPeer& g) {
        while (!g.Accept(200))
            if (stop) return;
        while (!stop) {
            auto f = g.ReceiveFrame(100);
            if (!f) continue;
            std::lock_guard lock(mutex);
            switch ((*f)[1]) {
                case 0:  // the join: the map, the player and the clock
                    Send(g, gctest::Frame(0).B(0).B(0).B(0).Z("yard"));
                    Send(g, gctest::Frame(2).B(0).Z("Ann").B(2).L(812).B(1).B(2).B(0));
                    Send(g, gctest::Frame(20).S(300));
                    Send(g, gctest::Frame(12).B(0).B(0));
                    break;
                case 5:  // a team: joined, and spawned armed
                    Send(g, gctest::Frame(7).B(0).B(f->size() > 4 ? (*f)[4] : 0).B(1).B(0));
                    Send(g, gctest::Frame(6).B(0).V(0, 0.5f, -8).F(0));
                    for (int item : {1, 2, 64})  // AK47 (slot 0), GLOCK18 (slot 1), HEGRENADE (slot 3)
                        Send(g, gctest::Frame(26).B(0).B(item).B(0).B(0).B(0).B(0).B(0).B(0));
                    Send(g, gctest::Frame(27).B(0));
                    Send(g, gctest::Frame(15).B(0).B(5).S(0));
                    spawned = true;
                    break;
                case 60: {  // the server's settings: the player's id, four modes with their maps, the
                            // password's hash and the signature
                    Fields in{*f};
                    for (int k = 0; k < 4; ++k) in.Byte();
                    std::vector<std::string> maps;
                    for (int k = 0; k < 4; ++k) {
                        in.Byte();
                        maps.push_back(in.Text());
                    }
                    startServer = {maps[0], in.Text()};
                    break;
                }
                case 13:  // a weapon taken up
                    if (f->size() > 4) slots.push_back((*f)[4]);
                    break;
                case 62:  // a shot
                    ++attacks;
                    break;
                case 39:  // a grenade thrown
                    ++grenades;
                    break;
                default:
                    break;
            }
        }
    }
};

// Waits for `done` for at most `limit`.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        Sleep(50ms);
    }
    return true;
}

// A desktop player in an online match: the number keys take the rifle, the pistol and the grenade
// (each told to the server), firing throws the grenade, and single quick clicks (pressed and let go
// at once, as a mouse does) each fire one round: five clicks empty the five-round magazine, a sixth
// fires nothing.
TEST_F(WindowPlay, NumberKeysTakeEachWeaponAndQuickClicksFireOneRoundEach) {
    OnlineMatch servers;
    std::vector<std::string> args = {"--user-dir", data.path().string(), "--size",
                                     fmt(kWidth) + "x" + fmt(kHeight)};
    for (const auto& a : servers.ClientArgs()) args.push_back(a);
    client = std::make_unique<ChildProcess>(clientPath, args, std::vector<std::string>{"WAYLAND_DISPLAY"});

    // The profile page with its LOGIN button, then home, the play tab, quick join and the first team.
    ASSERT_TRUE(SignIn());
    Sleep(1s);
    Click(72, 227);
    ASSERT_TRUE(WaitScreen("play", [&](const Capture& c) {
        return Near(c.At(284, 300), {199, 179, 89}, 60);
    }));
    Click(280, 333);
    ASSERT_TRUE(WaitScreen("team", [&](const Capture& c) {
        return Near(c.At(260, 250), {41, 93, 197}, 40);  // the first team's panel, above its emblem
    }));
    Click(400, 387);
    ASSERT_TRUE(WaitUntil([&] { return servers.Read(&OnlineMatch::spawned); }, 20s)) << client->output();
    auto rifle = WaitScreen("rifle", [&](const Capture& c) {
        const Rgb sky = c.At(kCentreX, 100);
        return sky.b > 200 && sky.b - sky.r > 40;
    });
    ASSERT_TRUE(rifle);
    Sleep(2s);  // the rifle is drawn

    // Each key tells the server the slot it took; 3 takes nothing (no knife was handed out).
    const Box hands{760, 360, kWidth, kHeight};
    struct Pick {
        const char* key;
        int slot;
        const char* name;
    };
    std::optional<Capture> held = rifle;
    for (const Pick& p : {Pick{"2", 1, "pistol"}, Pick{"3", 1, "no-knife"}, Pick{"4", 3, "grenade"}}) {
        const size_t before = servers.Read(&OnlineMatch::slots).size();
        Xdo({"key", p.key});
        if (std::string(p.key) == "3") {
            Sleep(800ms);
            EXPECT_EQ(servers.Read(&OnlineMatch::slots).size(), before) << "an empty slot is refused";
            continue;
        }
        EXPECT_TRUE(WaitUntil([&] { return servers.LastSlot() == p.slot; })) << p.key;
        Sleep(1500ms);
        auto now = Shot(p.name);
        ASSERT_TRUE(now);
        EXPECT_GT(testsupport::ChangedShare(*held, *now, hands), 0.05)
            << "the hands did not change for " << p.key;
        held = now;
    }

    // Firing throws the grenade; once it is gone the rifle comes back into the hands.
    const size_t picks = servers.Read(&OnlineMatch::slots).size();
    Xdo({"click", "1"});
    EXPECT_TRUE(WaitUntil([&] { return servers.Read(&OnlineMatch::grenades) == 1; })) << "no grenade thrown";
    EXPECT_TRUE(WaitUntil([&] {
        return servers.Read(&OnlineMatch::slots).size() > picks && servers.LastSlot() == 0;
    })) << "no weapon taken after the throw";
    Keep(*Shot(), "thrown");

    // The pistol and back to the rifle.
    Xdo({"key", "2"});
    EXPECT_TRUE(WaitUntil([&] { return servers.LastSlot() == 1; }));
    Sleep(1s);
    Xdo({"key", "1"});
    EXPECT_TRUE(WaitUntil([&] { return servers.LastSlot() == 0; }));
    Sleep(2s);  // drawn again

    // Quick clicks well apart: one round each, shown in the ammunition count; the sixth finds the
    // magazine empty.
    const Box ammo{1100, 5, 1180, 45};
    const int first = servers.Read(&OnlineMatch::attacks);
    for (int k = 1; k <= 6; ++k) {
        auto before = Shot();
        ASSERT_TRUE(before);
        Xdo({"click", "1"});
        const int want = first + std::min(k, 5);
        if (k <= 5) {
            EXPECT_TRUE(WaitUntil([&] { return servers.Read(&OnlineMatch::attacks) >= want; }, 5s)) << k;
        }
        Sleep(600ms);
        EXPECT_EQ(servers.Read(&OnlineMatch::attacks), want) << "click " << k;
        auto after = Shot(k <= 5 ? "click-" + fmt(k) : "click-empty");
        ASSERT_TRUE(after);
        if (k <= 5) {
            EXPECT_GT(testsupport::ChangedShare(*before, *after, ammo), 0.02) << "the count of click " << k;
        }
    }
}

// How many pixels of `box` are of a kind.
int CountPixels(const Capture& c, const Box& box, const std::function<bool(const Rgb&)>& kind) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) n += kind(c.At(x, y)) ? 1 : 0;
    return n;
}

// A signed-in player clicks their name on the home screen, types a new one and confirms it: the
// master is asked for it and the dialog says it was changed. Then, on the play screen's player
// servers, the create form: a click on a map tile puts it in the pool, a typed password shows as
// stars, and START SERVER asks the master for a server and hands the game server the chosen map and
// the password's hash.
TEST_F(WindowPlay, ASignedInPlayerChangesTheirNameAndCreatesAServerWithAMapAndAPassword) {
    OnlineMatch servers;
    std::vector<std::string> args = {"--user-dir", data.path().string(), "--size",
                                     fmt(kWidth) + "x" + fmt(kHeight)};
    for (const auto& a : servers.ClientArgs()) args.push_back(a);
    client = std::make_unique<ChildProcess>(clientPath, args, std::vector<std::string>{"WAYLAND_DISPLAY"});

    const Rgb button{41, 51, 69}, dialog{10, 13, 17}, orangeButton{255, 99, 0};
    ASSERT_TRUE(SignIn());
    Sleep(1s);

    // The name at the top of the profile opens CHANGE NAME: its header bar and the dark field.
    Click(309, 50);
    ASSERT_TRUE(WaitScreen("change-name", [&](const Capture& c) {
        return Near(c.At(460, 228), dialog, 15) && Near(c.At(712, 330), {9, 10, 13}, 15);
    }));
    Click(712, 330);
    Sleep(300ms);
    Xdo({"type", "--delay", "80", "Bea"});
    ASSERT_TRUE(WaitScreen("name-typed", [&](const Capture& c) {
        return Near(c.At(640, 472), orangeButton, 40);  // CONFIRM, once the name is long enough
    }));
    Click(712, 472);
    EXPECT_TRUE(WaitUntil([&] {
        return servers.Read(&OnlineMatch::names) == std::vector<std::string>{"Bea"};
    })) << "the master was not asked for the name";
    // Taken: the yellow answer over CONTINUE, which closes the dialog.
    ASSERT_TRUE(WaitScreen("name-changed", [&](const Capture& c) {
        const int yellow = CountPixels(c, {500, 378, 920, 402},
                                       [](const Rgb& p) { return p.r > 200 && p.g > 170 && p.b < 140; });
        return Near(c.At(640, 472), button, 20) && yellow > 40;
    }));
    Click(712, 472);
    ASSERT_TRUE(
        WaitScreen("name-closed", [&](const Capture& c) { return !Near(c.At(460, 228), dialog, 15); }));

    // The play tab, its player servers, and the create form with the map tiles.
    Click(72, 230);
    auto play = WaitScreen("create-play", [&](const Capture& c) {
        return Near(c.At(284, 300), {199, 179, 89}, 60);
    });
    ASSERT_TRUE(play);
    Click(772, 656);
    ASSERT_TRUE(WaitScreen("player-servers", [&](const Capture& c) {
        return Near(c.At(712, 600), button, 20) && Near(c.At(312, 600), button, 20) &&
               testsupport::ChangedShare(*play, c, {160, 90, 1240, 560}) > 0.3;
    }));
    Click(712, 600);
    auto form = WaitScreen("create-form", [&](const Capture& c) {
        // The tiles' pictures over the form's dark pool, START SERVER still dimmed.
        return Near(c.At(430, 420), {187, 124, 154}, 60) && Near(c.At(282, 575), {16, 20, 27}, 15) &&
               Near(c.At(1040, 600), {30, 37, 48}, 12);
    });
    ASSERT_TRUE(form);

    // A click on the third row's second tile puts it in the pool, with its remove mark; START
    // SERVER lights up.
    Click(430, 420);
    ASSERT_TRUE(WaitScreen("map-chosen", [&](const Capture& c) {
        return Near(c.At(346, 535), {230, 51, 51}, 40) && !Near(c.At(282, 575), {16, 20, 27}, 15) &&
               Near(c.At(1040, 600), {43, 53, 70}, 12);
    }));

    // The password field: three letters show as three stars.
    Click(1070, 120);
    Sleep(300ms);
    Xdo({"type", "--delay", "80", "abc"});
    ASSERT_TRUE(WaitScreen("password-typed", [&](const Capture& c) {
        // Small white marks side by side in the field, one per letter (the caret may add one).
        int marks = 0;
        bool inMark = false;
        for (int x = 944; x < 1010; ++x) {
            const bool white = CountPixels(c, {x, 106, x + 1, 132}, [](const Rgb& p) {
                                   return p.r > 200 && p.g > 200 && p.b > 200;
                               }) > 0;
            marks += white && !inMark ? 1 : 0;
            inMark = white;
        }
        return marks >= 3;
    }));

    // START SERVER: the master is asked for a server, and the game server it names gets the map and
    // the password's hash.
    Click(1110, 600);
    EXPECT_TRUE(WaitUntil([&] { return servers.Read(&OnlineMatch::createRequests) == 1; }))
        << "no server asked for";
    EXPECT_TRUE(WaitUntil([&] { return !servers.Read(&OnlineMatch::startServer).empty(); }))
        << "the game server got no settings";
    EXPECT_EQ(servers.Read(&OnlineMatch::startServer),
              (std::vector<std::string>{"vornhouse", "900150983cd24fb0d6963f7d28e17f72"}))
        << "the map and the hash of \"abc\"";
    Keep(*Shot(), "server-asked");
}

// The touch-control layout editor opened over a training match from the pause menu: a size typed
// into its panel and ended with Return resizes the selected control, and the next click on the jump
// button selects that one (the yellow frame moves to it).
TEST_F(WindowPlay, TheLayoutEditorOverAMatchSelectsAControlAfterATypedValue) {
    client =
        std::make_unique<ChildProcess>(clientPath,
                                       std::vector<std::string>{"--user-dir", data.path().string(), "--size",
                                                                fmt(kWidth) + "x" + fmt(kHeight)},
                                       std::vector<std::string>{"WAYLAND_DISPLAY"});
    const Rgb orange{255, 150, 0}, tabOrange{255, 100, 0};
    ASSERT_TRUE(WaitScreen(
        "editor-menu", [&](const Capture& c) { return Near(c.At(139, 400), orange); }, 40s));
    Click(72, 230);
    ASSERT_TRUE(WaitScreen("editor-play", [&](const Capture& c) {
        return Near(c.At(284, 300), {199, 179, 89}, 60);
    }));
    // The training ground straight from its button.
    Click(482, 656);
    ASSERT_TRUE(WaitScreen("editor-match", [&](const Capture& c) {
        const Rgb sky = c.At(kCentreX, 100);
        return sky.b > 200 && sky.b - sky.r > 40 && !Near(c.At(139, 400), orange);
    }));
    Sleep(1s);

    // Escape pauses: the world goes grey behind the three buttons; the middle one opens the options.
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitScreen("editor-pause", [&](const Capture& c) {
        const Rgb world = c.At(380, 300);
        return Near(c.At(640, 300), {255, 255, 255}, 15) && std::abs(world.r - world.b) < 15;
    }));
    Click(640, 360);
    ASSERT_TRUE(
        WaitScreen("editor-options", [&](const Capture& c) { return Near(c.At(320, 97), tabOrange); }));
    Click(590, 68);
    ASSERT_TRUE(WaitScreen("editor-game-tab", [&](const Capture& c) {
        return Near(c.At(590, 97), tabOrange) && Near(c.At(675, 130), tabOrange);
    }));
    Click(675, 144);

    // The editor: its panel over the match's controls, the fire button selected in its yellow frame.
    auto yellow = [](const Rgb& p) { return p.r > 230 && p.g > 200 && p.b < 60; };
    const Box fire{980, 480, 1140, 650}, jump{1135, 560, kWidth, 712};
    auto leftmost = [&](const Capture& c, const Box& b) {
        for (int x = b.x0; x < b.x1; ++x)
            for (int y = b.y0; y < b.y1; ++y)
                if (yellow(c.At(x, y))) return x;
        return b.x1;
    };
    auto editor = WaitScreen("editor", [&](const Capture& c) {
        return Near(c.At(880, 110), {19, 20, 22}, 12) && CountPixels(c, fire, yellow) > 100;
    });
    ASSERT_TRUE(editor);
    const int wasLeft = leftmost(*editor, fire);

    // 75 into the size field, ended with Return: the fire button and its frame shrink about their
    // middle.
    Click(880, 110);
    Sleep(300ms);
    Xdo({"key", "ctrl+a", "BackSpace", "BackSpace", "BackSpace"});
    Xdo({"type", "--delay", "80", "75"});
    Xdo({"key", "Return"});
    auto resized = WaitScreen("editor-resized", [&](const Capture& c) {
        return CountPixels(c, fire, yellow) > 60 && leftmost(c, fire) >= wasLeft + 10;
    });
    EXPECT_TRUE(resized) << "the typed size did not reach the control";

    // A click on the jump button selects it.
    Click(1210, 640);
    EXPECT_TRUE(WaitScreen("editor-jump-selected", [&](const Capture& c) {
        return CountPixels(c, jump, yellow) > 100 && CountPixels(c, {980, 480, 1130, 620}, yellow) < 20;
    })) << "the click after the typed value selected nothing";
}

// An X server with no window manager and a screen larger than the window: nobody carries out the
// desktop full screen the client asks for, and the window keeps its size in the middle of the
// screen. The menu still fills the window, and a click lands where it is shown.
class WindowPlayOnALargerScreen : public WindowPlay {
protected:
    WindowPlayOnALargerScreen() {
        screenWidth = 1600;
        screenHeight = 900;
    }
};

TEST_F(WindowPlayOnALargerScreen, TheMenuFillsTheWindowAndClicksLandWhereShown) {
    client =
        std::make_unique<ChildProcess>(clientPath,
                                       std::vector<std::string>{"--user-dir", data.path().string(), "--size",
                                                                fmt(kWidth) + "x" + fmt(kHeight)},
                                       std::vector<std::string>{"WAYLAND_DISPLAY"});
    // SDL centres the window on the screen.
    const int x0 = (1600 - kWidth) / 2, y0 = (900 - kHeight) / 2;
    const Rgb orange{255, 150, 0};
    auto menu = WaitScreen(
        "larger-menu", [&](const Capture& c) { return Near(c.At(x0 + 139, y0 + 400), orange); }, 40s);
    ASSERT_TRUE(menu);
    // The tab column's top (the profile tab) is in the window, not cut off above it.
    EXPECT_TRUE(Near(menu->At(x0 + 139, y0 + 20), orange)) << "the menu is drawn for a larger window";
    Click(x0 + 72, y0 + 230);
    auto play = WaitScreen("larger-play", [&](const Capture& c) {
        return Near(c.At(x0 + 284, y0 + 300), {199, 179, 89}, 60);
    });
    ASSERT_TRUE(play);
    // The offline page behind the small button right of the player servers (low in the window,
    // where a wrong height would miss it).
    Click(x0 + 1030, y0 + 656);
    EXPECT_TRUE(WaitScreen("larger-offline", [&](const Capture& c) {
        const Rgb row = c.At(x0 + 700, y0 + 124);
        return row.b - row.r >= 15 && row.b < 100 &&
               testsupport::ChangedShare(*play, c, {x0 + 160, y0 + 90, x0 + 1240, y0 + 560}) > 0.3;
    }));
}

// A start in a window on a machine where no sound output opens (here OpenAL Soft is given only ALSA,
// and ALSA a configuration without any device) says so in one warning line: the sound libraries'
// own complaints go to the debug log.
TEST_F(WindowPlay, AStartWithoutASoundDeviceSaysSoOnce) {
    const fs::path conf = tmp.path() / "asound.conf";
    std::ofstream(conf) << "";
    std::map<std::string, std::optional<std::string>> saved;
    const std::map<std::string, std::string> env = {{"ALSOFT_DRIVERS", "alsa"},
                                                    {"ALSA_CONFIG_PATH", conf.string()}};
    for (const auto& [name, value] : env) {
        const char* old = std::getenv(name.c_str());
        saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    client =
        std::make_unique<ChildProcess>(clientPath,
                                       std::vector<std::string>{"--user-dir", data.path().string(), "--size",
                                                                fmt(kWidth) + "x" + fmt(kHeight)},
                                       std::vector<std::string>{"WAYLAND_DISPLAY", "ALSOFT_LOGLEVEL"});
    for (const auto& [name, value] : saved)
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());

    const Rgb orange{255, 150, 0};
    ASSERT_TRUE(WaitScreen(
        "quiet-menu", [&](const Capture& c) { return Near(c.At(139, 400), orange); }, 40s));
    client->Signal(SIGTERM);
    EXPECT_EQ(client->Finish(20s), 0);
    const std::string out = client->output();
    client.reset();
    std::vector<std::string> lines;
    std::stringstream text(out);
    // Resources the menu asks for and the tree lacks are content's own matter, reported on their
    // own lines; everything else the start prints is counted.
    for (std::string line; std::getline(text, line);)
        if (!line.empty() && line.find("not found in the resources") == std::string::npos)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_EQ(lines[0], "[warning] audio: no output device opened; sounds go to the null device");
}

}  // namespace
