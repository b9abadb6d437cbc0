#include "app/CommandLine.h"

#include <charconv>

#include "engine/Settings.h"

const char* UsageText() {
    return "usage: client [options]\n"
           "  --headless          render off-screen, log to stderr\n"
           "  --no-render         no rendering at all (implies --headless)\n"
           "  --user-dir DIR      keep settings, demos and maps in DIR\n"
           "  --resources DIR     read the built-in resources from DIR\n"
           "  --frames N          stop after N frames\n"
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
