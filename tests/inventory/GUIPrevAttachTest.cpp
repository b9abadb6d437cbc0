// The attachment editor: the stored configuration of a weapon (keys per weapon, slot and the account
// id at the time of the call); on the start scene's preview, the lock rule over the weapon's levels,
// the panels, entries, stat bars and equip bar a weapon gets, choosing through the event system,
// the default scope, the stored choice fitted again, turning the weapon and the connector lines
// meeting their ends; and a picture of it.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/GUIM.h"
#include "core/InvItem.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/WeaponObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasSystem.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevAttach.h"
#include "inventory/GUIPrevProgress.h"
#include "inventory/GUIPreview.h"
#include "inventory/UILine.h"
#include "inventory/UIWeaponAttachPanel.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/WSkin.h"

namespace {

// A bare fixture: these tests load no scene and work on the stored settings and statics such as
// Main::gid directly, so each one writes the keys it needs first.
class AttachStore : public testsupport::EngineFixture {};

TEST_F(AttachStore, LoadConfigReadsTheCurrentAccountsKeys) {
    // With no key written yet, a missing slot reads as 0, so an unknown weapon gives five zeros
    // rather than a failure.
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, (std::array<int, 5>{}));

    Prefs::SetInt("qv_inv_5_0_0", 40);
    Prefs::SetInt("qv_inv_5_0_812", 41);
    Prefs::SetInt("qv_inv_5_3_812", 80);
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, (std::array<int, 5>{40, 0, 0, 0, 0}));
    Main::gid = 812;
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, (std::array<int, 5>{41, 0, 0, 80, 0}));
    // Weapon 6 has no keys of its own; the values stored for weapon 5 must not show up under it.
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(6, 0).aid, (std::array<int, 5>{}));
}

// The second argument picks the numbering: 0 returns stored item ids, 1 returns places within a
// category. Slot s counts from catoffset[s + 1], so 62 in slot 2 becomes 62 - 60 + 1 = 3 and 93 in
// slot 4 becomes 93 - 90 + 1 = 4. An empty slot stays 0 and is not shifted by its offset.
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
    // The mark is absent before the load, so the 1 read afterwards can only come from LocalLoad.
    EXPECT_FALSE(Prefs::HasKey("qv_inv_5_new_812"));
    GUIPrevAttach::LocalLoad(&item);
    ASSERT_TRUE(item.attcfg);
    EXPECT_EQ(item.attcfg->aid, (std::array<int, 5>{0, 55, 0, 0, 0}));
    EXPECT_EQ(Prefs::GetInt("qv_inv_5_new_812", 0), 1);

    // A mark someone wrote differently is left as it is; another account gets its own.
    Prefs::SetInt("qv_inv_5_new_812", 7);
    // With 7 already stored, a load that wrote its mark unconditionally would show up as a 1 here.
    GUIPrevAttach::LocalLoad(&item);
    EXPECT_EQ(Prefs::GetInt("qv_inv_5_new_812", 0), 7);
    Main::gid = 813;
    // The same item object is loaded under a second account. Its configuration must be replaced as
    // a whole: the 55 from account 812 may not linger in slot 1.
    GUIPrevAttach::LocalLoad(&item);
    EXPECT_EQ(Prefs::GetInt("qv_inv_5_new_813", 0), 1);
    EXPECT_EQ(item.attcfg->aid, (std::array<int, 5>{}));
    // A null item must be accepted; returning without a crash is the whole check.
    GUIPrevAttach::LocalLoad(nullptr);
}

TEST_F(AttachStore, SaveWritesTheFiveSlotsOrNothing) {
    Main::gid = 812;
    GameClass::InvItem bare(0, 5, 777, 0, "_", 0);
    Prefs::SetInt("qv_inv_5_0_812", 41);
    // This item never got a configuration. Saving it must leave the 41 in place, not overwrite it
    // with zeros.
    GUIPrevAttach::LocalSave(&bare);
    GUIPrevAttach::LocalSave(nullptr);
    EXPECT_EQ(Prefs::GetInt("qv_inv_5_0_812", 0), 41);
    // Slot 1 had no key before, so its absence tells "nothing written" apart from "zeros written",
    // which a plain read could not.
    EXPECT_FALSE(Prefs::HasKey("qv_inv_5_1_812"));

    GameClass::InvItem item(0, 5, 777, 0, "_", 0);
    item.attcfg = std::make_shared<GameClass::AttachConfig>();
    item.attcfg->aid = {0, 52, 63, 0, 94};
    GUIPrevAttach::LocalSave(&item);
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, item.attcfg->aid);
    EXPECT_TRUE(Prefs::HasKey("qv_inv_5_3_812")) << "every slot is written, zeros too";
    // Under account 0 the same weapon reads empty, which shows that the save went to the keys of
    // account 812.
    Main::gid = 0;
    EXPECT_EQ(GUIPrevAttach::LocalLoadConfig(5, 0).aid, (std::array<int, 5>{}));
}

}  // namespace

namespace {

using GameClass::InvItem;

// The order matters: a value indexes the editor's panels, their positions and the configuration's
// aid, and is the slot number in the stored keys. The scope, for instance, is slot 3 in
// "qv_inv_1_3_42".
enum Slot { kMuzzle, kForegrip, kMagazine, kScope, kStock };

// The middle of a component's world rectangle. A null component, or one whose transform is not a
// RectTransform, gives (-1, -1).
Vector2 Centre(Component* c) {
    auto* rt = c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
    if (!rt) return Vector2(-1, -1);
    const engine::Rect r = rt->WorldRect();
    return Vector2(r.x + r.width / 2, r.y + r.height / 2);
}

float Dist(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The item ids in display order. A null entry becomes -99, which cannot be mistaken for the -1
// carried by the empty entry.
std::vector<int> Ids(const UIWeaponAttachPanel& p) {
    std::vector<int> out;
    for (const auto& e : p._subItems) out.push_back(e ? e->ItemID : -99);
    return out;
}

// Reads the indicator's own active flag and not its parents', so the choice can be checked while
// the panel is still closed.
bool Selected(UIWeaponAttachPanelElement* e) {
    return e && e->_selectedIndicator && e->_selectedIndicator->activeSelf();
}

// Brings up the start scene with account 42 signed in and prime on. Tests call Open to get a
// weapon's editor and then reach its panels through Panel.
class AttachEditor : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The drawing engine must be running before the scene loads. The result is kept so that
        // the picture test can skip itself; the other tests leave picture false and never ask for
        // it.
        if (picture) pictures = StartPictureEngine(1280, 720);
        ASSERT_TRUE(LoadScene("start"));
        Step();
        StepSeconds(4.5f);
        ASSERT_NE(GUIPreview::cs, nullptr);
        // Account and prime are set after the scene has run, so the values hold whatever the
        // scene's start did to them.
        Main::gid = 42;
        Main::prime = 1;
    }
    // The preview of weapon `id` at `level`, the editor built.
    std::shared_ptr<InvItem> Open(int id, int level) {
        // The level goes in before the preview opens, because the editor decides its locks from it
        // while it is being built.
        GUIInv::wpload = true;
        GUIInv::wp[static_cast<size_t>(id)] = level;
        // A preview still open is closed first. That stores its weapon's choices, so opening the
        // same weapon twice in a row carries them over.
        if (GUIPreview::show) GUIPreview::SetPreview(0, nullptr, -1);
        Step();
        auto it = std::make_shared<InvItem>(0, id, InvItem::kBuiltInUid, 0, "_", 0);
        it->info = Items::iteminfo[static_cast<size_t>(id)];
        GUIPreview::SetPreview(1, it, -1);
        Step(4);
        StepSeconds(0.5f);  // past the spin-in
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The editor must hold this very object: tests read the choices back from the
        // returned item's attcfg.
        EXPECT_TRUE(GUIPrevAttach::cs && GUIPrevAttach::stored_item == it);
        return it;
    }
    // Null for a slot that got no panel. The pointer is borrowed from the current editor, so fetch
    // it again after each Open.
    static UIWeaponAttachPanel* Panel(Slot s) { return GUIPrevAttach::cs->panel[s].get(); }

    bool picture = false;
    bool pictures = false;
};

// A step counts as passed when its index is below the weapon's level: level 1 passes step 0, level
// 3 does not pass step 3. The level handed back is the index of the step that decided, or -1 if
// none did.
TEST_F(AttachEditor, LockRuleFollowsTheLevelsTheWeaponPassed) {
    auto it = std::make_shared<InvItem>(0, 1, InvItem::kBuiltInUid, 0, "_", 0);
    // IsLockedAttach is given just the attachment; the weapon whose level counts, id 1 here, comes
    // from the stored item.
    GUIPrevAttach::stored_item = it;
    GUIInv::wpload = true;
    // Step 0 gives item 100 free; item 101 is the prime reward of step 1 and the free one of step 3.
    auto content = [](int id) {
        auto c = std::make_shared<GameClass::ProgressContent>();
        c->unlock_id = id;
        return c;
    };
    GUIPrevProgress::LevelTable t;
    // Step 2 gets an object but no reward, so the search also has to get past a step whose two
    // contents are both null.
    for (int i = 0; i < 4; ++i) t.wp[static_cast<size_t>(i)] = std::make_shared<GameClass::WeaponProgress>();
    t.wp[0]->fc = content(100);
    t.wp[1]->pc = content(101);
    t.wp[3]->fc = content(101);
    t.wpcount = 4;
    struct Case {
        const char* what;
        int gid, prime, weaponLevel, item, wpcount;
        bool locked;
        int level;
    };
    // Item 101 shows the order of the search. With prime, the match at step 1 is overruled by the
    // free one at step 3, so level 4 unlocks it and level 3 does not. Without prime, the match at
    // step 1 settles it as locked with -1, even at weapon level 9.
    for (const Case& c : {
             Case{"signed out", 0, 1, 9, 100, 4, true, -1},
             Case{"free step passed", 42, 0, 1, 100, 4, false, 0},
             Case{"free step not passed", 42, 0, 0, 100, 4, true, 0},
             Case{"the later free step decides", 42, 1, 4, 101, 4, false, 3},
             Case{"prime step passed, free step not", 42, 1, 3, 101, 4, true, 3},
             Case{"prime match without prime", 42, 0, 9, 101, 4, true, -1},
             Case{"no step rewards it", 42, 1, 9, 102, 4, true, -1},
             Case{"no steps", 42, 1, 9, 100, 0, true, -1},
         }) {
        Main::gid = c.gid;
        Main::prime = c.prime;
        GUIInv::wp[1] = c.weaponLevel;
        // The four steps stay filled in while the count changes, so the case with count 0 shows
        // that wpcount bounds the search, not the pointers.
        t.wpcount = c.wpcount;
        GUIPrevProgress::levels = t;
        GameClass::BaseItemInfo item(c.item, 1, "M");
        // No case expects 7, so a result of -1 proves that the function writes its out parameter
        // even when it finds nothing.
        int level = 7;
        EXPECT_EQ(GUIPrevAttach::IsLockedAttach(&item, level), c.locked) << c.what;
        EXPECT_EQ(level, c.level) << c.what;
    }
}

TEST_F(AttachEditor, AWeaponGetsAPanelPerSlotWithSomethingToChoose) {
    // The rifle's levels give scope 120 as step 1's prime reward and 121 as step 3's.
    Open(1, 2);
    struct Expect {
        Slot slot;
        const char* head;
        std::vector<int> ids;
    };
    // The first id, -1, is the empty entry that takes an attachment off; the weapon's attachments
    // for that slot follow in rising order.
    for (const Expect& e : {Expect{kMuzzle, "MUZZLE", {-1, 100, 101, 102}},
                            Expect{kScope, "SCOPE", {-1, 120, 121, 122, 123, 124}}}) {
        UIWeaponAttachPanel* p = Panel(e.slot);
        ASSERT_TRUE(p) << e.head;
        std::string lower = e.head;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The name ends in the panel's instance id, which differs from run to run, so the expected
        // text is built from the panel itself.
        EXPECT_EQ(p->gameObject()->name, "panel_" + lower + std::to_string(p->GetInstanceID()));
        EXPECT_EQ(p->_activeHead->text, Lang::GetString(e.head));
        EXPECT_EQ(Ids(*p), e.ids) << e.head;
        EXPECT_FALSE(p->IsOpened);
        for (size_t k = 0; k < p->_subItems.size(); ++k) {
            auto* rt = dynamic_cast<engine::RectTransform*>(p->_subItems[k]->transform());
            // Entries hang below the head 65 units apart: entry 0 at -65, entry 1 at -130, entry 2
            // at -195. They are in place even while the panel is closed.
            EXPECT_EQ(rt->anchoredPosition, Vector2(0, -65.0f * static_cast<float>(k) - 65)) << e.head << k;
        }
    }
    for (int s = 0; s < 5; ++s) {
        ASSERT_TRUE(Panel(static_cast<Slot>(s))) << s;
        auto* rt = dynamic_cast<engine::RectTransform*>(Panel(static_cast<Slot>(s))->transform());
        EXPECT_EQ(rt->anchoredPosition, GUIPrevAttach::catposition[static_cast<size_t>(s)]) << s;
    }
    // Locks: 100 is rewarded by no step; 120 is passed with prime; 121 is not reached yet.
    UIWeaponAttachPanel* scope = Panel(kScope);
    // A panel knows its own entries alone: 100 is a muzzle, so the scope panel returns null for
    // it.
    EXPECT_TRUE(scope->TryGetSubPanelAttachById(100) == nullptr);
    EXPECT_TRUE(Panel(kMuzzle)->TryGetSubPanelAttachById(100)->_lockedImage->activeSelf());
    EXPECT_FALSE(scope->TryGetSubPanelAttachById(120)->_lockedImage->activeSelf());
    EXPECT_TRUE(scope->TryGetSubPanelAttachById(121)->_lockedImage->activeSelf());
    // A locked entry is shown but its button is off; that is what makes a click on it do nothing.
    EXPECT_FALSE(scope->TryGetSubPanelAttachById(121)->MainButton()->interactable);
    EXPECT_TRUE(Selected(scope->TryGetSubPanelAttach(0))) << "nothing stored: the empty entry is chosen";

    // The equip bar: one step per slot with a bone; the stats: three bars of base values.
    EXPECT_EQ(GUIPrevAttach::cs->equipSlider->maxValue, 5);
    EXPECT_EQ(GUIPrevAttach::cs->equipRT->sizeDelta, Vector2(160, 32));
    // Index 0 holds the weapon shown in the preview; its bones and base values are what the bars
    // and lines are compared with.
    const auto& w = *Shooter::weapon[0];
    ASSERT_EQ(GUIPrevAttach::cs->barttxline.size(), 3u);
    const auto& bars = GUIPrevAttach::cs->barttxline;
    EXPECT_EQ(bars[0].tLabel->text, Lang::GetString("DAMAGE"));
    // The bar stops at 100 but the number beside it does not: damage 120 would fill the bar and
    // still read "120".
    EXPECT_EQ(bars[0].slider->value, static_cast<float>(std::min(w.damage, 100)));
    EXPECT_EQ(bars[0].tStat->text, std::to_string(w.damage));
    EXPECT_EQ(bars[2].slider->maxValue, 80);
    EXPECT_EQ(bars[2].tStat->text, std::to_string(w.magazine));

    // Every line joins the bone's screen point to its panel's self image.
    ASSERT_TRUE(UILine::lolist);
    ASSERT_EQ(UILine::lolist->size(), 5u);
    // Frames have to pass and the canvases have to be laid out before measuring, or the dots and
    // panels could still report old rectangles.
    Step(2);
    engine::CanvasSystem::UpdateCanvases();
    engine::Camera* cam = UILine::ScreenCamera();
    ASSERT_TRUE(cam);
    // The bones are listed in slot order because the loop uses one index for the bones, the lines
    // and the panels.
    const Transform* bones[] = {w.trBoneMuzzle.get(), w.trBoneForegrip.get(), w.trBoneMagazine.get(),
                                w.trBoneScope.get(), w.trBoneStock.get()};
    for (size_t s = 0; s < 5; ++s) {
        const auto& lo = (*UILine::lolist)[s];
        const Vector3 b = cam->WorldToScreenPoint(bones[s]->position());
        // The start dot lies on the canvas and the bone in the world, so the bone is projected to
        // the screen first. The tolerance of 1.5 absorbs rounding.
        EXPECT_LT(Dist(Centre(lo->goDotStart->transform()), Vector2(b.x, b.y)), 1.5f) << s;
        EXPECT_LT(
            Dist(Centre(lo->goDotEnd->transform()), Centre(GUIPrevAttach::cs->panel[s]->_selfImage.get())),
            1.5f)
            << s;
    }

    // A knife-like weapon gets one bar.
    Open(3, 0);
    EXPECT_EQ(GUIPrevAttach::cs->barttxline.size(), 1u);
}

// Follows one choice through its whole life: clicked, put into the item's aid, fitted on the
// model, written to the settings on close and read back on the next opening.
TEST_F(AttachEditor, ChoicesFitAtOnceAndAreStoredOnClose) {
    auto item = Open(1, 2);
    UIWeaponAttachPanel* scope = Panel(kScope);
    ASSERT_TRUE(scope && GUIPrevProgress::cs && GUIPrevProgress::cs->goPanel);
    Click(scope->ActiveButton()->gameObject());
    EXPECT_TRUE(scope->IsOpened);
    EXPECT_FALSE(GUIPrevProgress::cs->goPanel->activeSelf()) << "the level strip steps aside";
    auto* ttx = dynamic_cast<engine::RectTransform*>(GUIPrevAttach::cs->goPanelTTX->transform());
    // The move takes time. After the wait the panel must sit exactly on its end position, hence
    // the comparison without a tolerance.
    StepSeconds(0.3f);
    EXPECT_EQ(ttx->anchoredPosition.y, GUIPrevAttach::posDownTTX) << "the stats panel moves down";
    // Another panel opened closes this one.
    Click(Panel(kMuzzle)->ActiveButton()->gameObject());
    EXPECT_FALSE(scope->IsOpened);
    Click(scope->ActiveButton()->gameObject());
    ASSERT_TRUE(scope->IsOpened);

    // The weapon is at level 2 and 121 is the reward of step 3, so it is still locked.
    Click(scope->TryGetSubPanelAttachById(121)->gameObject());
    EXPECT_EQ(item->attcfg->aid[kScope], 0) << "a locked entry takes no click";
    Click(scope->TryGetSubPanelAttachById(120)->gameObject());
    EXPECT_EQ(item->attcfg->aid[kScope], 120);
    EXPECT_TRUE(Shooter::weapon[0]->goScope) << "fitted on the model";
    EXPECT_TRUE(Selected(scope->TryGetSubPanelAttachById(120)));
    EXPECT_FALSE(Selected(scope->TryGetSubPanelAttach(0)));
    // The bar counts filled slots: one scope gives 1, and taking it off below brings back 0.
    EXPECT_EQ(GUIPrevAttach::cs->equipSlider->value, 1);
    EXPECT_FALSE(Prefs::HasKey("qv_inv_1_3_42")) << "stored only on close";
    Click(scope->ActiveButton()->gameObject());
    EXPECT_FALSE(scope->IsOpened);
    EXPECT_TRUE(GUIPrevProgress::cs->goPanel->activeSelf());
    StepSeconds(0.3f);
    EXPECT_EQ(ttx->anchoredPosition.y, GUIPrevAttach::posTopTTX);

    // Closing does two things in this order: it saves the choices of the stored item, then lets go
    // of that item.
    GUIPreview::SetPreview(0, nullptr, -1);
    // The fallback of -1 keeps a missing key apart from a stored 0.
    EXPECT_EQ(Prefs::GetInt("qv_inv_1_3_42", -1), 120);
    EXPECT_FALSE(GUIPrevAttach::stored_item);

    // Opened again the stored scope is fitted; the empty entry takes it off again.
    item = Open(1, 2);
    // Opening built a new editor and a new item, so the old panel pointer is of no use, and the
    // 120 seen below can only have come from the settings.
    scope = Panel(kScope);
    EXPECT_TRUE(Selected(scope->TryGetSubPanelAttachById(120)));
    EXPECT_TRUE(Shooter::weapon[0]->goScope);
    // The empty entry has no item behind it, so null goes in as the item; the slot returns to 0
    // and the scope leaves the model.
    GUIPrevAttach::ApplyAttach(scope, scope->TryGetSubPanelAttach(0), nullptr);
    EXPECT_EQ(item->attcfg->aid[kScope], 0);
    EXPECT_FALSE(Shooter::weapon[0]->goScope);
    EXPECT_EQ(GUIPrevAttach::cs->equipSlider->value, 0);
}

// A weapon with a default scope is never without one: 0 in aid stands for the default, so storing
// 125 means the same as storing nothing and is turned into 0 on loading.
TEST_F(AttachEditor, TheDefaultScopeCountsAsNone) {
    // The sniper rifle: default scope 125 and one more, 126; bones for four slots but nothing else
    // to choose.
    struct Case {
        const char* what;
        int stored;
        int keeps;       // aid afterwards
        int selectedId;  // the entry shown as chosen, 0 none
    };
    // The last case keeps an id that the panel does not list: 122 stays in aid and a scope is
    // still on the model, but neither entry is marked as chosen.
    for (const Case& c :
         {Case{"nothing stored", 0, 0, 125}, Case{"the default stored", 125, 0, 125},
          Case{"the other scope", 126, 126, 126}, Case{"a scope no longer offered", 122, 122, 0}}) {
        // Closing stores the open weapon's choices: close before writing the stored one.
        GUIPreview::SetPreview(0, nullptr, -1);
        Prefs::SetInt("qv_inv_34_3_42", c.stored);
        auto item = Open(34, 0);
        // A bone alone does not make a panel; there must also be something to choose. The equip
        // bar counts differently, by bones, and so runs to 4 below.
        EXPECT_FALSE(Panel(kMuzzle) || Panel(kForegrip) || Panel(kMagazine) || Panel(kStock)) << c.what;
        UIWeaponAttachPanel* scope = Panel(kScope);
        ASSERT_TRUE(scope) << c.what;
        EXPECT_EQ(Ids(*scope), (std::vector<int>{125, 126})) << c.what << ": no empty entry";
        EXPECT_EQ(scope->_subItems[0]->_name->text,
                  Lang::GetString("BASIC") + "\r\n" + Lang::GetString(Items::iteminfo[125]->codename));
        EXPECT_EQ(GUIPrevAttach::cs->equipSlider->maxValue, 4) << "slots with a bone count";
        EXPECT_EQ(item->attcfg->aid[kScope], c.keeps) << c.what;
        EXPECT_TRUE(Shooter::weapon[0]->goScope) << c.what;
        for (int id : {125, 126})
            EXPECT_EQ(Selected(scope->TryGetSubPanelAttachById(id)), id == c.selectedId) << c.what << id;
    }
    // Choosing the default entry fits the default scope and stores none.
    auto item = Open(34, 0);
    UIWeaponAttachPanel* scope = Panel(kScope);
    // Opening the weapon again first saved and then loaded the 122 of the last case, so this
    // choice really has to change the slot to 0.
    GUIPrevAttach::ApplyAttach(scope, scope->TryGetSubPanelAttachById(125), nullptr);
    EXPECT_EQ(item->attcfg->aid[kScope], 0);
    EXPECT_TRUE(Selected(scope->TryGetSubPanelAttachById(125)));
    EXPECT_TRUE(Shooter::weapon[0]->goScope);
}

// Yaw follows the sideways movement one to one with its sign reversed: 10 gives -10. Pitch is half
// the upward movement, reversed: -20 gives 10. A movement of -200 would give 100 and is held at
// 30.
TEST_F(AttachEditor, OneMovingTouchAboveTheBottomTurnsTheWeapon) {
    Open(1, 0);
    Transform* model = Shooter::weapon[0]->goWeapon->transform();
    // The zone's height is scaled to the screen, so the touches are placed relative to the scaled
    // value: 5 above it counts, 1 below it does not.
    const float zone = GUIM::YRES(GUIPrevAttach::kTurnZone);
    auto touch = [](float y, Vector2 d) {
        engine::Touch t;
        t.position = Vector2(400, y);
        t.deltaPosition = d;
        t.phase = engine::TouchPhase::Moved;
        return t;
    };
    struct Case {
        const char* what;
        std::vector<engine::Touch> touches;
        float pitch, yaw;  // change
    };
    const engine::Touch up = touch(zone + 5, Vector2(10, -20));
    for (const Case& c :
         {Case{"one touch above", {up}, 10, -10},
          Case{"in the bottom zone", {touch(zone - 1, {10, -20})}, 0, 0}, Case{"two fingers", {up, up}, 0, 0},
          Case{"not moving", {touch(zone + 5, {0, 0})}, 0, 0},
          Case{"pitch clamped", {touch(zone + 5, {0, -200})}, 30, 0}}) {
        // Each case starts from pitch 0 and yaw 100, so turns do not add up and the yaw stays well
        // away from the wrap at 360.
        model->SetLocalEulerAngles(Vector3(0, 100, 0));
        GUIPrevAttach::cs->TurnWeapon(c.touches);
        const Vector3 e = model->localEulerAngles();
        // Euler angles may come back as 0 to 360, where a slight downward tilt reads as almost
        // 360. This maps them to a signed value: 350 becomes -10.
        const float pitch = e.x > 180 ? e.x - 360 : e.x;
        EXPECT_NEAR(pitch, c.pitch, 0.01f) << c.what;
        EXPECT_NEAR(e.y, 100 + c.yaw, 0.01f) << c.what;
    }
}

TEST_F(AttachEditor, ScopeChangesPutTheStoredSkinOnAgain) {
    int skin = 0;
    // Takes the first skin that belongs to weapon 1, so the test does not depend on a fixed skin
    // id. Ids without a skin give null and are passed over.
    for (int id = 1; id < 256 && !skin; ++id)
        if (auto k = WSkin::Get(id); k && k->it && k->it->id == 1) skin = id;
    ASSERT_GT(skin, 0) << "a skin of the rifle";
    Open(1, 2);
    auto* mr = Shooter::weapon[0]->goWeapon->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(mr);
    // A texture no skin uses. It is put on the model before each change: if it is gone afterwards
    // a skin was put on again, if it is still there the material was left alone.
    auto marker = engine::Texture2D::Create(2, 2);
    struct Case {
        const char* what;
        int storedSkin;
        Slot slot;
        int item;  // 0: the empty entry
        bool skinned;
    };
    // The cases share one editor, so order matters: the scope removed in the second case is the
    // one fitted in the first, and the last fits it again with no skin stored.
    for (const Case& c :
         {Case{"scope fitted", skin, kScope, 120, true}, Case{"scope removed", skin, kScope, 0, true},
          Case{"muzzle fitted", skin, kMuzzle, 100, false}, Case{"no stored skin", 0, kScope, 120, false}}) {
        Prefs::SetInt("qvx_inv_weaponskin_wid1_42", c.storedSkin);
        mr->material()->SetTexture("_MainTex", marker);
        UIWeaponAttachPanel* p = Panel(c.slot);
        GUIPrevAttach::ApplyAttach(p,
                                   c.item ? p->TryGetSubPanelAttachById(c.item) : p->TryGetSubPanelAttach(0),
                                   c.item ? Items::GetItem(c.item) : nullptr);
        EXPECT_EQ(mr->material()->mainTexture() != marker, c.skinned) << c.what;
    }
}

class AttachEditorPicture : public AttachEditor {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which reads the flag to decide whether to start the
        // drawing engine.
        picture = true;
        AttachEditor::SetUp();
    }
};

TEST_F(AttachEditorPicture, PanelsAndLinesOverTheWeapon) {
    if (!pictures) GTEST_SKIP() << "no OpenGL on this machine";
    Open(1, 2);
    StepSeconds(1);
    // The pictures are saved for a person to look at; the test itself checks just that a capture
    // was made, first with the panels closed and then with the scope panel open.
    auto closed = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(closed);
    SavePng(*closed, "preview_levels.png");
    Click(Panel(kScope)->ActiveButton()->gameObject());
    StepSeconds(0.5f);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "preview_attach.png");
}

}  // namespace
