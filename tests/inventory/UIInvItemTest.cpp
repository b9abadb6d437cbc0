// The inventory's tiles in their paced and whole forms for each kind of item (level bar, new-item
// mark, counts, developer names, chosen and applied marks, case names) and the scrolling caption on
// a manual clock.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Main.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "hud/HUD.h"
#include "inventory/UIOversizedTextFX.h"
#include "tests/inventory/InvScreenFixture.h"
#include "weapons_data/WeaponDataHandler.h"

using invtest::InvScreen;

namespace {

// Builds inventory tiles from items in both forms and checks what each shows, then times the
// scrolling caption. Paced goes through GUIInv::CreateItemBase and gives a UIInvItem whose fields
// are read directly; GUIInv::CreateItem leaves its objects under the item's goUI, where Part finds
// them by name. Both draw on shared state that a test must set before building a tile: the account
// in Main::gid, preferences keyed by that account, and the weapon progress records. ScrollingLabel
// needs none of this and only moves a clock in steps of 0.1 s.
class InvTiles : public InvScreen {
protected:
    void SetUp() override {
        InvScreen::SetUp();
        Main::gid = 812;
        GameObject* go = GameObject::Create("WeaponData");
        data = go->AddComponent<WeaponDataHandler>();
        data->Init();
    }
    // Progress of the AK47 (item 1) with that top level; both forms' lookups.
    void Progress(int maxLevel) {
        auto rec = std::make_shared<WeaponDataHandler::WDataIOPrefix2>();
        rec->maxLevel = maxLevel;
        data->m_MainData["c_AK47"] = rec;
        data->m_MainDataById[1] = rec;
    }
    static Transform* Grid() { return GUIInv::cs->goInvPanel->transform(); }
    static UIInvItem* Paced(const std::shared_ptr<GameClass::InvItem>& item) {
        return GUIInv::CreateItemBase(item, 0, 1, Grid(), true);
    }
    // A part of a whole tile by name.
    static GameObject* Part(const std::shared_ptr<GameClass::InvItem>& item, const std::string& name) {
        if (!item->goUI) return nullptr;
        // Inactive children are searched too, since a hidden mark or bar must still be found for
        // its state to be checked.
        for (Transform* t : item->goUI->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name == name) return t->gameObject();
        return nullptr;
    }
    // Reads the object's own switch, not its parents'. A null object counts as off, so an
    // expectation of false also passes for a part that does not exist; assert the part first where
    // that matters.
    static bool On(GameObject* go) { return go && go->activeSelf(); }

    WeaponDataHandler* data = nullptr;
};

}  // namespace

TEST_F(InvTiles, WeaponLevelBarAndNewMarkOnBothForms) {
    struct Case {
        const char* name;
        std::optional<int> maxLevel;  // none: no progress data
        int level;
        bool lookedAt;
        bool pacedNew, wholeNew, bar;
        // A negative value means the fill must stay as the template has it.
        float fill;
    };
    const Case cases[] = {
        {"level 0, never looked at", 10, 0, false, true, true, true, 0.0f},
        {"level 3: the paced tile drops the mark, the whole one keeps it", 10, 3, false, false, true, true,
         0.3f},
        {"looked at", 10, 0, true, false, false, true, 0.0f},
        {"no progress data keeps the template's bar", std::nullopt, 5, false, true, true, true, -1},
        {"a top level of 0 hides the bar", 0, 5, false, true, true, false, -1},
    };
    auto ak = GUIInv::GetItem(0, 1);
    ASSERT_NE(ak, nullptr);
    // Taken from the template itself, so the rows without a computed fill follow a change of the
    // scene.
    const float templateFill = GUIInv::cs->goBaseItemFill->GetComponent<engine::Image>()->fillAmount;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lookups are emptied for each row, or the record of the row before would stand in
        // for missing progress.
        data->m_MainData.clear();
        data->m_MainDataById.clear();
        // Tests whether a value is present, not whether it is nonzero: the row with a top level of
        // 0 still gets a record, and only the nullopt row gets none.
        if (c.maxLevel) Progress(*c.maxLevel);
        // The bar is this level over the top level: 3 of 10 gives a fill of 0.3.
        Prefs::SetInt("qv_inv_wp_1_812", c.level);
        // The third row sets this key, so the rows after it must delete it to count as not looked
        // at.
        if (c.lookedAt)
            Prefs::SetInt("qv_inv_1_new_812", 1);
        else
            Prefs::DeleteKey("qv_inv_1_new_812");

        UIInvItem* tile = Paced(ak);
        ASSERT_TRUE(tile->goNew && tile->goProgress && tile->imgProgressFill);
        EXPECT_EQ(On(tile->goNew.get()), c.pacedNew);
        EXPECT_EQ(On(tile->goProgress.get()), c.bar);
        EXPECT_NEAR(tile->imgProgressFill->fillAmount, c.fill < 0 ? templateFill : c.fill, 1e-5f);
        EXPECT_EQ(tile->tLabel->text, ak->info->localname);
        EXPECT_FALSE(On(tile->goTeam.get()));
        EXPECT_FALSE(On(tile->goSelect.get()));
        EXPECT_FALSE(On(tile->goCount.get()));

        // On success the whole form hands back the very item it was given; the tile is then
        // reached through the item.
        ASSERT_EQ(GUIInv::CreateItem(ak, 0, Grid(), 1), ak);
        EXPECT_EQ(On(Part(ak, "new")), c.wholeNew);
        EXPECT_EQ(On(Part(ak, "progress")), c.bar);
        EXPECT_EQ(Part(ak, "new")->GetComponentInChildren<engine::Text>(true)->text,
                  Lang::GetString("INVENTORY_NEW_ITEM"));
    }
}

TEST_F(InvTiles, WeaponSkinCountsDeveloperNamesAndTheAppliedMark) {
    GUIInv::AddItem(2, 1, 901, 1, "s", 1);
    // Uid 0 makes this a developer's copy, which the [DEV] ending below relies on.
    GUIInv::AddItem(2, 3, 0, 1, "s", 1);
    // GetItem's first argument is not the item's type: type 2 is looked up with 1, type 3 with 2,
    // and the characters, type 1, with -1.
    auto skin = GUIInv::GetItem(1, 1);
    auto dev = GUIInv::GetItem(1, 3);
    // Applies skin 1 to weapon 1 for account 812, so skin 1's tile is marked and skin 3's is not.
    Prefs::SetInt("qvx_inv_weaponskin_wid1_812", 1);

    skin->uiCount = 1;
    UIInvItem* one = Paced(skin);
    EXPECT_FALSE(On(one->goCount.get())) << "a count of 1 is hidden";
    EXPECT_EQ(one->gameObject()->name, "weaponskin_1");
    EXPECT_TRUE(On(one->goSelect.get())) << "the skin applied to its weapon";
    EXPECT_EQ(one->goSelect->GetComponent<engine::Image>()->color, Color::white());
    // Index 2 is the last number the fixture gives LoadSkin for skin 1.
    EXPECT_EQ(one->imgBack->color, HUD::color_case[2]);
    EXPECT_FALSE(On(one->goProgress.get()));
    ASSERT_TRUE(one->imgIcon->sprite);
    skin->uiCount = 2;
    UIInvItem* two = Paced(skin);
    EXPECT_TRUE(On(two->goCount.get()));
    EXPECT_EQ(two->tCount->text, "2");

    UIInvItem* devTile = Paced(dev);
    EXPECT_EQ(devTile->tLabel->text, GUIInv::GetItemName(dev.get()));
    EXPECT_TRUE(devTile->tLabel->text.ends_with("[DEV]"));
    EXPECT_FALSE(On(devTile->goSelect.get())) << "another skin is applied";

    // The whole form stops at a skin the table lacks, leaving the copy unfilled.
    auto missing = std::make_shared<GameClass::InvItem>(2, 77, 905, 1, "s", 1);
    EXPECT_EQ(GUIInv::CreateItem(missing, 0, Grid(), 1), nullptr);
    ASSERT_TRUE(missing->goUI);
    // rfind from position 0 is a test for a prefix: the copy still has its first name, not
    // weaponskin_77.
    EXPECT_EQ(missing->goUI->name.rfind("item_", 0), 0u);
    EXPECT_EQ(GUIInv::CreateItem(skin, 0, Grid(), 1), skin);
    EXPECT_EQ(skin->goUI->name, "weaponskin_1");
}

TEST_F(InvTiles, CharacterSkinsMarkTheChoiceOfTheirTeamInItsColour) {
    GUIInv::AddPrimeItems();  // skins 2 and 3
    // Only team 0 gets a stored choice. Team 1 is left without one, which makes character 1 the
    // marked one there.
    Prefs::SetInt("qvx_inv_playerskin_team0_812", 2);
    struct Case {
        int id;
        bool chosen;
    };
    for (const Case c : {Case{0, false}, Case{2, true}, Case{1, true}, Case{3, false}}) {
        SCOPED_TRACE(c.id);
        auto item = GUIInv::GetItem(-1, c.id);
        ASSERT_NE(item, nullptr);
        UIInvItem* tile = Paced(item);
        // The lowest bit of the id is the team: 0 and 2 belong to team 0, 1 and 3 to team 1.
        const size_t team = static_cast<size_t>(c.id & 1);
        EXPECT_EQ(tile->gameObject()->name, "playerskin_" + std::to_string(c.id));
        EXPECT_EQ(tile->tLabel->text, GUIInv::skinname[static_cast<size_t>(c.id)]);
        EXPECT_EQ(On(tile->goSelect.get()), c.chosen);
        if (c.chosen) {
            EXPECT_EQ(tile->goSelect->GetComponent<engine::Image>()->color, HUD::color_team[team]);
        }
        auto* teamIcon = tile->goTeam->GetComponent<engine::RawImage>();
        EXPECT_EQ(teamIcon->color, HUD::color_team_a50[team]);
        EXPECT_EQ(teamIcon->texture, team == 1 ? GUIInv::m_StormjayIcon : GUIInv::m_IronhawkIcon);
        EXPECT_FALSE(On(tile->goProgress.get()));
        EXPECT_EQ(tile->rtIcon->sizeDelta, Vector2(140, 140));
    }
    // Without an account the mark stays as the template has it.
    Main::gid = 0;
    // Character 0 was unmarked under account 812, so a mark here can only be the template's own.
    EXPECT_TRUE(On(Paced(GUIInv::GetItem(-1, 0))->goSelect.get()));
}

TEST_F(InvTiles, CaseTilesNameTheirKind) {
    struct Row {
        int id, uid;
        std::string name;
    };
    // Uid 0 adds [DEV] straight after the name, and a kind without a name shows as ERROR_ and its
    // id.
    const Row cases[] = {
        {1, 900, "SIMPLE CASE"},
        {1, 0, "SIMPLE CASE[DEV]"},
        {19, 901, "ERROR_19"},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = std::make_shared<GameClass::InvItem>(3, c.id, c.uid, 2, "c", 2);
        item->uiCount = 1;
        UIInvItem* tile = Paced(item);
        EXPECT_EQ(tile->tLabel->text, c.name);
        EXPECT_EQ(tile->gameObject()->name, "case_" + std::to_string(c.id));
        // Unlike a skin the table lacks, the unknown case 19 is still filled in and labelled by
        // the whole form.
        GUIInv::CreateItem(item, 0, Grid(), 1);
        EXPECT_EQ(Part(item, "label")->GetComponent<engine::Text>()->text, c.name);
    }
}

namespace {

// A label in a box of 100, on the manual clock at 10 frames a second.
class ScrollingLabel : public testsupport::EngineFixture {
protected:
    UIOversizedTextFX* Make(float labelWidth) {
        GameObject* box = GameObject::Create("Box");
        auto* boxRect = box->AddComponent<engine::RectTransform>();
        boxRect->sizeDelta = Vector2(100, 30);
        GameObject* label = GameObject::Create("Label");
        auto* rt = label->AddComponent<engine::RectTransform>();
        label->transform()->SetParent(box->transform(), false);
        rt->sizeDelta = Vector2(labelWidth, 30);
        rt->anchoredPosition = Vector2(4, 0);
        target = rt;
        // The box is off while the component is added and its two fields are set, so it first
        // becomes active with both in place.
        box->SetActive(false);
        auto* fx = box->AddComponent<UIOversizedTextFX>();
        fx->_viewport = boxRect;
        fx->_targetText = rt;
        box->SetActive(true);
        return fx;
    }
    float X() const { return target->anchoredPosition.x; }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 2 s is 20 steps.
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) Step(1, 0.1f);
    }
    engine::RectTransform* target = nullptr;
};

}  // namespace

TEST_F(ScrollingLabel, AFittingCaptionNeverMoves) {
    UIOversizedTextFX* fx = Make(90);
    Seconds(5);
    EXPECT_EQ(X(), 4.0f);
    EXPECT_FALSE(fx->_isActive);
}

TEST_F(ScrollingLabel, ALongCaptionRestsSlidesRestsAndJumpsBack) {
    // 300 wide from x 4 in a box of 100: it slides to -204.
    UIOversizedTextFX* fx = Make(300);
    Step(1, 0.1f);  // the routine's first frame
    std::vector<float> trace;
    // 60 samples cover 6 s, more than the 3.5 s of one rest, slide and rest, so the jump back
    // falls inside the trace.
    for (int i = 0; i < 60; ++i) {
        trace.push_back(X());
        Step(1, 0.1f);
    }
    // Runs of frames: at rest, sliding, resting at the end, then back at the start.
    size_t i = 0;
    // Counts the samples from i on that fit and leaves i at the first that does not. The calls
    // share i, so they must follow the order of the phases.
    auto run = [&](auto same) {
        size_t n = 0;
        while (i < trace.size() && same(trace[i])) ++i, ++n;
        return n;
    };
    EXPECT_NEAR(static_cast<double>(run([](float x) { return x == 4.0f; })), 5, 1) << "0.5 s at rest";
    const size_t slideStart = i;
    // Both ends are excluded, as samples exactly at 4 or -204 belong to the rests.
    const size_t slide = run([](float x) { return x < 4.0f && x > -204.0f; });
    EXPECT_NEAR(static_cast<double>(slide), 25, 1) << "2.5 s sliding";
    // Starts at the second sliding sample so that both values compared lie within the slide. From
    // 4 to -204 is 208, or 8.32 a frame over 25 frames.
    for (size_t k = slideStart + 1; k < slideStart + slide; ++k)
        EXPECT_NEAR(trace[k] - trace[k - 1], -208.0f / 25, 0.01f) << "evenly, frame " << k;
    EXPECT_NEAR(static_cast<double>(run([](float x) { return x == -204.0f; })), 5, 1) << "0.5 s at the end";
    // Guards the read of trace[i] below, should the caption still be resting when the trace ends.
    ASSERT_LT(i, trace.size());
    EXPECT_EQ(trace[i], 4.0f) << "then it jumps back";
    EXPECT_TRUE(fx->_isActive);

    // A new text starts over from the rest position; switched off it stays where it is.
    Seconds(1.5f);
    // The caption must be away from its rest position here, or finding it at 4 after the restart
    // would prove nothing.
    const float during = X();
    EXPECT_LT(during, 4.0f);
    fx->OnTextUpdate();
    // Two frames are 0.2 s, well within the 0.5 s rest of the restarted routine.
    Step(1, 0.1f);
    Step(1, 0.1f);
    EXPECT_EQ(X(), 4.0f);
    // With the two frames above this makes 1.7 s since the restart, past the rest and before the
    // slide ends at 3 s, so switching off catches the caption in motion.
    Seconds(1.5f);
    fx->SetEnabled(false);
    const float stopped = X();
    Seconds(2);
    EXPECT_EQ(X(), stopped);
}
