// The user's own files and the command line: any bytes loaded as "settings.json", as a command
// line (arguments split at NUL bytes, so --set and every other option are reached), or as the
// preferences file either change settings the readers then accept, or are refused with a log line.
// Byte 0 chooses the reader: 0, the settings file; 1, the command line; 2, the preferences file.
// Checks: the master server address read from any settings is a host and a port from 1 to 65535;
// a preferences file that loaded saves to a text that loads and saves to the same text again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "core/Lang.h"
#include "engine/io/Application.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzLoopback.h"
#include "net/MasterClient.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void CheckEndpoints() {
    for (const char* key : {MasterClient::kHostSetting, MasterClient::kVoxelHostSetting,
                            MasterClient::kMirror1Setting, MasterClient::kMirror2Setting}) {
        const auto ep = MasterClient::ReadEndpoint(key);
        Check(!ep.host.empty() && ep.port >= 1 && ep.port <= 65535);
    }
}

void CommandLineInput(std::string_view text) {
    std::vector<std::string> args;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const CommandLine cl = ParseCommandLine(args);
    if (!cl.error.empty()) return;
    for (const auto& [key, value] : cl.options.settings) {
        Check(!key.empty());
        engine::Settings::Set(key, value);
    }
    for (const auto& line : cl.options.exec) Check(!line.empty());
    Check(cl.options.frames >= -1);
}

void PrefsInput(std::string_view text) {
    const auto file = engine::Application::persistentDataPath() / "fuzz_prefs.json";
    WriteFile(file, text);
    engine::Prefs::Open(file);
    (void)engine::Prefs::GetString("qvx_auth_id", "0");
    Lang::Init();
    if (!engine::Prefs::Save()) return;
    const std::string once = ReadFile(file);
    engine::Prefs::Open(file);
    engine::Prefs::Save();
    Check(ReadFile(file) == once);
    engine::Prefs::Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzzsupport::HeadlessEngine("fuzz_settings");
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    engine::Settings::Clear();
    switch (data[0] % 3) {
        case 0: {
            const auto file = engine::Application::persistentDataPath() / engine::Settings::kFileName;
            WriteFile(file, rest);
            engine::Settings::LoadFile(file);
            break;
        }
        case 1:
            CommandLineInput(rest);
            break;
        default:
            PrefsInput(rest);
            break;
    }
    CheckEndpoints();
    engine::Settings::Clear();
    return 0;
}
