// The committed weapon data: every weapon of the catalogue has its three texts, each parameter
// and progress text is exactly what the editors' writers give for the values read from it, and
// the committed cache is exactly what the handler collects from the texts.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Main.h"
#include "devtools/GUIDevProgress.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/ResourcesCacheIO.h"
#include "weapons_data/WeaponDataHandler.h"

namespace fs = std::filesystem;

namespace {

// Returns the bytes as they are on disk, so a changed line ending counts as a difference. A file
// that cannot be opened gives an empty string, which fails the comparison unless the writer gave
// an empty text too.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class WeaponContentTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::SetRoot(m_root);
        // The catalogue's ids and code names, without building its models.
        std::istringstream cat(ReadFile(m_root / "Res" / "res.txt"));
        std::string line;
        // A line such as "item 43 0 NOVA" gives id 43, cat 0 and the code name NOVA. A line that
        // is too short, lacks a number where one is due or starts with another word is skipped.
        while (std::getline(cat, line)) {
            std::istringstream ss(line);
            std::string word, code;
            int id = 0, c = 0;
            if (ss >> word >> id >> c >> code && word == "item")
                Items::iteminfo[static_cast<size_t>(id)] =
                    std::make_shared<GameClass::WeaponInfo>(id, c, code);
        }
    }
    void TearDown() override {
        // The catalogue is a static table, so entries left here would reach the next test.
        Items::iteminfo.fill(nullptr);
        EngineFixture::TearDown();
    }
    const fs::path m_root = CLIENT_RESOURCES_DIR;
};

TEST_F(WeaponContentTest, TextsAreWhatTheWritersWrite) {
    int weapons = 0;
    for (const auto& it : Items::iteminfo) {
        if (!it || it->cat != 0) continue;
        ++weapons;
        SCOPED_TRACE(it->codename);
        GameClass::WeaponObject w;
        GUIDevWeapon::LoadWeaponData(w, "c", it->codename, true);
        std::string lower = it->codename;
        // The file names are in lower case, so AWP is looked up as c_awp.txt. tolower needs a
        // value that fits unsigned char; a negative char would be undefined behaviour, hence the
        // inner cast.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(GUIDevWeapon::ParameterText(w),
                  ReadFile(m_root / "Res" / "wdata" / ("c_" + lower + ".txt")));
        EXPECT_TRUE(fs::exists(m_root / "Res" / "wdata" / ("p_" + lower + ".txt")));
        // The progress editor keeps the loaded table in its own static state and TableText writes
        // out that state, so the load has to come first.
        GUIDevProgress::LoadWeaponData("progress", it->codename);
        EXPECT_EQ(GUIDevProgress::TableText(),
                  ReadFile(m_root / "Res" / "pdata" / ("progress_" + lower + ".txt")));
    }
    // If the catalogue could not be read, the loop would compare nothing and pass; this floor of
    // 61 weapons rules that out.
    EXPECT_GT(weapons, 60);
}

TEST_F(WeaponContentTest, CatalogueWeaponsTheMatchUsesHaveTheirData) {
    struct Case {
        int id;
        int subid;
    };
    // Knife, pistol, rifle, shell-by-shell shotgun, sniper, machine gun, grenade, block, hands.
    const Case cases[] = {{3, 6}, {2, 0}, {1, 3}, {43, 1}, {34, 4}, {59, 5}, {64, 8}, {70, 7}, {87, 6}};
    bool extendedMagazine = false;
    for (const auto& c : cases) {
        const auto* it = Items::GetItem(c.id);
        ASSERT_TRUE(it) << c.id;
        GameClass::WeaponObject w;
        GUIDevWeapon::LoadWeaponData(w, "c", it->codename, true);
        EXPECT_GT(w.firerate, 0) << c.id;
        extendedMagazine |= w.magazine_ext > w.magazine;
        if (c.subid == 4) {
            EXPECT_GT(w.defaultscope, 0) << "the sniper rifle comes with a scope";
        }
        // Subids 0 to 5 must have a magazine; the knife and hands (6), the block (7) and the
        // grenade (8) are exempt.
        if (c.subid <= 5) {
            EXPECT_GT(w.magazine, 0) << c.id;
        }
    }
    EXPECT_TRUE(extendedMagazine);
}

TEST_F(WeaponContentTest, CommittedCacheIsTheCollectedTexts) {
    const auto committed = ResourcesCacheIO::LoadBytes("itemscache", "wdatacache");
    ASSERT_TRUE(committed);
    auto* h = GameObject::Create("core")->AddComponent<WeaponDataHandler>();
    h->Init();
    // The caches are compared byte for byte, so the order of the records counts too; the walk goes
    // by ascending id.
    for (const auto& it : Items::iteminfo)
        if (it) h->LoadAndCollectMainData(it->codename);
    EXPECT_EQ(h->WriteMainDataCache(), *committed);

    // With the default switches a weapon is built from the cache alone.
    Main::UseNewWeaponData = Main::UseWDataCacheLoad = true;
    // Refills the handler from the committed cache. The look-ups by id below need that, as records
    // collected from texts are not entered under an id.
    WeaponDataHandler::LoadAllWeaponsData();
    ASSERT_TRUE(WeaponDataHandler::GetMainData(43));
    EXPECT_GT(WeaponDataHandler::GetMainData(1)->maxLevel, 0);
    GameClass::WeaponObject w;
    GUIDevWeapon::LoadWeaponData(w, "c", "AWP", false);
    EXPECT_EQ(w.defaultscope, 6);
}

}  // namespace
