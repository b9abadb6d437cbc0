/*
 * Keeps received game frames with their arrival times in one list, writes that list out as a
 * compressed file, and later hands a loaded list back to the game client at the recorded pace.
 * Recording goes through StartRecord, AddPacket and StopRecord, which calls Save; playback goes
 * through PlayDemo, which calls Load, and then through UpdateDemo step by step until AutoStop
 * finds the end. Both directions share `plist`, so PlayDemo ends a running recording, and
 * StartRecord, when recording is allowed, ends playback. Save and Load borrow the NET codec's
 * global cursors and put them back afterwards.
 */
#include "net/DemoRec.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/Console.h"
#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/io/Prefs.h"
#include "engine/net/Gzip.h"
#include "net/BaseClient.h"
#include "net/Client.h"
#include "net/ClientHooks.h"
#include "net/MessageIds.h"
#include "net/NET.h"

namespace fs = std::filesystem;

bool DemoRec::active = false;
bool DemoRec::record = false;
bool DemoRec::play = false;
int DemoRec::limitdemo = 10;
std::string DemoRec::demoname;
std::vector<DemoRec::RecData> DemoRec::plist;
int DemoRec::ppos = 0;
float DemoRec::timeoffset = 0.0f;
float DemoRec::starttime = 0.0f;

namespace {

constexpr int kHeaderSize = 4;
constexpr int kFilePrefix = 5;  // byte 0 and a 32-bit 0 before the gzip stream
constexpr int kPrefTextId = static_cast<int>(GameToClient::PrefSetString);
constexpr int kPrefIntId = static_cast<int>(GameToClient::PrefSetInt);

bool g_initialized = false;
size_t g_recordedBytes = 0;  // the file bytes of the running recording (each frame and its time)
bool g_recordFull = false;

// A demo name from the console must stay a file inside the demo folder.
bool IsPlainName(const std::string& name) {
    // An embedded null is refused because c_str() would end the path there, so the file opened
    // would differ from the name checked.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

// Creation time where the file system keeps one, else the modification time; nanoseconds.
int64_t CreationTime(const fs::path& p) {
    struct statx sx {};
    if (::statx(AT_FDCWD, p.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
        const auto& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
        return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    // A file that cannot be queried gets 0 and so sorts as the oldest in LimitDemoFiles.
    return 0;
}

// The codec's cursors are shared with the dispatch: file work leaves them as it found them.
struct CodecStateGuard {
    // The members copy the cursors when the guard is built, and the destructor writes them back on
    // every way out of the scope, early returns included. Only the spans are kept, not the bytes
    // behind them.
    std::span<const uint8_t> readbuffer = NET::readbuffer;
    int readlen = NET::readlen, readpos = NET::readpos;
    bool readerror = NET::readerror;
    std::span<uint8_t> b = NET::b;
    int writepos = NET::writepos;
    bool writeerror = NET::writeerror;
    ~CodecStateGuard() {
        NET::readbuffer = readbuffer;
        NET::readlen = readlen;
        NET::readpos = readpos;
        NET::readerror = readerror;
        NET::b = b;
        NET::writepos = writepos;
        NET::writeerror = writeerror;
    }
};

}  // namespace

void DemoRec::Init() {
    g_initialized = true;
    const int value = engine::Prefs::GetInt("qv_demorec", 0);
    Console::LogMessage(value > 0 ? "DEMOREC ENABLED" : "DEMOREC DISABLED");
    AllowRecord(value > 0);
}

bool DemoRec::IsInitialized() {
    return g_initialized;
}

std::string DemoRec::DemoName(const engine::DateTime& t) {
    // Hours 0 and 12 both print as 12, and 15 prints as 03. Two recordings twelve hours apart can
    // therefore get the same name, which Save resolves with a number.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return fmt::format("{:04}{:02}{:02}_{:02}{:02}{:02}", t.year, t.month, t.day, hour12, t.minute, t.second);
}

fs::path DemoRec::DemoFolder() {
    return engine::Application::persistentDataPath() / kFolder;
}

// --- recording

void DemoRec::StartRecord() {
    if (!active) return;
    // A recording still running (its server closed without a drop) is kept, not overwritten.
    if (record) StopRecord();
    // The list is shared with playback: a connection that opens ends a demo that still plays.
    play = false;
    plist.clear();
    g_recordedBytes = 0;
    g_recordFull = false;
    record = true;
}

void DemoRec::AddPacket(std::span<const uint8_t> buffer, int len) {
    if (!active || !record || play) return;
    const int n = std::clamp(len, 0, static_cast<int>(buffer.size()));
    if (n == 0) return;
    // The extra 4 bytes are the float time that Save writes before each frame; counting them here
    // keeps the total within the limit that Save and Load test.
    if (g_recordedBytes + static_cast<size_t>(n) + 4 > kMaxDemoBytes || plist.size() >= kMaxDemoFrames) {
        if (!g_recordFull)
            engine::Debug::LogWarningf("demo: recording full at {} frames, later frames are not kept",
                                       plist.size());
        g_recordFull = true;
        return;
    }
    RecData r;
    r.Buffer.assign(buffer.begin(), buffer.begin() + n);
    r.Len = n;
    r.time = BaseClient::RealTime();
    r.packetid = n > 1 ? buffer[1] : 0;
    plist.push_back(std::move(r));
    g_recordedBytes += static_cast<size_t>(n) + 4;
}

void DemoRec::StopRecord() {
    if (!record) return;
    // Save tests `active` too, so a recording whose permission was withdrawn while it ran is
    // discarded. The list is emptied whether or not saving worked.
    if (active) Save(DemoName(engine::Time::LocalNow()));
    plist.clear();
    plist.shrink_to_fit();
    g_recordedBytes = 0;
    record = false;
}

fs::path DemoRec::Save(const std::string& name) {
    if (!active || plist.size() < static_cast<size_t>(kMinFrames) || !IsPlainName(name)) return {};
    size_t total = 0;
    // Each record takes its length plus 4 bytes for the time, so 10 frames of 20 bytes need
    // exactly 240.
    for (const auto& r : plist) total += static_cast<size_t>(r.Len) + 4;
    if (total > kMaxDemoBytes) return {};

    std::vector<uint8_t> raw(total);
    {
        CodecStateGuard keep;
        NET::_BEGIN_WRITE(raw, 0);
        for (const auto& r : plist) {
            NET::_WRITE_FLOAT(r.time);
            for (int i = 0; i < r.Len; ++i) NET::_WRITE_BYTE(r.Buffer[static_cast<size_t>(i)]);
        }
        const bool failed = NET::writeerror || NET::_WRITE_LEN() != static_cast<int>(total);
        NET::_BEGIN_WRITE({}, 0);
        if (failed) {
            engine::Debug::LogError("demo: the records did not fit their buffer, nothing saved");
            return {};
        }
    }
    const auto gz = engine::Gzip::Compress(raw);
    if (gz.empty()) {
        engine::Debug::LogError("demo: compression failed, nothing saved");
        return {};
    }

    const fs::path folder = DemoFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Never replace a recording: the first free name of name, name_1, name_2, ...
    fs::path path;
    std::FILE* f = nullptr;
    for (int i = 0; i < 10000 && !f; ++i) {
        path = folder / (name + (i == 0 ? std::string() : fmt::format("_{}", i)) + std::string(kExtension));
        // The x mode makes fopen fail with EEXIST when the file exists, so testing the name and
        // creating it are one step.
        f = std::fopen(path.c_str(), "wbx");
        if (!f && errno != EEXIST) break;
    }
    if (!f) {
        engine::Debug::LogErrorf("demo: cannot create a file for '{}' in {}", name, folder.string());
        return {};
    }
    const uint8_t prefix[kFilePrefix] = {0, 0, 0, 0, 0};
    bool ok = std::fwrite(prefix, 1, sizeof(prefix), f) == sizeof(prefix);
    ok = ok && std::fwrite(gz.data(), 1, gz.size(), f) == gz.size();
    // fclose comes first in the expression so the handle is closed even after a failed write; it
    // also reports errors from flushing buffered data.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        engine::Debug::LogErrorf("demo: writing {} failed", path.string());
        fs::remove(path, ec);
        return {};
    }
    engine::Debug::Logf("demo: saved {} frames to {}", plist.size(), path.filename().string());
    LimitDemoFiles();
    return path;
}

void DemoRec::LimitDemoFiles() {
    if (limitdemo <= 0) return;
    std::vector<std::pair<int64_t, fs::path>> files;
    std::error_code ec;
    for (fs::directory_iterator it(DemoFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (it->path().filename().string().find(".qvdm") == std::string::npos) continue;
        files.emplace_back(CreationTime(it->path()), it->path());
    }
    if (files.size() <= static_cast<size_t>(limitdemo)) return;
    // Pairs compare by time first and by path on a tie, so the oldest come first. With 13 files
    // and a limit of 10 the excess is 3, and indices 0 to 2 are deleted.
    std::sort(files.begin(), files.end());
    const size_t excess = files.size() - static_cast<size_t>(limitdemo);
    for (size_t i = 0; i < excess; ++i) {
        fs::remove(files[i].second, ec);
        if (ec)
            engine::Debug::LogWarningf("demo: cannot delete {}: {}", files[i].second.string(), ec.message());
    }
}

// --- playback

bool DemoRec::Load(const std::string& name) {
    plist.clear();
    if (!IsPlainName(name)) {
        engine::Debug::LogWarningf("demo: '{}' is not a demo name", name);
        return false;
    }
    const fs::path path = DemoFolder() / (name + std::string(kExtension));
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return true;  // no such demo: nothing to play

    std::vector<uint8_t> file;
    {
        std::ifstream in(path, std::ios::binary);
        const auto size = fs::file_size(path, ec);
        if (!in || ec || size > kMaxDemoBytes) return false;
        file.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (static_cast<size_t>(in.gcount()) != file.size()) return false;
    }
    if (file.size() < static_cast<size_t>(kFilePrefix)) return false;
    std::vector<uint8_t> inflated;
    // The output limit matters because a small file can expand enormously; anything but a complete
    // stream rejects the whole demo.
    const auto inflate =
        engine::Gzip::Decompress(std::span(file).subspan(kFilePrefix), kMaxDemoBytes, inflated);
    file.clear();
    if (inflate != engine::Gzip::Result::Complete) return false;

    // Declared after `inflated`, so it is destroyed first and the cursors leave that buffer before
    // it is freed.
    CodecStateGuard keep;
    const int size = static_cast<int>(inflated.size());
    NET::BEGIN_READ(inflated, size, 0);
    // For a record at 0 the time fills bytes 0 to 3 and the frame begins at 4 with its marker, its
    // id at 5 and its length at 6. A length of 20 puts the next record at 24, since the length
    // counts the header.
    while (!NET::READ_ERROR() && NET::READ_POS() < size) {
        const int start = NET::READ_POS();
        const float time = NET::READ_FLOAT();
        const int frame = std::min(start + 4, size);
        NET::READ_POS_SET(frame);
        NET::READ_BYTE();  // the marker
        const int id = NET::READ_BYTE();
        const int length = NET::READ_SHORT();
        // Missing bytes read as zeros; a length below a header's cannot be a frame (it plays as
        // nothing) and is not kept.
        const int next = frame + std::max(length, 0);
        if (length >= kHeaderSize) {
            if (plist.size() >= kMaxDemoFrames) {
                plist.clear();
                return false;
            }
            RecData r;
            // A frame cut off by the end of the stream keeps its full length with zeros behind the
            // data: at offset 100 of 130, a length of 50 copies 30 bytes and leaves 20 zeros.
            r.Buffer.assign(static_cast<size_t>(length), 0);
            const int avail = std::clamp(size - frame, 0, length);
            std::copy_n(inflated.begin() + frame, avail, r.Buffer.begin());
            r.Len = length;
            r.time = time;
            r.packetid = id;
            plist.push_back(std::move(r));
        }
        // Each pass has moved at least the 4 time bytes onward or reached the end, so even zero
        // lengths cannot loop forever.
        if (next >= size) break;
        NET::READ_POS_SET(next);
    }
    return true;
}

void DemoRec::PlayDemo(const std::string& name) {
    // A recording of a connection the server already closed is kept before the list is reused.
    if (record) StopRecord();
    play = false;
    ppos = 0;
    demoname = name;
    if (!Load(name)) {
        engine::Debug::LogErrorf("demo: cannot read '{}'", name);
        return;
    }
    if (plist.empty()) return;
    timeoffset = plist[0].time;
    play = true;
    ppos = 0;
    starttime = BaseClient::RealTime();
}

void DemoRec::UpdateDemo() {
    if (!play) return;
    std::vector<uint8_t> frame;
    while (play && ppos >= 0 && static_cast<size_t>(ppos) < plist.size()) {
        const RecData& r = plist[static_cast<size_t>(ppos)];
        // Both sides count from the first frame: with frames recorded at 50.0 and 50.5, the second
        // is due once more than 0.5 seconds of playback have passed.
        if (!(BaseClient::RealTime() - starttime > r.time - timeoffset)) return;
        // A copy: the handlers may start another demo or a connection, which replaces the list.
        frame.assign(r.Buffer.begin(), r.Buffer.end());
        const int len = r.Len;
        const bool replay = r.packetid != kPrefTextId && r.packetid != kPrefIntId;
        if (replay && Client::cs) Client::cs->UpdateDemo(frame, len);
        ++ppos;
        if (!play) return;  // a handler left the match, which ended playback
        if (AutoStop()) return;
        if (Client::cs && Client::cs->FrameFull()) return;
    }
}

int DemoRec::NextDueId() {
    if (!play || ppos < 0) return -1;
    // UpdateDemo advances `ppos` only after the handler returns, so during dispatch it still names
    // the current frame and the next is one further on.
    const size_t next = static_cast<size_t>(ppos) + 1;
    if (next >= plist.size()) return -1;
    const RecData& r = plist[next];
    if (!(BaseClient::RealTime() - starttime > r.time - timeoffset)) return -1;
    // The same two ids that UpdateDemo withholds must be excluded here, or a handler would be told
    // of a frame that does not come.
    if (r.packetid == kPrefTextId || r.packetid == kPrefIntId || r.Len < 4) return -1;
    return r.packetid;
}

bool DemoRec::AutoStop() {
    if (ppos >= 0 && static_cast<size_t>(ppos) < plist.size()) return false;
    // Playback is switched off before the menu hook, so code run from the hook already sees
    // isDemo() false.
    StopDemo();
    ClientHooks::exitToMenu();
    return true;
}

void DemoRec::StopDemo() {
    if (play) play = false;
}

void DemoRec::ResetStatic() {
    active = record = play = false;
    limitdemo = 10;
    demoname.clear();
    plist.clear();
    ppos = 0;
    timeoffset = 0.0f;
    starttime = 0.0f;
    g_initialized = false;
    g_recordedBytes = 0;
    g_recordFull = false;
}
