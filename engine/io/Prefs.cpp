// The preferences store. On disk it is one JSON object; every key holds a one-member object that
// names its type, so ints, floats and strings stay apart across a save:
//     { "volume": {"f": 0.5}, "quality": {"i": 2}, "nick": {"s": "Ann"} }
// Floats that JSON cannot hold (NaN, infinities) are written as the strings "nan", "inf", "-inf".
// Strings are stored as UTF-8; bytes that are not valid UTF-8 are written as U+FFFD.
#include "engine/io/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/io/Debug.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

// A preferences file is small; anything larger than this is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

// The whole store lives in this one object. An empty `file` means nothing is open, `dirty` means
// `values` differ from what was last loaded or saved, and `saving` false keeps Save from touching
// the disk. The transparent `std::less<>` lets the getters look up a `string_view` without
// building a string.
struct PrefsState {
    std::map<std::string, Value, std::less<>> values;
    fs::path file;
    bool dirty = false;
    bool saving = true;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

// JSON has no number for these three, so they travel as text under the "f" tag, and FloatFromJson
// must know the same spellings. Widening a finite float to double is exact, so it comes back
// unchanged.
nlohmann::json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

std::optional<float> FloatFromJson(const nlohmann::json& j) {
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

// Gives none for an entry without exactly one member, an unknown tag or a value that does not suit
// its tag; Open then logs and leaves out that key alone, and the rest still load.
std::optional<Value> ValueFromJson(const nlohmann::json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    auto it = entry.begin();
    const std::string& tag = it.key();
    const nlohmann::json& v = it.value();
    if (tag == "i") {
        if (v.is_number_integer()) {
            auto n = v.get<int64_t>();
            // A number above the int64 range would wrap in `n` and could pass the range test
            // below: 18446744073709551615 turns into -1. Unsigned numbers are therefore compared
            // in their own type first.
            if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max()))
                return std::nullopt;
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return Value(std::in_place_index<0>, static_cast<int>(n));
        }
        return std::nullopt;
    }
    if (tag == "f") {
        if (auto f = FloatFromJson(v)) return Value(std::in_place_index<1>, *f);
        return std::nullopt;
    }
    if (tag == "s" && v.is_string()) return Value(std::in_place_index<2>, v.get<std::string>());
    return std::nullopt;
}

enum class ReadResult { Missing, Ok, Damaged };

// Open treats the results differently: Missing leaves the disk alone, while Damaged gets the file
// moved aside. The size is checked before memory is taken for the text.
ReadResult ReadText(const fs::path& file, std::string& out) {
    std::error_code ec;
    auto st = fs::status(file, ec);
    if (ec || !fs::exists(st)) return ReadResult::Missing;
    if (!fs::is_regular_file(st)) return ReadResult::Damaged;
    auto size = fs::file_size(file, ec);
    if (ec || size > kMaxFileBytes) return ReadResult::Damaged;
    std::ifstream in(file, std::ios::binary);
    if (!in) return ReadResult::Damaged;
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    // Keeps only the bytes that arrived, should the file have become shorter since its size was
    // read.
    out.resize(static_cast<size_t>(in.gcount()));
    return ReadResult::Ok;
}

void MoveAside(const fs::path& file, std::string_view why) {
    fs::path damaged = file;
    damaged += ".damaged";
    std::error_code ec;
    fs::rename(file, damaged, ec);
    if (ec)
        Debug::LogWarningf("Prefs: {} is damaged ({}) and could not be moved aside: {}", file.string(), why,
                           ec.message());
    else
        Debug::LogWarningf("Prefs: {} is damaged ({}); moved to {}, starting empty", file.string(), why,
                           damaged.string());
}

// One write may take only part of the data, so the loop goes on from `done`: if 4096 of 10000
// bytes are taken, the next call offers the 5904 left. A call interrupted by a signal is repeated;
// on another error errno is left for Save to report.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; failure here is not worth reporting.
void SyncFolder(const fs::path& folder) {
    // A preferences file given as a bare name has an empty parent path, which stands for the
    // current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void Prefs::Open(const fs::path& file, bool save) {
    auto& s = State();
    // Opening another file must not drop unsaved changes to the current one.
    if (!s.file.empty()) Close();
    // Values set while no file was open are dropped here. The file is remembered before it is
    // read, so that a missing or damaged one still gets written by the next Save.
    s.values.clear();
    s.dirty = false;
    s.file = file;
    s.saving = save;

    std::string text;
    switch (ReadText(file, text)) {
        case ReadResult::Missing:
            return;
        case ReadResult::Damaged:
            MoveAside(file, "unreadable or too large");
            return;
        case ReadResult::Ok:
            break;
    }
    // With exceptions off, broken JSON comes back as a discarded value, which is tested together
    // with the type of the root.
    auto root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        MoveAside(file, "not a preferences object");
        return;
    }
    // Fills the map directly and not through Put, so a store that was just loaded is not dirty and
    // closing it writes nothing.
    for (const auto& [key, entry] : root.items()) {
        if (auto v = ValueFromJson(entry))
            s.values.emplace(key, std::move(*v));
        else
            Debug::LogWarningf("Prefs: {}: ignoring key \"{}\" with a value of unknown form", file.string(),
                               key);
    }
}

// Save needs both the values and the path, so it has to run before they are cleared.
void Prefs::Close() {
    auto& s = State();
    if (s.dirty) Save();
    s.values.clear();
    s.file.clear();
    s.dirty = false;
}

const fs::path& Prefs::FilePath() {
    return State().file;
}

// Types are not converted: after SetFloat("x", 2), GetInt("x", 7) gives 7, the same as for a key
// that does not exist. GetFloat and GetString work alike.
int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto& v = State().values;
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    if (auto* p = std::get_if<int>(&it->second)) return *p;
    return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto& v = State().values;
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    if (auto* p = std::get_if<float>(&it->second)) return *p;
    return defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto& v = State().values;
    auto it = v.find(key);
    if (it == v.end()) return std::string(defaultValue);
    if (auto* p = std::get_if<std::string>(&it->second)) return *p;
    return std::string(defaultValue);
}

namespace {
// Shared by the three setters. Variants compare by type as well as value, so int 1 replaces float
// 1.0, but setting the same int or text again leaves `dirty` alone and spares a write on Close.
void Put(std::string_view key, Value value) {
    auto& s = State();
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(value));
        s.dirty = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        s.dirty = true;
    }
}
}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    Put(key, Value(std::in_place_index<0>, value));
}
void Prefs::SetFloat(std::string_view key, float value) {
    Put(key, Value(std::in_place_index<1>, value));
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::in_place_index<2>, std::string(value)));
}

bool Prefs::HasKey(std::string_view key) {
    auto& v = State().values;
    return v.find(key) != v.end();
}

size_t Prefs::KeyCount() {
    return State().values.size();
}

// Counts the values in memory, not the JSON text: "volume" with a float is 6 + 4 and "nick" with
// "Ann" is 4 + 3, 17 in all.
size_t Prefs::StoredBytes() {
    size_t n = 0;
    for (const auto& [key, value] : State().values) {
        const auto* text = std::get_if<std::string>(&value);
        n += key.size() + (text ? text->size() : 4);
    }
    return n;
}

// Removing a key that is not there changes nothing and so does not make the store dirty.
void Prefs::DeleteKey(std::string_view key) {
    auto& s = State();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    auto& s = State();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

// Writes even when nothing changed; only Close looks at `dirty` first. The missing-file test comes
// before `saving`, so a store that was never opened reports success.
bool Prefs::Save() {
    auto& s = State();
    if (s.file.empty()) return true;
    if (!s.saving) return false;  // the folder was reported as unwritable when the store was opened

    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : s.values) {
        // The case numbers are positions in the Value variant, as are the `in_place_index` numbers
        // elsewhere in this code; reordering its types means changing them all.
        switch (value.index()) {
            case 0:
                root[key] = {{"i", std::get<0>(value)}};
                break;
            case 1:
                root[key] = {{"f", FloatToJson(std::get<1>(value))}};
                break;
            default:
                root[key] = {{"s", std::get<2>(value)}};
                break;
        }
    }
    // Without the `replace` handler, dump throws on a string that is not valid UTF-8.
    std::string text = root.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');

    // The temporary file sits beside the real one because a rename replaces its target in one step
    // only within a single file system.
    fs::path tmp = s.file;
    tmp += ".tmp";
    std::error_code ec;
    // An error here is not tested, since the open below then fails and logs the reason.
    if (s.file.has_parent_path()) fs::create_directories(s.file.parent_path(), ec);

    // O_TRUNC clears what an interrupted save may have left under this name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Debug::LogErrorf("Prefs: cannot write {}: {}", tmp.string(), std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete contents.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Taken at once, because close may overwrite errno. The descriptor is closed whether or not
    // the write worked, and a close error counts only when nothing failed earlier.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        Debug::LogErrorf("Prefs: cannot write {}: {}", tmp.string(), std::strerror(err));
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, s.file, ec);
    if (ec) {
        Debug::LogErrorf("Prefs: cannot replace {}: {}", s.file.string(), ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    SyncFolder(s.file.parent_path());
    // Cleared only after the rename has succeeded, so after a failed save Close tries again.
    s.dirty = false;
    return true;
}

}  // namespace engine
