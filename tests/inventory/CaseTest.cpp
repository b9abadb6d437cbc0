// The case registry over the shipped skin table and over a small one of its own.
#include <gtest/gtest.h>

#include "core/InvItem.h"
#include "core/Items.h"
#include "inventory/Case.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/WSkin.h"

namespace {

// Exercises the case registry that Case::Load fills from the skin table: lookup by id first, then
// the contents each kind gathers, then the same over the shipped data, and last direct
// registration through LoadCase. The tests assume that the fixture hands each of them an empty
// registry and skin table, so each loads what it needs, skins before Case::Load.
class CaseRegistry : public testsupport::EngineFixture {};

TEST_F(CaseRegistry, KindsByIdWithEmptySlotsAndIdsOutsideTheTable) {
    Case::Load();
    // This is one past the highest id, 15, because slot 0 stays empty; an empty registry counts 1.
    EXPECT_EQ(Case::count, 16);
    struct Row {
        int id;
        const char* codename;  // nullptr: none
    };
    // Ids 16 and 19 are free slots, while -1, 20 and 255 lie outside the table; both kinds of miss
    // must give null.
    const Row rows[] = {{-1, nullptr}, {0, nullptr},   {1, "simple"},  {13, "daily"},
                        {14, "prime"}, {15, "scary"},  {16, nullptr},  {19, nullptr},
                        {20, nullptr}, {255, nullptr}, {3, "fragile"}, {9, "halloween"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        auto c = Case::GetCase(r.id);
        if (!r.codename) {
            EXPECT_EQ(c, nullptr);
            continue;
        }
        ASSERT_TRUE(c);
        EXPECT_EQ(c->id, r.id);
        EXPECT_EQ(c->codename, r.codename);
        EXPECT_EQ(c->texturename, std::string("case_") + r.codename);
        EXPECT_FALSE(c->localname.empty());
    }
}

TEST_F(CaseRegistry, ContentsFollowTheSkinTableInSkinIdOrder) {
    Items::Load("item 1 0 AK47 w_ak47 3 0\nitem 2 0 M4A4 w_ak47 3 0\n");
    WSkin::LoadSkin(9, "w_m4a4_portal", 4, 2);
    WSkin::LoadSkin(3, "w_ak47_oni", 4, 1);
    WSkin::LoadSkin(5, "w_ak47_bloodstrike", 2, 1);
    WSkin::LoadSkin(7, "w_m4a4_mramor", 4, 3);
    Case::Load();

    auto future = Case::GetCase(4);
    ASSERT_TRUE(future && future->itemlist);
    std::vector<int> ids;
    for (const auto& it : *future->itemlist) {
        ids.push_back(it->id);
        EXPECT_EQ(it->type, 2);
        EXPECT_EQ(it->uid, 777);
        EXPECT_EQ(it->menu, -1);
        EXPECT_EQ(it->cat, 1);
        EXPECT_EQ(it->sign, "_");
        EXPECT_FALSE(it->info);
    }
    // Skins went in as 9, 3, 5, 7; number 5 belongs to case 2, and the rest come out sorted by id.
    EXPECT_EQ(ids, (std::vector<int>{3, 7, 9}));
    EXPECT_EQ(future->GetItem(7)->id, 7);
    EXPECT_EQ(future->GetItem(5), nullptr);
    ASSERT_TRUE(Case::GetCase(1)->itemlist);
    EXPECT_TRUE(Case::GetCase(1)->itemlist->empty()) << "a kind without skins has an empty list";
}

TEST_F(CaseRegistry, ShippedSkinsAllLandInRegisteredKinds) {
    // The shipped catalogue and skin table, in the menu's order.
    Items::Load();
    WSkin::Load();
    Case::Load();
    size_t inKinds = 0, skins = 0;
    for (const auto& s : WSkin::skin) {
        if (!s) continue;
        ++skins;
        auto c = Case::GetCase(s->caseid);
        ASSERT_TRUE(c) << s->texturename;
        ASSERT_TRUE(c->GetItem(s->id)) << s->texturename;
        ++inKinds;
    }
    // Without this floor an empty skin table would pass, since the loop would check nothing.
    EXPECT_GT(skins, 200u);
    EXPECT_EQ(inKinds, skins);
    ASSERT_TRUE(Case::GetCase(15)->itemlist);
    EXPECT_FALSE(Case::GetCase(15)->itemlist->empty());
}

TEST_F(CaseRegistry, LoadCaseOutsideTheTableIsIgnored) {
    Case::LoadCase(20, "case_extra");
    Case::LoadCase(-1, "case_extra");
    EXPECT_EQ(Case::count, 1);
    Case::LoadCase(17, "case_extra");
    ASSERT_TRUE(Case::GetCase(17));
    // The codename is the texture name without its "case_" prefix.
    EXPECT_EQ(Case::GetCase(17)->codename, "extra");
}

}  // namespace
