// Reading the weapon parameter and placement texts: first line of a key wins, exact token counts,
// case-sensitive keys, the permissive number form, array index limits, the two file kinds kept
// apart, line ends, the source picked by the start-up switches, and the writer's text read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/GUIDevWeapon.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/WeaponObject.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/WeaponDataHandler.h"

namespace fs = std::filesystem;
using GameClass::WeaponObject;

namespace {

// Points the resource root at a temporary directory, so the loader finds just the texts a test has
// put under Res/wdata there. Tests either go through Read, which writes and loads in one step, or
// call Put and pick the source themselves.
class GUIDevWeaponDataTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The root is shared by the whole process, so it is kept here before SetRoot replaces it
        // and put back in TearDown; otherwise later tests would look for resources in this test's
        // directory.
        m_oldRoot = Resources::Root();
        fs::create_directories(m_res.path() / "Res" / "wdata");
        Resources::SetRoot(m_res.path());
    }
    void TearDown() override {
        Resources::SetRoot(m_oldRoot);
        EngineFixture::TearDown();
    }
    void Put(const std::string& name, const std::string& text) {
        // Binary mode keeps CR and LF exactly as the test wrote them, which the line-end case
        // depends on. The stream is a temporary, so the file is closed and complete before the
        // loader opens it.
        std::ofstream(m_res.path() / "Res" / "wdata" / (name + ".txt"), std::ios::binary) << text;
    }
    // The prefix names the file and also decides which keys count: "c" for parameters, "p" for
    // placement. The last argument forces the resource, so the result does not depend on the
    // start-up switches in Main.
    WeaponObject Read(const std::string& prefix, const std::string& text) {
        Put(prefix + "_TEST", text);
        WeaponObject w;
        GUIDevWeapon::LoadWeaponData(w, prefix, "TEST", true);
        return w;
    }

    testsupport::TempDir m_res;
    fs::path m_oldRoot;
};

TEST_F(GUIDevWeaponDataTest, ParameterLines) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const WeaponObject&)> check;
    };
    // Holds the default values that ignored lines must leave in place, so the cases need not
    // repeat those numbers. The lambdas capture it by reference, so it has to outlive the table.
    const WeaponObject fresh;
    const Case cases[] = {
        {"a repeated key keeps its first line", "firerate 0.2\nfirerate 0.5\n",
         [](const WeaponObject& w) { EXPECT_FLOAT_EQ(w.firerate, 0.2f); }},
        {"two spaces add a token", "firerate  0.2\n",
         [&](const WeaponObject& w) { EXPECT_EQ(w.firerate, fresh.firerate); }},
        {"a trailing space adds a token", "firerate 0.2 \n",
         [&](const WeaponObject& w) { EXPECT_EQ(w.firerate, fresh.firerate); }},
        {"keys are case-sensitive", "FIRERATE 0.2\nFireRate 0.3\n",
         [&](const WeaponObject& w) { EXPECT_EQ(w.firerate, fresh.firerate); }},
        {"a comma is a thousands separator", "damage 1,000\nspread 1,5\n",
         [](const WeaponObject& w) {
             // Commas are dropped before the number is read: "1,000" becomes 1000, and "1,5"
             // becomes 15, not 1.5.
             EXPECT_EQ(w.damage, 1000);
             EXPECT_FLOAT_EQ(w.spread, 15.0f);
         }},
        {"no number reads 0 and still takes the key", "damage abc\ndamage 40\nbulletweight x\n",
         [](const WeaponObject& w) {
             // The unreadable first line stores 0 and uses up the key, so the valid "damage 40"
             // after it comes too late.
             EXPECT_EQ(w.damage, 0);
             EXPECT_EQ(w.bulletweight, 0.0f);
         }},
        {"integers take a decimal point, exponents and a sign",
         "magazine 30.0\nmobility 1e2\ndamage -5\nbulletspeed  \n"
         "recoilvertical 2.5e-1\ncaliber 1.5\n",
         [](const WeaponObject& w) {
             // Integer fields accept a text whose value is whole: "30.0" gives 30 and "1e2" gives
             // 100. The caliber's 1.5 is not whole and gives 0 rather than being cut to 1.
             EXPECT_EQ(w.magazine, 30);
             EXPECT_EQ(w.mobility, 100);
             EXPECT_EQ(w.damage, -5);
             EXPECT_FLOAT_EQ(w.recoilvertical, 0.25f);
             EXPECT_EQ(w.caliber, 0) << "a fraction is no integer";
         }},
        {"array index limits",
         "muzzleuse15 1\nmuzzleuse16 1\nmagazineuse31 7\nmagazineuse32 8\nscopezoffset3 -0.5\n",
         [](const WeaponObject& w) {
             // Index 15 of muzzleuse and 31 of magazineuse are still stored. The lines for 16 and
             // 32 lie past the limits, and the loop below checks that they do not turn up in
             // foregripuse.
             EXPECT_EQ(w.muzzleuse[15], 1);
             EXPECT_EQ(w.magazineuse[31], 7);
             EXPECT_FLOAT_EQ(w.scopezoffset[3], -0.5f);
             for (int v : w.foregripuse) EXPECT_EQ(v, 0);
         }},
        {"blockdamage is never read", "blockdamage 50\n",
         [](const WeaponObject& w) { EXPECT_EQ(w.blockdamage, 0); }},
        {"lines end at CR and at LF alike", "firerate 0.3\rdamage 12\r\nmagazine 7\n\ndefaultscope 2\r\r",
         [](const WeaponObject& w) {
             // The text mixes a lone CR, CR LF, a lone LF and blank lines. Each value must arrive
             // without a leftover CR, and the empty lines in between must not stop the reading.
             EXPECT_FLOAT_EQ(w.firerate, 0.3f);
             EXPECT_EQ(w.damage, 12);
             EXPECT_EQ(w.magazine, 7);
             EXPECT_EQ(w.defaultscope, 2);
         }},
        {"trailing keys after the arrays", "statsfragx 0.25\nstatsfragz -1\ndefaultmagazine 3\n",
         [](const WeaponObject& w) {
             EXPECT_FLOAT_EQ(w.statsfragX, 0.25f);
             EXPECT_FLOAT_EQ(w.statsfragZ, -1.0f);
             EXPECT_EQ(w.defaultmagazine, 3);
         }},
        {"placement keys in a parameter file", "camera_pos 1 2 3\n",
         [&](const WeaponObject& w) { EXPECT_EQ(w.camera_pos, fresh.camera_pos); }},
        {"an empty file changes nothing", "",
         [&](const WeaponObject& w) {
             EXPECT_EQ(w.firerate, fresh.firerate);
             EXPECT_EQ(w.bulletweight, fresh.bulletweight);
             EXPECT_EQ(w.muzzlescale, fresh.muzzlescale);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same c_TEST file and loads it into a new WeaponObject, so no
        // value carries over from the case before.
        c.check(Read("c", c.text));
    }
}

TEST_F(GUIDevWeaponDataTest, PlacementLines) {
    const WeaponObject fresh;
    WeaponObject w = Read("p",
                          "camera_pos 1 2\n"    // two numbers: ignored
                          "lhand_pos 1 x 3\n"   // a bad component reads 0
                          "weapon_scl 2 2 2\n"  // taken
                          "weapon_scl 3 3 3\n"  // a later line changes nothing
                          "firerate 0.5\n"      // a parameter key in a placement file
                          "rhand_rot 1,5 -2.5 1e1\n");
    // A wrong count of numbers drops the whole line, while a bad number in a line of the right
    // length costs just that component.
    EXPECT_EQ(w.camera_pos, fresh.camera_pos);
    EXPECT_EQ(w.lhand_pos, Vector3(1, 0, 3));
    EXPECT_EQ(w.weapon_scl, Vector3(2, 2, 2));
    // Vector components follow the same number rules as parameters: "1,5" loses its comma and
    // reads 15, and "1e1" reads 10.
    EXPECT_EQ(w.rhand_rot, Vector3(15, -2.5f, 10));
    EXPECT_EQ(w.firerate, fresh.firerate);

    // Any other prefix reads the lines and sets nothing.
    Put("x_TEST", "firerate 0.5\ncamera_pos 1 1 1\n");
    WeaponObject other;
    GUIDevWeapon::LoadWeaponData(other, "x", "TEST", true);
    EXPECT_EQ(other.firerate, fresh.firerate);
    EXPECT_EQ(other.camera_pos, fresh.camera_pos);
}

TEST_F(GUIDevWeaponDataTest, MissingFileLeavesTheObjectWithoutAMessage) {
    // The log has to be on for the empty list below to prove that a missing file is silent.
    Log::SetActive(true);
    WeaponObject w;
    // A value other than the default 0 tells an untouched object from one that was reset.
    w.damage = 33;
    GUIDevWeapon::LoadWeaponData(w, "c", "NOSUCH", true);
    EXPECT_EQ(w.damage, 33);
    EXPECT_TRUE(Log::loglist.empty());

    // A resource that is there but gives no text (here: too large to load) is the one case with
    // a message.
    Put("c_HUGE", "damage 5\n");
    // Grows the file to 65 MiB, which is 68157440 bytes, without having to write that much text.
    fs::resize_file(m_res.path() / "Res" / "wdata" / "c_HUGE.txt", std::uintmax_t{65} << 20);
    GUIDevWeapon::LoadWeaponData(w, "c", "HUGE", true);
    EXPECT_EQ(w.damage, 33);
    ASSERT_EQ(Log::loglist.size(), 1u);
    EXPECT_NE(Log::loglist.back().msg.find("error load weapon data HUGE"), std::string::npos);
    Log::SetActive(false);
}

// The same name carries a different damage in each source: 10 in the resource, 20 in the prepared
// record and 30 in the kept lines. The damage that arrives therefore shows which source was read.
TEST_F(GUIDevWeaponDataTest, SourceFollowsTheStartupSwitches) {
    Put("c_TEST", "damage 10\n");
    auto* handler = GameObject::Create("core")->AddComponent<WeaponDataHandler>();
    handler->Init();
    auto rec = std::make_shared<WeaponDataHandler::WDataIOPrefix2>();
    rec->damage = 20;
    // Two entries are fewer than the weapon's own array holds, so this also covers copying a short
    // list.
    rec->muzzleuse = {0, 4};
    handler->m_MainData["c_TEST"] = rec;
    handler->m_DataLines["c_TEST"] = {"c_TEST", {"damage 30"}};

    struct Case {
        bool useNew, cacheLoad, fromResources;
        int damage;
    };
    const Case cases[] = {
        {false, true, false, 10},  // handler switched off: the resource
        {true, true, true, 10},    // forced resource
        {true, true, false, 20},   // the prepared record
        {true, false, false, 30},  // the kept lines
    };
    for (const auto& c : cases) {
        Main::UseNewWeaponData = c.useNew;
        Main::UseWDataCacheLoad = c.cacheLoad;
        WeaponObject w;
        GUIDevWeapon::LoadWeaponData(w, "c", "TEST", c.fromResources);
        EXPECT_EQ(w.damage, c.damage) << c.useNew << c.cacheLoad << c.fromResources;
        // Just the record sets muzzleuse, so the copied entry can be checked for that source
        // alone.
        if (c.damage == 20) {
            EXPECT_EQ(w.muzzleuse[1], 4);
        }
    }
    // Names the handler does not hold leave the object as it is.
    for (bool cacheLoad : {true, false}) {
        Main::UseWDataCacheLoad = cacheLoad;
        WeaponObject w;
        GUIDevWeapon::LoadWeaponData(w, "c", "OTHER", false);
        EXPECT_EQ(w.damage, 0);
    }
    // The switches are static and would keep the loop's last values for later tests, so both are
    // left on.
    Main::UseNewWeaponData = Main::UseWDataCacheLoad = true;
}

TEST_F(GUIDevWeaponDataTest, WrittenParametersReadBackAndSkipBlockDamage) {
    GUIDevWeapon editor;
    // A reference, not a copy: the values set through e are the ones SaveWeaponData writes further
    // down.
    WeaponObject& e = editor.edit;
    e.firerate = 0.0857f;
    e.firemode = 2;
    e.damage = 36;
    e.blockdamage = 9;
    e.recoilvertical = 1234.5f;
    e.magazineuse[31] = 1;
    e.scopezoffset[15] = -0.125f;
    e.statsfragY = 1e-5f;
    const std::string text = GUIDevWeapon::ParameterText(e);
    // The leading line break ties the match to a whole line. The text does contain blockdamage,
    // although the reader skips it, and the search also fixes its place right before the
    // scopezoffset entries.
    EXPECT_NE(text.find("\nblockdamage 9\nscopezoffset0 0\n"), std::string::npos);
    EXPECT_NE(text.find("\nmagazineuse31 1\nscopeuse0 0\n"), std::string::npos);
    // The reader drops commas, so a decimal comma would corrupt values without an error: "1234,5"
    // would come back as 12345.
    EXPECT_EQ(text.find(','), std::string::npos);

    WeaponObject back = Read("c", text);
    // The floats are compared exactly, so the text must carry enough digits to restore the same
    // value, for 0.0857 as well as for 1e-5.
    EXPECT_EQ(back.firerate, e.firerate);
    EXPECT_EQ(back.firemode, 2);
    EXPECT_EQ(back.damage, 36);
    EXPECT_EQ(back.blockdamage, 0);
    EXPECT_EQ(back.recoilvertical, e.recoilvertical);
    EXPECT_EQ(back.magazineuse[31], 1);
    EXPECT_EQ(back.scopezoffset[15], -0.125f);
    EXPECT_EQ(back.statsfragY, 1e-5f);

    // The save writes the editor's values, not the object handed in, under the working directory.
    const fs::path cwd = fs::current_path();
    fs::create_directories(m_res.path() / "out" / "Res" / "wdata");
    // The save path is relative to the working directory, so the test moves into its own folder to
    // keep the output out of the real one.
    fs::current_path(m_res.path() / "out");
    WeaponObject ignored;
    ignored.damage = 99;
    const bool saved = editor.SaveWeaponData(ignored, "c", "test");
    // The working directory belongs to the whole process. It is restored before the ASSERT, which
    // would leave the test at once on a failed save.
    fs::current_path(cwd);
    ASSERT_TRUE(saved);
    std::ifstream in(m_res.path() / "out" / "Res" / "wdata" / "c_test.txt", std::ios::binary);
    // Nothing in the editor has changed since text was made, so the file must match it byte for
    // byte, line ends included. Had the save used the object handed in, damage would read 99
    // instead of 36.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

}  // namespace
