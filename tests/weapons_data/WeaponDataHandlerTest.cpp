// The weapon data handler: records collected from the texts and their binary cache (round trip,
// empty, damaged, names twice), the id look-up, texts loaded twice, the fire and animation sound
// routines against targets that go away, and the random presets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/PlayerWeaponObject.h"
#include "core/WeaponObject.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/BinaryReaderWriterExtensions.h"
#include "weapons_data/WeaponDataHandler.h"
#include "weapons_data/WeaponPresetGen.h"

namespace fs = std::filesystem;
using GameClass::WeaponObject;
using Handler = WeaponDataHandler;

namespace {

// Runs against a temporary resource root with two catalogue items, AK as id 1 and NOVA as id 43.
// NOVA has neither a placement text nor a progress text, so the tests also see what a weapon with
// missing files gets.
class WeaponDataHandlerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_oldRoot = Resources::Root();
        Resources::SetRoot(m_res.path());
        Put("Res/wdata/c_AK.txt", "firerate 0.1\ndamage 36\nmagazine 30\nmuzzleuse2 1\nmagazineuse31 1\n");
        Put("Res/wdata/p_AK.txt", "camera_pos 1 2 3\nweapon_scl 0.5 0.5 0.5\n");
        Put("Res/pdata/progress_AK.txt", "content 0 0 1 0 0 0 0\ncontent 1 0 2 0 0 0 0\n");
        Put("Res/wdata/c_NOVA.txt", "firerate 0.9\ndamage 20\nscopezoffset4 0.25\n");
        // Carriage return and line feed both end a line, so this text is kept as three lines with
        // an empty one in the middle.
        Put("Res/adata/f/f_AK_wield.txt", "line one\r\nline two");
        Items::iteminfo[1] = std::make_shared<GameClass::WeaponInfo>(1, 0, "AK");
        Items::iteminfo[43] = std::make_shared<GameClass::WeaponInfo>(43, 0, "NOVA");
        handler = GameObject::Create("core")->AddComponent<Handler>();
        handler->Init();
    }
    void TearDown() override {
        Items::iteminfo.fill(nullptr);
        // Tests swap this static loader for one that points into a local ScriptedClips, so it must
        // not stay in place after them. The cache switch and the resource root are shared as well
        // and are put back too.
        Handler::LoadClipAsync = m_oldLoader;
        Main::UseWDataCacheLoad = true;
        Resources::SetRoot(m_oldRoot);
        EngineFixture::TearDown();
    }
    // Replaces a file already there. The temporary stream closes at the end of the statement, so
    // the text is on disk before the handler reads it.
    void Put(const std::string& rel, const std::string& text) {
        fs::create_directories((m_res.path() / rel).parent_path());
        std::ofstream(m_res.path() / rel, std::ios::binary) << text;
    }
    void PutCache(const std::vector<uint8_t>& bytes) {
        Put("itemscache/wdatacache.txt", std::string(bytes.begin(), bytes.end()));
    }
    // The cache of the two test items' records, collected from the texts.
    std::vector<uint8_t> CollectedCache() {
        // No cache file may exist yet, or the load would take the records from it instead of the
        // texts. The switch is set again afterwards so the caller starts with the cache on,
        // whatever the load did to it.
        Main::UseWDataCacheLoad = true;
        Handler::LoadAllWeaponsData();
        auto bytes = handler->WriteMainDataCache();
        Main::UseWDataCacheLoad = true;
        return bytes;
    }

    testsupport::TempDir m_res;
    fs::path m_oldRoot;
    Handler::ClipLoader m_oldLoader = Handler::LoadClipAsync;
    Handler* handler = nullptr;
};

TEST_F(WeaponDataHandlerTest, CacheRoundTripEqualsTheCollectedRecords) {
    Handler::LoadAllWeaponsData();  // no cache yet: collected from the texts
    // The items come in id order, placement before parameters. p_NOVA gets a record although it
    // has no file.
    ASSERT_EQ(handler->m_MainDataOrder, (std::vector<std::string>{"p_AK", "c_AK", "p_NOVA", "c_NOVA"}));
    EXPECT_TRUE(handler->m_MainDataById.empty()) << "only records from the cache are found by id";
    auto ak = std::static_pointer_cast<Handler::WDataIOPrefix2>(Handler::GetMainData("c_AK"));
    EXPECT_EQ(ak->damage, 36);
    EXPECT_EQ(ak->maxLevel, 2);
    EXPECT_EQ(std::static_pointer_cast<Handler::WDataIOPrefix2>(Handler::GetMainData("c_NOVA"))->maxLevel, 0);
    ASSERT_TRUE(Handler::GetDataLines("f_AK_wield"));
    EXPECT_EQ(Handler::GetDataLines("f_AK_wield")->Data,
              (std::vector<std::string>{"line one", "", "line two"}));

    const auto bytes = handler->WriteMainDataCache();
    PutCache(bytes);
    auto* other = GameObject::Create("core2")->AddComponent<Handler>();
    ASSERT_TRUE(other->LoadMainDataCache());
    EXPECT_EQ(other->m_MainDataOrder, handler->m_MainDataOrder);
    EXPECT_EQ(other->WriteMainDataCache(), bytes);

    // Every field the texts set reaches a weapon object the same way from either store.
    other->Init();
    // Init above has made the second handler the one behind the static calls, so ApplyMainData and
    // GetMainData now use the records read from the cache.
    WeaponObject fromCache, fromText;
    Handler::ApplyMainData(fromCache, "c_AK");
    Handler::ApplyMainData(fromCache, "p_AK");
    GUIDevWeapon::LoadWeaponData(fromText, "c", "AK", true);
    GUIDevWeapon::LoadWeaponData(fromText, "p", "AK", true);
    EXPECT_EQ(GUIDevWeapon::ParameterText(fromCache), GUIDevWeapon::ParameterText(fromText));
    EXPECT_EQ(fromCache.camera_pos, Vector3(1, 2, 3));
    EXPECT_EQ(fromCache.weapon_scl, Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(fromCache.lhand_rot, fromText.lhand_rot);
    EXPECT_EQ(fromCache.maxLevel, 2);

    // Parameter records are found by the catalogue id of their code name; placements never are.
    ASSERT_TRUE(Handler::GetMainData(1));
    EXPECT_EQ(Handler::GetMainData(1)->damage, 36);
    EXPECT_EQ(Handler::GetMainData(43)->damage, 20);
    EXPECT_FALSE(Handler::GetMainData(2));
    EXPECT_EQ(other->m_MainDataById.size(), 2u);
}

TEST_F(WeaponDataHandlerTest, EmptyCacheLoadsNothingAndObjectsKeepTheirDefaults) {
    // Four zero bytes are a record count of 0, which is a valid cache. The load therefore does not
    // fall back to the texts, though they exist, and the weapon object keeps its defaults, such as
    // a bulletweight of 500.
    PutCache({0, 0, 0, 0});
    Handler::LoadAllWeaponsData();
    EXPECT_TRUE(handler->m_MainData.empty());
    WeaponObject w;
    GUIDevWeapon::LoadWeaponData(w, "c", "AK", false);
    EXPECT_EQ(w.damage, 0);
    EXPECT_FLOAT_EQ(w.bulletweight, 500);
}

TEST_F(WeaponDataHandlerTest, WithTheCacheSwitchedOffTheReaderParsesTheKeptLines) {
    PutCache(CollectedCache());
    Main::UseWDataCacheLoad = false;
    Handler::LoadAllWeaponsData();
    // CollectedCache left four records in this handler; a load with the switch off drops them and
    // keeps the raw lines.
    EXPECT_TRUE(handler->m_MainData.empty());
    ASSERT_TRUE(Handler::GetDataLines("c_AK"));
    WeaponObject w;
    GUIDevWeapon::LoadWeaponData(w, "c", "AK", false);
    EXPECT_EQ(w.damage, 36);
    EXPECT_EQ(w.maxLevel, 0) << "only a record carries the level count";
}

TEST_F(WeaponDataHandlerTest, DamagedCacheIsDroppedWholeAndTheTextsAreRead) {
    const auto good = CollectedCache();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto patched = [&](size_t at, std::vector<uint8_t> v) {
        auto b = good;
        std::copy(v.begin(), v.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    // Integers are stored with the low byte first: these four bytes read as -1, and the four of
    // the next case as 65536 records.
    cases.push_back({"negative record count", patched(0, {0xff, 0xff, 0xff, 0xff})});
    cases.push_back({"record count past the end", patched(0, {0x00, 0x00, 0x01, 0x00})});
    // Offset 4 is the length of the first name, right after the record count; the three bytes also
    // run over the name's first two letters.
    cases.push_back({"name longer than the bytes", patched(4, {0xff, 0xff, 0x03})});
    // The second record is the first parameter record ("c_AK"); its first array count follows
    // its name, kind and 26 scalar fields.
    const size_t second = 4 + 1 + 4 + 4 + 144;
    // The first record ends at 4 + 1 + 4 + 4 + 144 = 157. Adding the second name with its length
    // byte (5), the kind (4) and 26 scalars of 4 bytes (104) gives offset 270.
    const size_t firstArray = second + 1 + 4 + 4 + 26 * 4;
    cases.push_back({"negative array count", patched(firstArray, {0xff, 0xff, 0xff, 0xff})});
    cases.push_back({"array count past the end", patched(firstArray, {0x00, 0x00, 0x00, 0x10})});
    // Cuts at 1 and 3 end inside the record count, 8 inside the first name, 177 among the scalars
    // of the second record, and the last one a single byte before the end.
    for (size_t cut : {size_t{1}, size_t{3}, size_t{8}, second + 20, good.size() - 1})
        cases.push_back(
            {"short read", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut))});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* fresh = GameObject::Create("probe")->AddComponent<Handler>();
        log.clear();
        EXPECT_FALSE(fresh->ReadMainDataCache(c.bytes));
        // The damage in the second record comes after a complete first one, which must not stay
        // behind either.
        EXPECT_TRUE(fresh->m_MainData.empty());
        EXPECT_TRUE(fresh->m_MainDataById.empty());
        EXPECT_TRUE(Logged("weapon data cache is damaged"));
    }

    PutCache(cases.front().bytes);
    Handler::LoadAllWeaponsData();
    EXPECT_EQ(handler->m_MainData.size(), 4u) << "collected from the texts instead";
    EXPECT_TRUE(handler->m_MainDataById.empty());
}

TEST_F(WeaponDataHandlerTest, NameTwiceInTheCacheKeepsTheFirstRecord) {
    BinaryWriter w;
    // The stream is put together by hand: the handler writes a cache of one record twice, and each
    // is appended without its own 4-byte count behind this common count of 2.
    w.Write(int32_t{2});
    for (float rate : {0.25f, 0.75f}) {
        auto rec = std::make_shared<Handler::WDataIOPrefix2>();
        rec->firerate = rate;
        handler->m_MainData.clear();
        handler->m_MainDataOrder.clear();
        handler->m_MainData["c_AK"] = rec;
        handler->m_MainDataOrder = {"c_AK"};
        auto one = handler->WriteMainDataCache();
        w.bytes.insert(w.bytes.end(), one.begin() + 4, one.end());
    }
    // A record of another kind is skipped without a body.
    w.Write(std::string("x"));
    w.Write(int32_t{7});
    // Raises the low byte of the count from 2 to 3 to take in the record just added.
    w.bytes[0] = 3;
    log.clear();
    // The handler still holds the 0.75 record of the last pass when it reads; the look-up must
    // answer 0.25, the first in the bytes.
    ASSERT_TRUE(handler->ReadMainDataCache(w.bytes));
    EXPECT_EQ(handler->m_MainData.size(), 1u);
    EXPECT_FLOAT_EQ(Handler::GetMainData(1)->firerate, 0.25f);
    EXPECT_TRUE(Logged("Weapon data for 'c_AK' alrady loaded!"));
}

TEST_F(WeaponDataHandlerTest, TextLoadedTwiceIsRefusedAndKeepsTheFirstLines) {
    handler->LoadData("Res/wdata/", "c_AK");
    Put("Res/wdata/c_AK.txt", "damage 1\n");
    handler->LoadData("Res/wdata/", "c_AK");
    EXPECT_TRUE(Logged("Weapon data for 'c_AK' alrady loaded!"));
    EXPECT_EQ(Handler::GetDataLines("c_AK")->Data.front(), "firerate 0.1");
    handler->LoadData("Res/wdata/", "c_NONE");
    EXPECT_FALSE(Handler::GetDataLines("c_NONE"));
}

TEST_F(WeaponDataHandlerTest, LookupsAnswerNoneWithoutTheHandler) {
    PutCache(CollectedCache());
    Handler::LoadAllWeaponsData();
    ASSERT_TRUE(Handler::GetMainData(1));
    Object::DestroyImmediate(handler);
    EXPECT_FALSE(Handler::GetMainData(1));
    EXPECT_FALSE(Handler::GetMainData("c_AK"));
    EXPECT_FALSE(Handler::GetDataLines("f_AK_wield"));
    WeaponObject w;
    Handler::ApplyMainData(w, "c_AK");
    EXPECT_EQ(w.damage, 0);
    Handler::LoadAllWeaponsData();  // nothing to fill
}

// Clip requests that stay pending until the test answers them.
struct ScriptedClips {
    std::vector<std::string> paths;
    std::vector<std::shared_ptr<Handler::ClipRequest>> requests;
    int token = 0;
    // The clip shares ownership of the int, so its address stays taken while a copy lives, and
    // clips held at the same time compare unequal.
    std::shared_ptr<engine::AudioClip> Clip() {
        // Only compared, never used: an alias of a live object stands in for a loaded clip.
        auto owner = std::make_shared<int>(++token);
        return std::shared_ptr<engine::AudioClip>(owner, reinterpret_cast<engine::AudioClip*>(owner.get()));
    }
    // k counts the requests in the order they were made, over the whole life of this object. The
    // waiting routine picks the answer up during a later Step.
    void Answer(size_t k, std::shared_ptr<engine::AudioClip> clip) {
        requests[k]->asset = std::move(clip);
        requests[k]->isDone = true;
    }
    // The loader holds a plain pointer to this object, which must be alive whenever a clip is
    // requested. The request is shared, so the test can answer it after the routine has received
    // it.
    Handler::ClipLoader Loader() {
        return [this](const std::string& path) {
            paths.push_back(path);
            requests.push_back(std::make_shared<Handler::ClipRequest>());
            return requests.back();
        };
    }
};

TEST_F(WeaponDataHandlerTest, FireSoundsReachTheirTargetInOrder) {
    ScriptedClips clips;
    Handler::LoadClipAsync = clips.Loader();
    auto w = std::make_shared<WeaponObject>();
    handler->LoadFireSoundAsync(w, "sounds/s_AK", "sounds/s_AK_s");
    Step(3);
    ASSERT_EQ(clips.paths, std::vector<std::string>{"sounds/s_AK"}) << "the second waits for the first";
    const auto fire = clips.Clip(), fireS = clips.Clip();
    clips.Answer(0, fire);
    Step(2);
    EXPECT_EQ(w->sFire, fire);
    ASSERT_EQ(clips.paths.size(), 2u);
    EXPECT_EQ(clips.paths[1], "sounds/s_AK_s");
    clips.Answer(1, fireS);
    Step(2);
    EXPECT_EQ(w->sFireS, fireS);

    // A third-person weapon, whose second clip is missing.
    auto pw = std::make_shared<GameClass::PlayerWeaponObject>(0, 1, nullptr);
    handler->LoadFireSoundAsync(pw, "a", "b");
    clips.Answer(2, fire);
    Step(2);
    clips.Answer(3, nullptr);
    Step(2);
    EXPECT_EQ(pw->sFire, fire);
    EXPECT_FALSE(pw->sFireS);
}

TEST_F(WeaponDataHandlerTest, TargetGoneBeforeItsClipGetsNothingAndNoSecondRequest) {
    ScriptedClips clips;
    Handler::LoadClipAsync = clips.Loader();
    auto w = std::make_shared<WeaponObject>();
    std::weak_ptr<WeaponObject> watch = w;
    handler->LoadFireSoundAsync(w, "sounds/s_AK", "sounds/s_AK_s");
    w.reset();
    ASSERT_TRUE(watch.expired()) << "the routine must not keep its target alive";
    // The first request is made inside the call itself, so it can be answered before a Step. The
    // five steps then leave room for a second request that must not come.
    clips.Answer(0, clips.Clip());
    Step(5);
    EXPECT_EQ(clips.paths.size(), 1u);

    // Gone between the two clips: the first stays stored, the second is dropped.
    auto w2 = std::make_shared<WeaponObject>();
    // This second reference keeps the weapon alive through the first clip. Dropping it afterwards
    // ends the target while the second request is pending.
    auto keep = w2;
    handler->LoadFireSoundAsync(w2, "x", "y");
    w2.reset();
    clips.Answer(1, clips.Clip());
    Step(2);
    EXPECT_TRUE(keep->sFire);
    std::weak_ptr<WeaponObject> watch2 = keep;
    keep.reset();
    clips.Answer(2, clips.Clip());
    Step(2);
    EXPECT_TRUE(watch2.expired());

    // An animation sound whose key is gone.
    auto key = std::make_shared<GameClass::AnimSound>();
    auto live = std::make_shared<GameClass::AnimSound>();
    // The same path asked for twice makes two requests, 3 and 4, so the two keys are answered
    // separately.
    handler->LoadAnimSoundAsync(key, "sounds/reload");
    handler->LoadAnimSoundAsync(live, "sounds/reload");
    key.reset();
    const auto clip = clips.Clip();
    clips.Answer(3, clip);
    clips.Answer(4, clip);
    Step(2);
    EXPECT_EQ(live->s, clip);
}

TEST_F(WeaponDataHandlerTest, Presets) {
    for (int id : {1, 2, 3, 4, 5, 8, 10, 14, 15, 31, 32, 33, 34, 51, 64, 65, 66, 68, 69, 70, 71})
        Items::iteminfo[static_cast<size_t>(id)] = std::make_shared<GameClass::WeaponInfo>(id, 0, "W");
    std::set<int> hasteSecondary, normalMelee;
    int count71 = 0;
    for (int k = 0; k < 400; ++k) {
        const auto h = WeaponPresetGen::Generate(true);
        ASSERT_TRUE(h.it[1] && h.it[4]);
        hasteSecondary.insert(h.it[1]->id);
        EXPECT_EQ(h.it[4]->id, 70);
        const auto n = WeaponPresetGen::Generate(false);
        ASSERT_TRUE(n.it[2]);
        normalMelee.insert(n.it[2]->id);
        count71 += n.it[2]->id == 71;
        EXPECT_EQ(n.it[4]->id, 70);
    }
    EXPECT_EQ(hasteSecondary, (std::set<int>{2, 15}));
    EXPECT_EQ(normalMelee, (std::set<int>{14, 31, 71}));
    // Four chances in six give about 267 of 400 draws, well above 200. 14 and 31 share the other
    // two chances, so missing one of them in 400 draws is practically impossible.
    EXPECT_GT(count71, 200) << "71 stands four times in six";
    // Slots run from 0 to 4, so 5 and -1 lie just outside on either side.
    EXPECT_FALSE(WeaponPresetGen::GetRandomItem(5, false));
    EXPECT_FALSE(WeaponPresetGen::GetRandomItem(-1, true));
    // An id the catalogue lacks gives none (the normal primary list names ids not loaded here).
    bool sawNone = false;
    for (int k = 0; k < 100 && !sawNone; ++k) sawNone = !WeaponPresetGen::GetRandomItem(0, false);
    EXPECT_TRUE(sawNone);
}

}  // namespace
