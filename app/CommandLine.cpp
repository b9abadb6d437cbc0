/*
 * Turns the program's arguments into a CommandLine for main, and supplies the help text that main
 * prints on request or after a bad argument. The parser walks the arguments once and stops at the
 * first one it can't accept, leaving a message in the error field; main must look at that field
 * before it uses the options. One table of settings feeds both the help text and the search for
 * set keys that nobody reads, so a new setting is added there once. The size limits are likewise
 * shared by the help text and the check on --size.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>

#include "core/Main.h"
#include "engine/io/Settings.h"
#include "engine/render/Texture.h"
#include "engine/sdk/PlatformSignIn.h"
#include "net/MasterClient.h"
#include "social/FriendEchoClient.h"
#include "social/services/ServiceHost.h"

namespace {

// The largest picture the renderer can make: its frame buffer is a texture.
constexpr int kMaxSide = engine::Texture::kMaxSize;
constexpr int64_t kMaxPixels = engine::Texture::kMaxPixels;
constexpr int kMaxSquare = 8192;
// The help and the error text describe the pixel limit as a square of this side; the build stops
// here if the texture limit changes and the square no longer matches it.
static_assert(int64_t{kMaxSquare} * kMaxSquare == kMaxPixels);

}  // namespace

// The table is built on the first call and the same one is returned from then on, so callers may
// keep the reference. Entries hold bare pointers to the key constants and texts, not copies.
const std::vector<SettingHelp>& KnownSettings() {
    static const std::vector<SettingHelp> known = {
        {MasterClient::kHostSetting, "the master server: HOST or HOST:PORT (default 127.0.0.1)"},
        {MasterClient::kVoxelHostSetting, "the voxel kind's master server: HOST or HOST:PORT"},
        {MasterClient::kMirror1Setting, "the first mirror, tried after three failed connects to the master"},
        {MasterClient::kMirror2Setting, "the second mirror, tried after the first"},
        {MasterClient::kPortSetting, "the port of a host given without one (default 30000)"},
        {ServiceHost::kSetting, "the host of the friends, presence, daily, reward and rating services"},
        {FriendEchoClient::kKeySetting, "the key the presence service expects (a whole number; default 0)"},
        {engine::PlatformSignIn::kTokenSetting, "the token the platform sign-in answers with"},
        {Main::kKindSetting, "\"voxel\" plays the voxel kind (block worlds), else the classic kind"},
    };
    return known;
}

// Checks each set key against the whole KnownSettings table. main calls it once the engine has
// been built from the options, and only warns about the result: an unknown key does not stop the
// client.
std::vector<std::string> UnknownSettingKeys() {
    std::vector<std::string> unknown;
    for (const auto& key : engine::Settings::Keys()) {
        bool found = false;
        for (const auto& k : KnownSettings()) found |= key == k.key;
        if (!found) unknown.push_back(key);
    }
    return unknown;
}

// The text is put together on the first call and kept. The lambda lets the fixed parts, the size
// limits and the settings table go into one constant string.
const std::string& UsageText() {
    static const std::string text = [] {
        std::string t =
            "usage: build/dev/client [options]   (scripts/run [options] builds it first)\n"
            "Without --frames the client runs until the console's \"quit\", Ctrl-C or SIGTERM; each\n"
            "stops at the end of a frame and writes the preferences and the --screenshot picture.\n"
            "  --headless          no window: draw off-screen, every log line on stderr\n"
            "  --no-render         draw nothing at all (implies --headless)\n"
            "  --user-dir DIR      keep settings, preferences, demos and maps in DIR\n"
            "                      (default $XDG_DATA_HOME/vorn, else ~/.local/share/vorn)\n"
            "  --resources DIR     read the built-in resources from DIR\n"
            "  --frames N          stop after N frames\n"
            "  --step-clock        each frame moves the game's clock on by one frame at the frame\n"
            "                      cap, however long it took (scripted runs that must show the\n"
            "                      same at each frame on a slow machine)\n";
        // The limits are filled in from the constants that ParseCommandLine tests against, so the
        // help can't disagree with the check.
        t += fmt::format(
            "  --size WxH          window or off-screen size in pixels (e.g. 1280x720), each side\n"
            "                      at most {} and {}x{} pixels in all\n",
            kMaxSide, kMaxSquare, kMaxSquare);
        t += "  --screenshot FILE   write a PNG of the last frame to FILE when stopping (not with\n"
             "                      --no-render)\n"
             "  --exec \"cmd; cmd\"   console lines, run at the end of the first frame\n"
             "  --click N:X,Y       a left click at pixel X,Y (from the upper left), pressed in\n"
             "                      frame N and let go in the next; may be given again\n"
             "  --key N:KEY[:F]     presses KEY in frame N and holds it for F frames (default 1);\n"
             "                      KEY is a letter, a digit, Space, Return, Escape, Tab, Up, Down,\n"
             "                      Left or Right; may be given again\n"
             "  --screenshot-at N:FILE  a PNG of frame N to FILE; may be given again\n"
             "  --set KEY=VALUE     a setting; wins over settings.json in the data folder\n"
             "  --help              this text\n"
             "Settings (settings.json in the data folder holds {\"KEY\": \"VALUE\", ...}):\n";
        // Keys are padded to 19 columns so the descriptions line up; a longer key is not cut but
        // pushes its own description to the right.
        for (const auto& k : KnownSettings()) t += fmt::format("  {:<19} {}\n", k.key, k.text);
        return t;
    }();
    return text;
}

// Cuts at each ';' and trims blanks and tabs from both ends: "a; ;b " gives "a" and "b". There is
// no quoting, so a console line can't itself contain a ';'.
std::vector<std::string> SplitExec(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        // The last piece has no ';' after it and runs to the end of the text; start then becomes
        // size + 1, which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        size_t a = line.find_first_not_of(" \t");
        size_t b = line.find_last_not_of(" \t");
        // If one character that isn't blank is found from the front, the search from the back
        // finds one too, so b is valid whenever a is. For " quit " a is 1 and b is 4, which keeps
        // 4 characters.
        if (a != std::string::npos) out.push_back(line.substr(a, b - a + 1));
        start = end + 1;
    }
    return out;
}

// Letters and digits are reached by offset, 'c' or 'C' being A + 2, which relies on KeyCode
// numbering A to Z and Alpha0 to Alpha9 without gaps. Single letters match in either case, the
// longer names only as spelled: "space" gives None.
engine::KeyCode KeyFromName(const std::string& name) {
    using engine::KeyCode;
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    static const std::pair<const char*, KeyCode> named[] = {
        {"Space", KeyCode::Space},    {"Return", KeyCode::Return},    {"Escape", KeyCode::Escape},
        {"Tab", KeyCode::Tab},        {"Up", KeyCode::UpArrow},       {"Down", KeyCode::DownArrow},
        {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow},
    };
    for (const auto& [text, key] : named)
        if (name == text) return key;
    return KeyCode::None;
}

// Options given before a bad one stay set in the result. A repeated option with a single value
// overwrites the earlier one, while --exec, --click, --key, --screenshot-at and --set add to their
// lists. Since reading ends at the first error, a --help after a bad option is not seen, but one
// before it is, and main then prints the help and ignores the error.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    auto& o = cl.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop doesn't read it as
        // an option. It is taken whatever it looks like: in "--frames --headless" the second word
        // becomes the value and then fails as a number.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-render") {
            o.headless = true;
            o.noRender = true;
        } else if (a == "--step-clock") {
            o.steppedClock = true;
        } else if (a == "--user-dir") {
            if (!value(v)) break;
            if (v.empty()) {
                cl.error = "--user-dir needs a folder, not an empty name";
                break;
            }
            o.userDir = v;
        } else if (a == "--resources") {
            if (!value(v)) break;
            o.resources = v;
        } else if (a == "--frames") {
            if (!value(v)) break;
            int n = -1;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character that doesn't fit, so the end pointer must be
            // checked as well: "10x" would otherwise pass as 10. A number too large for an int is
            // reported through ec, and "-5" parses but fails the sign test.
            if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
                cl.error = "--frames needs a whole number of 0 or more, not '" + v + "'";
                break;
            }
            o.frames = n;
        } else if (a == "--size") {
            if (!value(v)) break;
            int w = 0, h = 0;
            // Splits at the first x of either case: "1280x720" gives 1280 and 720. In "1x2x3" the
            // height stops at the second x, short of the end, and is refused.
            size_t x = v.find_first_of("xX");
            bool ok = x != std::string::npos;
            if (ok) {
                auto [p1, e1] = std::from_chars(v.data(), v.data() + x, w);
                auto [p2, e2] = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                const char* end = v.data() + v.size();
                ok = e1 == std::errc() && p1 == v.data() + x && e2 == std::errc() && p2 == end;
            }
            // The product is taken in 64 bits, so the area test can't overflow whatever the side
            // limit is.
            if (!ok || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || int64_t{w} * h > kMaxPixels) {
                cl.error = fmt::format(
                    "--size needs WIDTHxHEIGHT, each side from 1 to {} and at most {} ({}x{}) pixels in all, "
                    "not '{}'",
                    kMaxSide, kMaxPixels, kMaxSquare, kMaxSquare, v);
                break;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--screenshot") {
            if (!value(v)) break;
            o.screenshot = v;
        } else if (a == "--exec") {
            if (!value(v)) break;
            for (auto& line : SplitExec(v)) o.exec.push_back(line);
        } else if (a == "--click") {
            if (!value(v)) break;
            ScriptedClick c;
            const size_t colon = v.find(':');
            // The search starts at the colon, so a comma in front of it doesn't count. "5:100,40"
            // has its colon at 1 and comma at 5, giving frame 5, x 100 and y 40.
            const size_t comma = v.find(',', colon == std::string::npos ? 0 : colon);
            auto number = [&](size_t from, size_t to, int& out) {
                auto [p, ec] = std::from_chars(v.data() + from, v.data() + to, out);
                return from < to && ec == std::errc() && p == v.data() + to && out >= 0;
            };
            // The npos tests must come first: they keep number from being called with a position
            // outside the text.
            if (colon == std::string::npos || comma == std::string::npos || !number(0, colon, c.frame) ||
                !number(colon + 1, comma, c.x) || !number(comma + 1, v.size(), c.y)) {
                cl.error = "--click needs FRAME:X,Y with whole numbers of 0 or more, not '" + v + "'";
                break;
            }
            cl.clicks.push_back(c);
        } else if (a == "--key") {
            if (!value(v)) break;
            ScriptedKey k;
            const size_t colon = v.find(':');
            // The second colon is optional. "30:W:10" gives frame 30, key W and a hold of 10,
            // which main releases for frame 40; without it the hold keeps its default of 1.
            const size_t second = colon == std::string::npos ? colon : v.find(':', colon + 1);
            const std::string name =
                colon == std::string::npos
                    ? ""
                    : v.substr(colon + 1, second == std::string::npos ? second : second - colon - 1);
            auto number = [&](const std::string& text, int& out) {
                auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
                return !text.empty() && ec == std::errc() && p == text.data() + text.size() && out >= 0;
            };
            k.key = KeyFromName(name);
            // A missing, empty or unknown name has become KeyCode::None and is refused here. Once
            // a second colon is present a count of at least 1 must follow, so "30:W:" and "30:W:0"
            // both fail.
            if (colon == std::string::npos || !number(v.substr(0, colon), k.frame) ||
                k.key == engine::KeyCode::None ||
                (second != std::string::npos && (!number(v.substr(second + 1), k.hold) || k.hold < 1))) {
                cl.error =
                    "--key needs FRAME:KEY or FRAME:KEY:FRAMES (see --help for the keys), not '" + v + "'";
                break;
            }
            cl.keys.push_back(k);
        } else if (a == "--screenshot-at") {
            if (!value(v)) break;
            ScriptedShot s;
            const size_t colon = v.find(':');
            const std::string frame = colon == std::string::npos ? "" : v.substr(0, colon);
            auto [p, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), s.frame);
            // Without a colon the frame text is empty, which ends the test before colon + 1 is
            // worked out from npos. Only the first colon splits, so the file name may contain more
            // of them.
            if (frame.empty() || ec != std::errc() || p != frame.data() + frame.size() || s.frame < 0 ||
                colon + 1 >= v.size()) {
                cl.error = "--screenshot-at needs FRAME:FILE, not '" + v + "'";
                break;
            }
            s.file = v.substr(colon + 1);
            cl.shots.push_back(std::move(s));
        } else if (a == "--set") {
            if (!value(v)) break;
            std::string key, setting;
            if (!engine::Settings::ParseAssignment(v, key, setting)) {
                cl.error = "--set needs KEY=VALUE, not '" + v + "'";
                break;
            }
            // Assignments keep the order given. The key isn't looked up here; UnknownSettingKeys
            // does that later.
            o.settings.emplace_back(std::move(key), std::move(setting));
        } else {
            cl.error = "unknown option '" + a + "'";
            break;
        }
    }
    // Tested after the loop because --no-render may come before or after the picture options. An
    // earlier error is kept, so the message names the first problem found.
    if (cl.error.empty() && o.noRender && !o.screenshot.empty())
        cl.error = "--screenshot needs a picture, and --no-render draws none";
    if (cl.error.empty() && o.noRender && !cl.shots.empty())
        cl.error = "--screenshot-at needs a picture, and --no-render draws none";
    return cl;
}
