// Device facts on Linux. Everything read from the system is read once and cached; the Set*
// functions replace a cached value (tests, command line).
#include "engine/io/SystemInfo.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>

#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/io/Hash.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An empty optional means not read yet. A memory size of 0 (unknown) still counts as read, so a
// failed lookup is not repeated. The graphics size is never measured: it stays 1024 until it is
// set.
struct DeviceState {
    std::optional<std::string> deviceModel;
    std::optional<std::string> deviceId;
    std::optional<std::string> deviceName;
    std::optional<int> memoryMb;
    int graphicsMb = 1024;
};

DeviceState& State() {
    static DeviceState s;
    return s;
}

// The second search runs backwards, and `base()` turns its result into the position just after the
// last character to keep. Text of spaces alone becomes empty in the first step. The unsigned
// parameter matters, as isspace is undefined for negative char values.
std::string Trim(std::string s) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
    return s;
}

// Reads at most `limit` bytes of a small system file; none when it cannot be opened.
std::optional<std::string> ReadSmallFile(const fs::path& file, size_t limit = 4096) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out(limit, '\0');
    in.read(out.data(), static_cast<std::streamsize>(limit));
    out.resize(static_cast<size_t>(in.gcount()));
    return out;
}

// Accepts exactly the form RandomHexId makes, lower case only.
bool IsHexId(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Each 32-bit draw gives eight digits, lowest four bits first, so four draws fill the id:
// 0x1234abcd adds "dcba4321".
std::string RandomHexId() {
    std::random_device rd;
    static const char* kHex = "0123456789abcdef";
    std::string id;
    while (id.size() < 32) {
        uint32_t r = rd();
        for (int i = 0; i < 8; ++i, r >>= 4) id.push_back(kHex[r & 15]);
    }
    return id;
}

// Tries the kernel's own total first and then the page count from sysconf; 0 when neither gives a
// number.
int ReadMemoryMb() {
    if (auto text = ReadSmallFile("/proc/meminfo", 16384)) {
        auto pos = text->find("MemTotal:");
        if (pos != std::string::npos) {
            // The 9 skips "MemTotal:", and strtoll passes over the spaces after it. The figure is
            // in kilobytes: 16384000 gives 16000 MB.
            long long kb = std::strtoll(text->c_str() + pos + 9, nullptr, 10);
            if (kb > 0) return static_cast<int>(std::min<long long>(kb / 1024, INT_MAX));
        }
    }
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) {
        // Divides by 1024 in two steps to keep the product small: 4194304 pages of 4096 bytes give
        // 4096 * 4096 / 1024 = 16384 MB.
        long long mb = static_cast<long long>(pages) / 1024 * pageSize / 1024;
        return static_cast<int>(std::min<long long>(mb, INT_MAX));
    }
    return 0;
}

}  // namespace

// The reference points into the cached state, so a later SetDeviceModel changes what its holder
// sees. The other functions that return a reference behave the same way.
const std::string& SystemInfo::deviceModel() {
    auto& s = State();
    if (!s.deviceModel) {
        std::string model;
        if (auto text = ReadSmallFile("/sys/devices/virtual/dmi/id/product_name", 256)) model = Trim(*text);
        s.deviceModel = model.empty() ? "PC" : model;
    }
    return *s.deviceModel;
}

std::string SystemInfo::LoadDeviceIdentifier(const fs::path& machineIdFile, const fs::path& dataFolder) {
    if (auto text = ReadSmallFile(machineIdFile, 256)) {
        auto id = Trim(*text);
        // The id is trimmed before hashing, so the newline that ends the file does not affect the
        // result.
        if (!id.empty()) return Md5Hex(id);
    }
    const fs::path stored = dataFolder / "device_id";
    if (auto text = ReadSmallFile(stored, 256)) {
        auto id = Trim(*text);
        // A stored id is used only when it is well formed; an empty or cut-off file is reported
        // and overwritten with a new id.
        if (IsHexId(id)) return id;
        Debug::LogWarningf("Replacing the unreadable device id in {}", stored.string());
    }
    std::string id = RandomHexId();
    std::ofstream out(stored, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    // Closing flushes the buffer, so the test after it also catches a write that fails only then.
    // The new id is returned either way.
    out.close();
    if (!out) Debug::LogErrorf("Cannot store the device id in {}", stored.string());
    return id;
}

// The first call may create a file in the data folder; setting an id beforehand avoids all file
// access.
const std::string& SystemInfo::deviceUniqueIdentifier() {
    auto& s = State();
    if (!s.deviceId) s.deviceId = LoadDeviceIdentifier("/etc/machine-id", Application::persistentDataPath());
    return *s.deviceId;
}

const std::string& SystemInfo::deviceName() {
    auto& s = State();
    if (!s.deviceName) {
        char buf[256] = {};
        // One byte is held back so the buffer ends in zero even when the host name fills it.
        if (::gethostname(buf, sizeof buf - 1) == 0 && buf[0])
            s.deviceName = std::string(buf);
        else
            s.deviceName = "localhost";
    }
    return *s.deviceName;
}

int SystemInfo::systemMemorySize() {
    auto& s = State();
    if (!s.memoryMb) s.memoryMb = ReadMemoryMb();
    return *s.memoryMb;
}

int SystemInfo::graphicsMemorySize() {
    return State().graphicsMb;
}

// Called before the first read, a setter keeps the system from being asked at all; even an empty
// string counts as a value.
void SystemInfo::SetDeviceModel(std::string_view v) {
    State().deviceModel = std::string(v);
}
void SystemInfo::SetDeviceUniqueIdentifier(std::string_view v) {
    State().deviceId = std::string(v);
}
void SystemInfo::SetDeviceName(std::string_view v) {
    State().deviceName = std::string(v);
}
void SystemInfo::SetSystemMemorySize(int mb) {
    State().memoryMb = mb;
}
void SystemInfo::SetGraphicsMemorySize(int mb) {
    State().graphicsMb = mb;
}

}  // namespace engine
