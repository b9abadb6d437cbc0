#include "app/CommandLine.h"

#include <charconv>

#include "engine/io/Settings.h"

const char* UsageText() {
    return "usage: client [options]\n"
           "  --headless          render off-screen, log to stderr\n"
           "  --no-render         no rendering at all (implies --headless)\n"
           "  --user-dir DIR      keep settings, demos and maps in DIR\n"
           "  --resources DIR     read the built-in resources from DIR\n"
           "  --frames N          stop after N frames\n"
           "  --size WxH          window or off-screen size in pixels (e.g. 1280x720)\n"
           "  --screenshot FILE   write a PNG of the last frame to FILE when stopping\n"
           "  --exec \"cmd; cmd\"   console lines to run after start-up\n"
           "  --set KEY=VALUE     a setting (wins over settings.json in the data folder)\n"
           "  --help              this text\n";
}

std::vector<std::string> SplitExec(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        size_t a = line.find_first_not_of(" \t");
        size_t b = line.find_last_not_of(" \t");
        if (a != std::string::npos) out.push_back(line.substr(a, b - a + 1));
        start = end + 1;
    }
    return out;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    auto& o = cl.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--user-dir") {
            if (!value(v)) break;
            o.userDir = v;
        } else if (a == "--resources") {
            if (!value(v)) break;
            o.resources = v;
        } else if (a == "--frames") {
            if (!value(v)) break;
            int n = -1;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
                cl.error = "--frames needs a whole number of 0 or more, not '" + v + "'";
                break;
            }
            o.frames = n;
        } else if (a == "--size") {
            if (!value(v)) break;
            int w = 0, h = 0;
            size_t x = v.find_first_of("xX");
            bool ok = x != std::string::npos;
            if (ok) {
                auto [p1, e1] = std::from_chars(v.data(), v.data() + x, w);
                auto [p2, e2] = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                const char* end = v.data() + v.size();
                ok = e1 == std::errc() && p1 == v.data() + x && e2 == std::errc() && p2 == end;
            }
            if (!ok || w < 1 || h < 1 || w > 16384 || h > 16384) {
                cl.error = "--size needs WIDTHxHEIGHT between 1 and 16384, not '" + v + "'";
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
        } else if (a == "--set") {
            if (!value(v)) break;
            std::string key, setting;
            if (!engine::Settings::ParseAssignment(v, key, setting)) {
                cl.error = "--set needs KEY=VALUE, not '" + v + "'";
                break;
            }
            o.settings.emplace_back(std::move(key), std::move(setting));
        } else {
            cl.error = "unknown option '" + a + "'";
            break;
        }
    }
    return cl;
}
