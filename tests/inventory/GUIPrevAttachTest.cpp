// The stored attachment configuration of a weapon: keys per weapon, slot and the account id at the
// time of the call.
#include <gtest/gtest.h>

#include "core/InvItem.h"
#include "core/Items.h"
#include "core/Main.h"
#include "inventory/GUIPrevAttach.h"
#include "tests/support/EngineFixture.h"

namespace {

class AttachStore : public testsupport::EngineFixture {};

TEST_F(AttachStore, LoadConfigReadsTheCurrentAccountsKeys) {
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, (std::array<int, 5>{}));

    Prefs::SetInt("qv_inv_5_0_0", 40);
    Prefs::SetInt("qv_inv_5_0_812", 41);
    Prefs::SetInt("qv_inv_5_3_812", 80);
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, (std::array<int, 5>{40, 0, 0, 0, 0}));
    Main::gid = 812;
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, (std::array<int, 5>{41, 0, 0, 80, 0}));
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(6, 0).aid, (std::array<int, 5>{}));
}

TEST_F(AttachStore, LocalIdsCountFromOneWithinEachCategory) {
    Items::catoffset = {0, 40, 50, 60, 70, 90, 0, 0};
    Prefs::SetInt("qv_inv_5_0_0", 40);  // first muzzle
    Prefs::SetInt("qv_inv_5_2_0", 62);  // third magazine
    Prefs::SetInt("qv_inv_5_4_0", 93);  // fourth stock
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 1).aid, (std::array<int, 5>{1, 0, 3, 0, 4}));
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, (std::array<int, 5>{40, 0, 62, 0, 93}));
}

TEST_F(AttachStore, LoadMarksTheWeaponLookedAtOncePerAccount) {
    Main::gid = 812;
    Prefs::SetInt("qv_inv_5_1_812", 55);
    GameClass::InvItem item(0, 5, 777, 0, "_", 0);
    EXPECT_FALSE(Prefs::HasKey("qv_inv_5_new_812"));
    GUIPrevAttach::LocalLoad(&item);
    ASSERT_TRUE(item.attcfg);
    EXPECT_EQ(item.attcfg->aid, (std::array<int, 5>{0, 55, 0, 0, 0}));
    EXPECT_EQ(Prefs::GetInt("qv_inv_5_new_812", 0), 1);

    // A mark someone wrote differently is left as it is; another account gets its own.
    Prefs::SetInt("qv_inv_5_new_812", 7);
    GUIPrevAttach::LocalLoad(&item);
    EXPECT_EQ(Prefs::GetInt("qv_inv_5_new_812", 0), 7);
    Main::gid = 813;
    GUIPrevAttach::LocalLoad(&item);
    EXPECT_EQ(Prefs::GetInt("qv_inv_5_new_813", 0), 1);
    EXPECT_EQ(item.attcfg->aid, (std::array<int, 5>{}));
    GUIPrevAttach::LocalLoad(nullptr);
}

TEST_F(AttachStore, SaveWritesTheFiveSlotsOrNothing) {
    Main::gid = 812;
    GameClass::InvItem bare(0, 5, 777, 0, "_", 0);
    Prefs::SetInt("qv_inv_5_0_812", 41);
    GUIPrevAttach::LocalSave(&bare);
    GUIPrevAttach::LocalSave(nullptr);
    EXPECT_EQ(Prefs::GetInt("qv_inv_5_0_812", 0), 41);
    EXPECT_FALSE(Prefs::HasKey("qv_inv_5_1_812"));

    GameClass::InvItem item(0, 5, 777, 0, "_", 0);
    item.attcfg = std::make_shared<GameClass::AttachConfig>();
    item.attcfg->aid = {0, 52, 63, 0, 94};
    GUIPrevAttach::LocalSave(&item);
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, item.attcfg->aid);
    EXPECT_TRUE(Prefs::HasKey("qv_inv_5_3_812")) << "every slot is written, zeros too";
    Main::gid = 0;
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, (std::array<int, 5>{}));
}

}  // namespace
