// The demo recorder and player: the file layout and the 10-frame threshold, the names and the
// never-replace rule, the file limit by creation time, playback pace and the return to the menu,
// damaged files, which transport ends a recording, and a match round recorded from a scripted game
// server and played back through the match handlers to the same final state.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/Console.h"
#include "core/Hook.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "engine/io/Prefs.h"
#include "engine/net/Gzip.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "hud/HUD.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "match/PLH.h"
#include "net/ClientHooks.h"
#include "tests/net/GameClientTestUtil.h"
#include "world/VoxelRadar.h"

using gctest::Bytes;
using gctest::Frame;
using testsupport::ScriptedTcpPeer;
namespace fs = std::filesystem;

namespace {

struct Record {
    float time;
    Bytes frame;
    bool operator==(const Record&) const = default;
};

Bytes JoinReply(int slot, int mode, std::string_view map) {
    return Frame(0).B(0).B(slot).B(mode).Z(map).b;
}

void PutFloat(Bytes& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The records as the file's stream holds them.
Bytes EncodeRecords(const std::vector<Record>& records) {
    Bytes raw;
    for (const auto& r : records) {
        PutFloat(raw, r.time);
        raw.insert(raw.end(), r.frame.begin(), r.frame.end());
    }
    return raw;
}

Bytes DemoFileBytes(const Bytes& raw) {
    Bytes file{0, 0, 0, 0, 0};
    const auto gz = engine::Gzip::Compress(raw);
    file.insert(file.end(), gz.begin(), gz.end());
    return file;
}

void WriteFile(const fs::path& p, const Bytes& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// An independent reader of a demo file: prefix, then records cut by their frames' length fields.
std::vector<Record> ReadDemoFile(const fs::path& p) {
    const Bytes file = ReadFile(p);
    EXPECT_GE(file.size(), 5u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0, 0, 0, 0, 0}));
    std::optional<Bytes> raw(std::in_place);
    if (engine::Gzip::Decompress(std::span(file).subspan(5), 1 << 24, *raw) != engine::Gzip::Result::Complete)
        raw.reset();
    EXPECT_TRUE(raw);
    std::vector<Record> out;
    size_t pos = 0;
    while (raw && pos + 8 <= raw->size()) {
        Record r;
        std::memcpy(&r.time, raw->data() + pos, 4);
        const size_t len = (*raw)[pos + 6] | (*raw)[pos + 7] << 8;
        r.frame.assign(raw->begin() + static_cast<long>(pos + 4),
                       raw->begin() + static_cast<long>(pos + 4 + len));
        out.push_back(r);
        pos += 4 + len;
    }
    EXPECT_TRUE(raw && pos == raw->size()) << "the stream ends after the last record";
    return out;
}

std::vector<std::string> DemoFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(DemoRec::DemoFolder(), ec))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

engine::DateTime At(int hour, int minute, int second) {
    engine::DateTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 2;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

class DemoRecTest : public gctest::GameClientFixture {
protected:
    void SetUp() override {
        GameClientFixture::SetUp();
        BaseClient::SetRealTimeSource([this] { return now; });
        engine::Time::SetLocalDateOverride(At(13, 5, 9));
    }

    // A recording of `count` frames (ids from firstId up), each received 0.25 s after the one before.
    std::vector<Record> RecordFrames(int count, int firstId = 200) {
        DemoRec::active = true;
        DemoRec::StartRecord();
        std::vector<Record> made;
        for (int i = 0; i < count; ++i) {
            now += 0.25f;
            const Bytes f = Frame(firstId + i).B(i).S(1000 + i).b;
            DemoRec::AddPacket(f, static_cast<int>(f.size()));
            made.push_back({now, f});
        }
        return made;
    }

    // Frames on the real-time clock until playback ends or `frames` frames passed.
    void PlayOut(float dt = 0.05f, int frames = 1000) {
        for (int i = 0; i < frames && DemoRec::isDemo(); ++i) {
            now += dt;
            Step(1, 0.0f);
        }
    }

    float now = 1.0f;
};

TEST_F(DemoRecTest, StartUpAllowsRecordingFromTheStoredSetting) {
    struct Case {
        std::optional<int> stored;
        bool allowed;
        const char* line;
    };
    const Case cases[] = {{std::nullopt, false, "DEMOREC DISABLED"},
                          {0, false, "DEMOREC DISABLED"},
                          {1, true, "DEMOREC ENABLED"},
                          {-2, false, "DEMOREC DISABLED"}};
    for (const auto& c : cases) {
        engine::Prefs::DeleteKey("qv_demorec");
        if (c.stored) engine::Prefs::SetInt("qv_demorec", *c.stored);
        DemoRec::active = !c.allowed;
        Console::ResetStatic();
        DemoRec::Init();
        EXPECT_EQ(DemoRec::active, c.allowed) << c.line;
        ASSERT_FALSE(Console::loglist.empty());
        EXPECT_EQ(Console::loglist.back(), c.line);
    }
}

TEST_F(DemoRecTest, TenFramesMakeAFileOfExactlyThoseFramesAndTimesNineMakeNone) {
    for (int count : {9, 10}) {
        SCOPED_TRACE(count);
        fs::remove_all(DemoRec::DemoFolder());
        const auto made = RecordFrames(count);
        DemoRec::StopRecord();
        EXPECT_FALSE(DemoRec::record);
        EXPECT_TRUE(DemoRec::plist.empty());
        const fs::path file = DemoRec::DemoFolder() / "20260302_010509.qvdm0";
        ASSERT_EQ(fs::exists(file), count >= 10);
        if (count >= 10) {
            EXPECT_EQ(ReadDemoFile(file), made);
            // The player reads back what the recorder wrote, ids included.
            ASSERT_TRUE(DemoRec::Load("20260302_010509"));
            ASSERT_EQ(DemoRec::plist.size(), made.size());
            for (size_t i = 0; i < made.size(); ++i) {
                EXPECT_EQ(DemoRec::plist[i].Buffer, made[i].frame);
                EXPECT_EQ(DemoRec::plist[i].Len, static_cast<int>(made[i].frame.size()));
                EXPECT_EQ(DemoRec::plist[i].time, made[i].time);
                EXPECT_EQ(DemoRec::plist[i].packetid, 200 + static_cast<int>(i));
            }
        }
    }
}

TEST_F(DemoRecTest, NamesUseTheTwelveHourClockAndATakenNameGetsANumber) {
    struct Case {
        engine::DateTime t;
        const char* name;
    };
    const Case cases[] = {
        {At(13, 5, 9), "20260302_010509"},   {At(1, 5, 9), "20260302_010509"},
        {At(0, 30, 0), "20260302_123000"},   {At(12, 0, 1), "20260302_120001"},
        {At(23, 59, 59), "20260302_115959"},
    };
    for (const auto& c : cases) EXPECT_EQ(DemoRec::DemoName(c.t), c.name);

    // 13:05:09 and 01:05:09 name the same file: the second recording is kept beside the first.
    for (int i = 0; i < 3; ++i) {
        engine::Time::SetLocalDateOverride(At(i == 1 ? 1 : 13, 5, 9));
        RecordFrames(10, 10 * i);
        DemoRec::StopRecord();
    }
    EXPECT_EQ(DemoFiles(), (std::vector<std::string>{"20260302_010509.qvdm0", "20260302_010509_1.qvdm0",
                                                     "20260302_010509_2.qvdm0"}));
    const char* names[] = {"20260302_010509", "20260302_010509_1", "20260302_010509_2"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(DemoRec::Load(names[i]));
        ASSERT_FALSE(DemoRec::plist.empty());
        EXPECT_EQ(DemoRec::plist[0].packetid, 10 * i) << names[i];
    }
}

TEST_F(DemoRecTest, TheLimitKeepsTheNewestFilesByCreationTime) {
    const fs::path dir = DemoRec::DemoFolder();
    fs::create_directories(dir);
    // Created d9 first (oldest) down to d0; the modification times say the opposite where the file
    // system keeps creation times, so that only the creation time can pick d9.
    struct statx sx {};
    WriteFile(dir / "probe", {1});
    const bool hasBirth =
        ::statx(AT_FDCWD, (dir / "probe").c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME);
    fs::remove(dir / "probe");
    const auto base = fs::file_time_type::clock::now();
    for (int i = 9; i >= 0; --i) {
        const fs::path p = dir / fmt::format("d{}.qvdm0", i);
        WriteFile(p, {0});
        if (hasBirth) fs::last_write_time(p, base + std::chrono::hours(10 - i));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    WriteFile(dir / "notes.txt", {0});

    RecordFrames(10);
    DemoRec::StopRecord();
    auto files = DemoFiles();
    EXPECT_EQ(std::count(files.begin(), files.end(), "d9.qvdm0"), 0);
    EXPECT_EQ(std::count(files.begin(), files.end(), "d8.qvdm0"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "20260302_010509.qvdm0"), 1);
    EXPECT_EQ(files.size(), 11u) << "ten demos and the file that is no demo";

    DemoRec::LimitDemo(-3);  // negative keeps all, like 0
    EXPECT_EQ(DemoRec::limitdemo, 0);
    for (int i = 0; i < 2; ++i) {
        RecordFrames(10);
        DemoRec::StopRecord();
    }
    EXPECT_EQ(DemoFiles().size(), 13u);
}

TEST_F(DemoRecTest, PlaybackKeepsTheRecordedPaceAndReturnsToTheMenuAtTheEnd) {
    WriteFile(DemoRec::DemoFolder() / "pace.qvdm0", DemoFileBytes(EncodeRecords({
                                                        {100.0f, JoinReply(1, 4, "dust")},
                                                        {100.5f, JoinReply(2, 4, "dust")},
                                                        {100.6f, JoinReply(3, 4, "dust")},
                                                        {100.7f, JoinReply(4, 4, "dust")},
                                                    })));
    now = 10.0f;
    DemoRec::PlayDemo("pace");
    ASSERT_TRUE(DemoRec::isDemo());
    EXPECT_EQ(DemoRec::demoname, "pace");
    EXPECT_EQ(DemoRec::timeoffset, 100.0f);
    struct Moment {
        float at;
        int slot;
        bool playing;
    };
    const Moment steps[] = {
        {10.0f, -1, true},  // not yet due: the first frame needs some real time to pass
        {10.01f, 1, true},
        {10.5f, 1, true},  // 0.5 s is not yet past 0.5 s
        {10.51f, 2, true},
        {11.0f, -1, false},  // two due frames in one program frame, then the end, which leaves the match
    };
    for (const auto& s : steps) {
        now = s.at;
        Step(1, 0.0f);
        EXPECT_EQ(Controll::localid, s.slot) << s.at;
        EXPECT_EQ(DemoRec::isDemo(), s.playing) << s.at;
    }
    EXPECT_TRUE(Logged("game: joined in slot 4"));
    EXPECT_TRUE(GUIMain::show) << "back in the main menu";
    EXPECT_TRUE(Logged("exit to menu"));

    // A demo that does not exist, right after this one, plays nothing of either.
    Controll::localid = -1;
    DemoRec::PlayDemo("missing");
    EXPECT_FALSE(DemoRec::isDemo());
    EXPECT_TRUE(DemoRec::plist.empty());
    PlayOut(0.5f, 4);
    EXPECT_EQ(Controll::localid, -1);
}

TEST_F(DemoRecTest, ServerPreferenceWritesAreNotReplayed) {
    WriteFile(DemoRec::DemoFolder() / "prefs.qvdm0",
              DemoFileBytes(EncodeRecords({{1.0f, JoinReply(5, 1, "dust")},
                                           {1.0f, Frame(201).B(1).b},
                                           {1.1f, Frame(74).Z("qv_demo_t").Z("x").b},
                                           {1.2f, Frame(76).Z("qv_demo_i").L(3).b}})));
    DemoRec::PlayDemo("prefs");
    PlayOut();
    EXPECT_FALSE(DemoRec::isDemo());
    EXPECT_TRUE(Logged("game: joined in slot 5"));
    ASSERT_GE(client->cl->buffer.size(), 2u);
    EXPECT_EQ(client->cl->buffer[1], 201) << "the last frame handed to the client";
    EXPECT_FALSE(engine::Prefs::HasKey("qv_demo_t"));
    EXPECT_FALSE(engine::Prefs::HasKey("qv_demo_i"));
}

TEST_F(DemoRecTest, DamagedOrHostileFilesLoadBoundedOrNotAtAll) {
    const Bytes good = EncodeRecords({{1.0f, Frame(200).B(1).B(2).b}});
    Bytes cut = EncodeRecords({{2.0f, Frame(201).L(0x04030201).L(0x08070605).b}});
    cut.resize(cut.size() - 5);  // the data ends inside the frame
    Bytes huge = good;
    PutFloat(huge, 3.0f);
    huge.insert(huge.end(), {245, 202, 0xff, 0xff, 9});  // claims 65535 bytes, has 5
    Bytes zeroLengths(64, 0);                            // records whose frames claim no length at all
    const Bytes gzipOfNothing = DemoFileBytes({});
    Bytes notGzip{0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Bytes cutGzip = DemoFileBytes(good);
    cutGzip.resize(cutGzip.size() - 3);

    struct Case {
        const char* what;
        std::optional<Bytes> file;  // none: no such file
        bool ok;
        std::vector<int> lens;  // the frames loaded
    };
    const Case cases[] = {
        {"missing", std::nullopt, true, {}},
        {"empty file", Bytes{}, false, {}},
        {"prefix only", Bytes{0, 0, 0, 0, 0}, false, {}},
        {"not gzip", notGzip, false, {}},
        {"gzip cut short", cutGzip, false, {}},
        {"no records", gzipOfNothing, true, {}},
        {"ends inside a frame", DemoFileBytes(cut), true, {12}},
        {"frame longer than the data", DemoFileBytes(huge), true, {6, 65535}},
        {"zero lengths", DemoFileBytes(zeroLengths), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = DemoRec::DemoFolder() / "case.qvdm0";
        fs::remove(p);
        if (c.file) WriteFile(p, *c.file);
        DemoRec::plist.push_back({});  // whatever was loaded before goes
        EXPECT_EQ(DemoRec::Load("case"), c.ok);
        std::vector<int> lens;
        for (const auto& r : DemoRec::plist) {
            lens.push_back(r.Len);
            EXPECT_EQ(r.Buffer.size(), static_cast<size_t>(r.Len));
        }
        EXPECT_EQ(lens, c.lens);
    }
    // The missing bytes of a cut record read as zeros.
    WriteFile(DemoRec::DemoFolder() / "case.qvdm0", DemoFileBytes(cut));
    ASSERT_TRUE(DemoRec::Load("case"));
    EXPECT_EQ(DemoRec::plist[0].Buffer, (Bytes{245, 201, 12, 0, 1, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DemoRec::plist[0].time, 2.0f);

    // Names never leave the demo folder.
    WriteFile(DemoRec::DemoFolder().parent_path() / "outside.qvdm0", DemoFileBytes(good));
    for (const char* name : {"../outside", "", "..", "a/b"}) {
        EXPECT_FALSE(DemoRec::Load(name)) << name;
        EXPECT_TRUE(DemoRec::plist.empty());
    }
    DemoRec::PlayDemo("../outside");
    EXPECT_FALSE(DemoRec::isDemo());
}

TEST_F(DemoRecTest, OnlyTheGameTransportEndsRecordingAndPlayback) {
    RecordFrames(12);
    BaseClient master;  // a master or service connection
    master.drop(true);
    EXPECT_TRUE(DemoRec::record);
    DemoRec::play = true;
    master.drop(true);
    EXPECT_TRUE(DemoRec::play);
    DemoRec::play = false;

    client->cl->drop(true);
    EXPECT_FALSE(DemoRec::record);
    EXPECT_EQ(DemoFiles(), std::vector<std::string>{"20260302_010509.qvdm0"});
}

TEST_F(DemoRecTest, PlayingAfterTheServerClosedKeepsThatRecordingAndRecordsNoReplay) {
    // The server closed the connection: the transport is inactive but nothing dropped it yet.
    RecordFrames(9);
    const Bytes join = JoinReply(1, 0, "dust");
    DemoRec::AddPacket(join, static_cast<int>(join.size()));
    ASSERT_EQ(DemoRec::plist.size(), 10u);

    DemoRec::PlayDemo("20260302_010509");  // the recording is saved first, then played
    ASSERT_TRUE(DemoRec::isDemo());
    EXPECT_FALSE(DemoRec::record);
    EXPECT_EQ(DemoRec::plist.size(), 10u);
    PlayOut();
    EXPECT_FALSE(DemoRec::isDemo());
    EXPECT_EQ(DemoRec::plist.size(), 10u) << "replayed frames are not recorded";
    EXPECT_TRUE(Logged("game: joined in slot 1"));
}

TEST_F(DemoRecTest, AConnectAfterTheServerClosedKeepsTheRunningRecording) {
    // Joined, the close itself ends and saves the recording; before the join answer only the next
    // connect can, and it must not start over on top of it.
    for (bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "join not answered");
        fs::remove_all(DemoRec::DemoFolder());
        DemoRec::active = true;
        GUIMain::clientauth = 0;
        ScriptedTcpPeer first, second;
        ConnectTo(first);
        ASSERT_TRUE(DemoRec::record);
        std::vector<Bytes> sent;
        if (joined) sent.push_back(JoinReply(0, 2, "dust"));
        for (int i = 0; i < 12; ++i) sent.push_back(Frame(200 + i).B(i).S(7 * i).b);
        for (const Bytes& f : sent) ASSERT_TRUE(first.Send(f));
        ASSERT_TRUE(StepUntil([&] { return DemoRec::plist.size() >= sent.size(); }));
        first.EndStream();
        ASSERT_TRUE(StepUntil([this] { return !client->isConnected(); }));
        Step(1, 0.0f);
        ConnectTo(second);

        const auto files = DemoFiles();
        ASSERT_EQ(files.size(), 1u);
        std::vector<Bytes> saved;
        for (const Record& r : ReadDemoFile(DemoRec::DemoFolder() / files[0])) saved.push_back(r.frame);
        EXPECT_EQ(saved, sent);
        client->DisconnectNoEvent();
    }
}

// --- a round from a scripted game server, live and replayed

// What the round leaves behind, one line per receiver, so that a difference reads as the field.
std::vector<std::string> RoundSnapshot(const std::vector<testsupport::LogLine>& log) {
    std::vector<std::string> s;
    s.push_back(fmt::format("join: slot {} mode {} auth {} map '{}'", Controll::localid, Controll::gamemode,
                            GUIMain::clientauth, Map::mapname));
    s.push_back(fmt::format("menu {} ingame {} connecting {} retries {} log '{}'", GUIMain::show,
                            GUIMain::showingame, GUIPlay::inConnect, GUIPlay::iSelectModeCount,
                            GUIPlay::sLog));
    for (int id = 0; id < static_cast<int>(PLH::player.size()); ++id) {
        const GameClass::PlayerData* p = PLH::Get(id);
        if (!p) continue;
        std::string weapons;
        for (const auto& w : p->wpn) weapons += w ? fmt::format(" {}/{}", w->itemid, w->skinid) : " -";
        s.push_back(fmt::format(
            "player {}: '{}' team {} skin {} gid {} prime {} local {} health {} armour {} at ({} {} {}) "
            "from ({} {} {}) rot ({} {}) move ({} {}) stats {}/{}/{}/{} weapons{} held {} shot {} hit {}",
            id, p->playername, p->team, p->skin, p->gid, p->prime, p->localplayer, p->health, p->armor,
            p->Pos.x, p->Pos.y, p->Pos.z, p->prevPos.x, p->prevPos.y, p->prevPos.z, p->Rot[0], p->Rot[1],
            p->move[0], p->move[1], p->frags, p->assists, p->deaths, p->money, weapons,
            p->currwpn ? p->currwpn->itemid : -1, p->po ? p->po->tShootValue : -1.0f,
            p->po && p->po->blayerdamage));
    }
    std::string inventory;
    for (size_t i = 0; i < HUDInv::wpn.size(); ++i)
        inventory += fmt::format(" {}:{}/{}x{}", i,
                                 HUDInv::wpn[i] && HUDInv::wpn[i]->info ? HUDInv::wpn[i]->info->id : -1,
                                 HUDInv::wpn[i] ? HUDInv::wpn[i]->uid : 0, Shooter::weapon[i] ? 1 : 0);
    s.push_back("inventory" + inventory);
    std::string feed;
    for (const auto& r : testsupport::FeedRows()) feed += " " + r;
    s.push_back(fmt::format("kill feed{}", feed));
    s.push_back(fmt::format("centre message '{}'", testsupport::CentreMessage()));
    s.push_back(fmt::format("scores hud {} board {}", testsupport::HudScores(), testsupport::BoardScores()));
    s.push_back(fmt::format("money {} label '{}' changes {}", Controll::Money, testsupport::HudMoneyText(),
                            HUD::cs ? HUD::cs->money.size() : 0));
    s.push_back(fmt::format("round end {} team {} reason {}", Controll::roundinfo.show,
                            Controll::roundinfo.team, Controll::roundinfo.reason));
    s.push_back(fmt::format("game end {} won by {} team screen {} board {}", GameEnd::started, Game::winteam,
                            GUITeam::show, HUDScore::show));
    for (const auto& l : log)
        if (l.message.rfind("notification", 0) == 0) s.push_back(l.message);
    return s;
}

class RecordedRound : public DemoRecTest {
protected:
    void SetUp() override {
        DemoRecTest::SetUp();
        engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_vorndust"});
    }
    // A fresh client state, as after a start-up: the catalogue is loaded, no match has run.
    void Fresh() {
        gctest::ResetClientState();
        gctest::ResetMatchState();
        // The HUD's first frame (which hides its canvases) is long past when a client plays a
        // recording, and the match left the HUD canvas shown.
        Step(1, 0.0f);
        if (Main::goCanvas) Main::goCanvas->SetActive(true);
        gctest::AddRoundItems();
        log.clear();
    }
};

TEST_F(RecordedRound, ReplaysTheRoundToTheFinalStateOfTheLiveRun) {
    std::vector<Bytes> round;
    for (const auto& f : gctest::ShortRound()) round.push_back(f.b);
    auto with = [&](std::initializer_list<Bytes> tail) {
        std::vector<Bytes> v = round;
        v.insert(v.end(), tail);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<Bytes> script;
        bool leaveAfter;  // the end-of-match sequence leaves for the menu after the last frame
    };
    const Case cases[] = {
        {"the server writes preferences and drops with a message after the game end",
         with({Frame(74).Z("qv_round_t").Z("x").b, Frame(76).Z("qv_round_i").L(1).b, Frame(101).B(0).F(0).b,
               Frame(56).Z("round over").b}),
         false},
        {"the end-of-match sequence leaves after the game end", round, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(DemoRec::DemoFolder());
        Fresh();

        // Live: every frame from the server, a quarter second apart.
        DemoRec::active = true;
        std::vector<int> answers;
        {
            ScriptedTcpPeer peer;
            ConnectTo(peer);
            ASSERT_EQ(ReceiveIds(peer), std::vector<int>{0});
            Step(1, 0.0f);  // the keep-alive timer starts before the join is accepted
            for (size_t i = 0; i < c.script.size(); ++i) {
                ASSERT_TRUE(peer.Send(c.script[i]));
                ASSERT_TRUE(StepUntil([&] { return !DemoRec::record || DemoRec::plist.size() > i; }));
                now += 0.25f;
            }
            answers = ReceiveIds(peer);
            std::erase(answers, 101);  // the transport's pings: its clock is the test's
            if (c.leaveAfter) GUIMain::ExitToMenu();
            ASSERT_FALSE(DemoRec::record);
        }
        EXPECT_EQ(answers, std::vector<int>{6}) << "only the local spawn is answered";
        const auto live = RoundSnapshot(log);
        EXPECT_EQ(GameEnd::started, 1);
        EXPECT_TRUE(GUIMain::show) << "back in the menu";
        EXPECT_EQ(engine::Prefs::GetString("qv_round_t"), c.leaveAfter ? "" : "x");
        const auto files = DemoFiles();
        ASSERT_EQ(files.size(), 1u);

        // Replayed: from a fresh state, through the same handlers.
        Fresh();
        engine::Prefs::DeleteKey("qv_round_t");
        engine::Prefs::DeleteKey("qv_round_i");
        ASSERT_NE(RoundSnapshot(log), live) << "the replay starts from nothing of the live run";
        DemoRec::PlayDemo(fs::path(files[0]).stem());
        ASSERT_TRUE(DemoRec::isDemo());
        PlayOut();
        EXPECT_FALSE(DemoRec::isDemo());
        auto expected = live;
        // The local player's kill message is not shown while a recording plays.
        std::replace(expected.begin(), expected.end(), std::string("centre message 'GAME_KILL Foe'"),
                     std::string("centre message ''"));
        EXPECT_EQ(RoundSnapshot(log), expected);
        EXPECT_FALSE(engine::Prefs::HasKey("qv_round_t"));
        EXPECT_FALSE(engine::Prefs::HasKey("qv_round_i"));
        EXPECT_FALSE(client->isConnected());
        EXPECT_TRUE(DemoFiles() == files) << "a replay records nothing";
    }
}

TEST_F(RecordedRound, ARecordedRefusalNeitherLeavesNorJoinsAnotherServer) {
    ScriptedTcpPeer other;  // a server of the selected mode with room
    GUIPlay::srvlist.emplace_back("127.0.0.1", other.Port(), 0, 0, 0, 16);
    WriteFile(
        DemoRec::DemoFolder() / "full.qvdm0",
        DemoFileBytes(EncodeRecords(
            {{1.0f, JoinReply(1, 0, "vorndust")}, {1.1f, Frame(16).B(0).b}, {1.2f, Frame(12).B(2).B(3).b}})));
    DemoRec::PlayDemo("full");
    PlayOut();
    EXPECT_FALSE(other.Accept(200)) << "no connection from a replay";
    EXPECT_FALSE(client->isConnected());
    EXPECT_EQ(GUIPlay::iSelectModeCount, 0);
    EXPECT_EQ(GUIPlay::sLog, "");
    EXPECT_EQ(testsupport::HudScores().substr(0, 2), "2:") << "the demo plays on to its end";
    EXPECT_TRUE(GUIMain::show);
}

// Resident memory of the process in bytes.
size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(DemoRecTest, ABurstOfClosingMessagesInOneStepDrawsTheRadarOnce) {
    // 61 bytes: a world of 200 x 1 x 200 units, then 300 closing messages at the same time.
    const fs::path file =
        fs::path(CLIENT_RESOURCES_DIR) / ".." / "tests" / "net" / "data" / "radar_burst.qvdm0";
    ASSERT_EQ(fs::file_size(file), 61u);
    fs::create_directories(DemoRec::DemoFolder());
    fs::copy_file(file, DemoRec::DemoFolder() / "radar_burst.qvdm0");
    int streams = 0;
    const Hook<void()> inner = ClientHooks::mapStreamed;
    ClientHooks::mapStreamed.Set([&] {
        ++streams;
        inner();
    });
    const size_t before = ResidentBytes();
    DemoRec::PlayDemo("radar_burst");
    ASSERT_EQ(DemoRec::plist.size(), 301u);
    now += 1.0f;
    Step(1, 0.0f);  // every frame is due at once
    const size_t after = ResidentBytes();
    ClientHooks::mapStreamed = inner;
    EXPECT_FALSE(DemoRec::isDemo()) << "played to its end";
    EXPECT_EQ(streams, 1);
    ASSERT_TRUE(VoxelRadar::tRadar);
    EXPECT_EQ(VoxelRadar::tRadar->width(), 3200);
    // One picture of 3200 x 3200 is 41 MB; each closing message drawn anew would keep its own. The
    // sanitizer holds freed memory back for a while, so there the count says nothing.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(after, before + 2 * size_t{3200} * 3200 * 4);
#else
    (void)after;
    (void)before;
#endif
}

}  // namespace
