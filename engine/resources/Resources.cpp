// Looking up built-in resources. Every folder and the file name are matched without regard to
// ASCII case: an exact match wins, otherwise the first match in byte order of the names, so the
// same tree always gives the same file. The result must stay inside the root after symlinks are
// resolved. The root is made canonical once (again after SetRoot) and folder listings are kept, so
// that a look-up costs no system call: a kept listing is trusted for a second after it was last
// checked against the folder, and checked again at once when a look-up finds nothing in it.
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/io/Debug.h"

#ifndef CLIENT_RESOURCES_DIR
#define CLIENT_RESOURCES_DIR "resources"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxResourceBytes = 64u * 1024u * 1024u;

fs::path& RootPath() {
    static fs::path root = CLIENT_RESOURCES_DIR;
    return root;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// A path for a log line: control bytes (a NUL among them) shown as \xNN.
std::string Printable(std::string_view path) {
    std::string out;
    for (char c : path) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            out += fmt::format("\\x{:02x}", u);
        else
            out.push_back(c);
    }
    return out;
}

struct Entry {
    std::string name;
    bool directory;
    bool symlink;  // the way through it must be checked against the root
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// A folder's entries sorted by name, with an index so that a look-up visits only the entries that
// can match: keys are the lower-case names and the lower-case starts of names up to each of their
// dots (the names a look-up without an extension finds), held in one buffer, sorted by key and then
// by entry.
struct Listing {
    struct Key {
        uint32_t at, size, entry;
    };
    std::vector<Entry> entries;
    std::string lower;  // every entry's name in lower case, one after the other
    std::vector<Key> keys;

    std::string_view KeyText(const Key& k) const { return std::string_view(lower).substr(k.at, k.size); }

    void Index() {
        size_t total = 0;
        for (const Entry& e : entries) total += e.name.size();
        lower.reserve(total);
        for (uint32_t i = 0; i < entries.size(); ++i) {
            const auto at = static_cast<uint32_t>(lower.size());
            for (char c : entries[i].name)
                lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
            const auto size = static_cast<uint32_t>(entries[i].name.size());
            keys.push_back({at, size, i});
            for (uint32_t n = 1; n < size; ++n)
                if (lower[at + n] == '.') keys.push_back({at, n, i});
        }
        std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
            const auto x = KeyText(a), y = KeyText(b);
            return x != y ? x < y : a.entry < b.entry;
        });
    }
    // The keys that a name or its start might match, in entry order.
    std::pair<const Key*, const Key*> Candidates(std::string_view want) const {
        std::string key = Lower(want);
        auto [first, last] =
            std::equal_range(keys.begin(), keys.end(), Key{0, 0, 0}, [&](const Key& a, const Key& b) {
                // The probe is the one with size 0: it stands for `key`.
                const auto x = a.size ? KeyText(a) : std::string_view(key);
                const auto y = b.size ? KeyText(b) : std::string_view(key);
                return x < y;
            });
        return {keys.data() + (first - keys.begin()), keys.data() + (last - keys.begin())};
    }
};

using Steady = std::chrono::steady_clock;
constexpr auto kTrusted = std::chrono::seconds(1);

// The names in `folder`, sorted; unreadable folders are empty. A listing is kept while the folder's
// modification time stays the same (adding, removing or renaming an entry changes it), so that the
// thousands of look-ups of a start-up read each folder once instead of once per file. A kept
// listing checked within the last second is taken as it is unless `check`.
std::shared_ptr<const Listing> List(const fs::path& folder, bool check) {
    struct Kept {
        fs::file_time_type changed;
        Steady::time_point checked;
        std::shared_ptr<const Listing> entries;
    };
    static std::mutex lock;
    static std::unordered_map<std::string, Kept> kept;
    const std::string key = folder.string();
    if (!check) {
        std::lock_guard guard(lock);
        auto it = kept.find(key);
        if (it != kept.end() && Steady::now() - it->second.checked < kTrusted) return it->second.entries;
    }
    std::error_code ec;
    const fs::file_time_type changed = fs::last_write_time(folder, ec);
    if (!ec) {
        std::lock_guard guard(lock);
        auto it = kept.find(key);
        if (it != kept.end() && it->second.changed == changed) {
            it->second.checked = Steady::now();
            return it->second.entries;
        }
    }
    auto listing = std::make_shared<Listing>();
    std::vector<Entry>* out = &listing->entries;
    std::error_code listEc;
    fs::directory_iterator it(folder, listEc), end;
    for (; !listEc && it != end; it.increment(listEc)) {
        std::error_code typeEc;
        bool dir = it->is_directory(typeEc);
        bool file = !dir && it->is_regular_file(typeEc);
        bool link = it->is_symlink(typeEc);
        if (dir || file) out->push_back({it->path().filename().string(), dir, link});
    }
    std::sort(out->begin(), out->end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    listing->Index();
    // A folder changed within the last seconds is listed again next time: its time stamp is coarse,
    // so a change in the same tick as the listing would not move it.
    const bool settled = changed < fs::file_time_type::clock::now() - std::chrono::seconds(2);
    std::lock_guard guard(lock);
    if (!ec && !listEc && settled)
        kept[key] = {changed, Steady::now(), listing};
    else
        kept.erase(key);
    return listing;
}

// The root as given and made canonical, kept until it changes.
std::shared_ptr<const fs::path> CanonicalRoot() {
    static std::mutex lock;
    static fs::path given;
    static std::shared_ptr<const fs::path> canonical;
    std::lock_guard guard(lock);
    if (canonical && given == RootPath()) return canonical;
    std::error_code ec;
    fs::path c = fs::canonical(RootPath(), ec);
    if (ec) return nullptr;  // tried again next time: the folder may come
    given = RootPath();
    canonical = std::make_shared<const fs::path>(std::move(c));
    return canonical;
}

// Exact match first, else the first case-insensitive one of the wanted kind, among the entries that
// might match `want`.
template <typename Match>
const Entry* Pick(const Listing& listing, std::string_view want, bool directory, Match matches) {
    const auto [first, last] = listing.Candidates(want);
    const Entry* loose = nullptr;
    for (const Listing::Key* k = first; k != last; ++k) {
        const Entry& e = listing.entries[k->entry];
        if (e.directory != directory) continue;
        int m = matches(e.name);  // 2 exact, 1 case-insensitive, 0 none
        if (m == 2) return &e;
        if (m == 1 && !loose) loose = &e;
    }
    return loose;
}

int MatchName(std::string_view have, std::string_view want) {
    if (have == want) return 2;
    return EqualsNoCase(have, want) ? 1 : 0;
}

bool Inside(const fs::path& file, const fs::path& root) {
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty()) continue;  // trailing separator of the root
        if (f == file.end() || *f != *r) return false;
    }
    return f != file.end();
}

template <typename T>
std::optional<T> ReadWhole(std::string_view path) {
    auto file = Resources::Resolve(path, {".txt", ".json", ".bytes", ".csv", ".xml", ".cfg"});
    if (!file) return std::nullopt;
    std::error_code ec;
    auto size = fs::file_size(*file, ec);
    if (ec) {
        Debug::LogErrorf("Resources: cannot read {}: {}", file->string(), ec.message());
        return std::nullopt;
    }
    if (size > kMaxResourceBytes) {
        Debug::LogErrorf("Resources: {} is too large ({} bytes, at most {})", file->string(), size,
                         kMaxResourceBytes);
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Debug::LogErrorf("Resources: cannot open {}", file->string());
        return std::nullopt;
    }
    T out(static_cast<size_t>(size), 0);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    // A file that shrank since file_size keeps what was there.
    out.resize(static_cast<size_t>(in.gcount()));
    return out;
}

}  // namespace

void Resources::SetRoot(const fs::path& root) {
    RootPath() = root;
}
const fs::path& Resources::Root() {
    return RootPath();
}

bool Resources::IsSafePath(std::string_view path) {
    auto refuse = [&](const char* why) {
        Debug::LogWarningf("Resources: refused path \"{}\" ({})", Printable(path), why);
        return false;
    };
    if (path.empty()) return refuse("empty");
    if (path.front() == '/') return refuse("absolute");
    if (path.find('\\') != std::string_view::npos) return refuse("backslash");
    if (path.find('\0') != std::string_view::npos) return refuse("NUL byte");
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        return refuse("drive letter");
    size_t start = 0;
    for (;;) {
        size_t end = path.find('/', start);
        auto part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty()) return refuse("empty part");
        if (part == "." || part == "..") return refuse("relative part");
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

namespace {

// One walk down the folders; `check` checks every listing against its folder first.
std::optional<fs::path> Find(const fs::path& root, std::string_view path,
                             std::initializer_list<std::string_view> extensions, bool check, bool& viaLink) {
    fs::path at = root;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string_view::npos; start = slash + 1) {
        auto part = path.substr(start, slash - start);
        const auto entries = List(at, check);
        const Entry* dir =
            Pick(*entries, part, true, [&](const std::string& n) { return MatchName(n, part); });
        if (!dir) return std::nullopt;
        viaLink |= dir->symlink;
        at /= dir->name;
    }
    const std::string_view name = path.substr(start);
    const auto entries = List(at, check);
    const Entry* file = nullptr;
    if (extensions.size() == 0) {
        // Any extension, or none: "name" or "name.<anything>".
        file = Pick(*entries, name, false, [&](const std::string& n) {
            if (int m = MatchName(n, name)) return m;
            if (n.size() > name.size() && n[name.size()] == '.')
                return MatchName(std::string_view(n).substr(0, name.size()), name);
            return 0;
        });
    } else {
        for (auto ext : extensions) {
            std::string want = std::string(name) + std::string(ext);
            file = Pick(*entries, want, false, [&](const std::string& n) { return MatchName(n, want); });
            if (file) break;
        }
    }
    if (!file) return std::nullopt;
    viaLink |= file->symlink;
    return at / file->name;
}

}  // namespace

std::optional<fs::path> Resources::Resolve(std::string_view path,
                                           std::initializer_list<std::string_view> extensions) {
    if (!IsSafePath(path)) return std::nullopt;
    const auto root = CanonicalRoot();
    if (!root) return std::nullopt;
    bool viaLink = false;
    auto found = Find(*root, path, extensions, false, viaLink);
    // Nothing found in listings taken on trust: once more, each checked against its folder.
    if (!found) found = Find(*root, path, extensions, true, viaLink);
    if (!found) return std::nullopt;
    // Names from the listings of a canonical root stay inside it, unless one is a symbolic link.
    if (!viaLink) return found;
    std::error_code ec;
    fs::path real = fs::weakly_canonical(*found, ec);
    if (ec || !Inside(real, *root)) {
        Debug::LogWarningf("Resources: \"{}\" leads outside {}; refused", Printable(path), root->string());
        return std::nullopt;
    }
    return real;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    return ReadWhole<std::string>(path);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
    return ReadWhole<std::vector<uint8_t>>(path);
}

}  // namespace engine
