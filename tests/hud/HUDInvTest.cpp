// The carried weapon slots: replacing a weapon, its attachments and skin, the HUD's slot icons and
// an item the catalogue lacks.
#include <memory>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/TEX.h"
#include "core/WeaponSkin.h"
#include "engine/render/Material.h"
#include "hud/HUDInv.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/FakeWeaponModel.h"
#include "weapons_data/WSkin.h"

namespace {

using hudtest::Near;

// Puts weapons into the carried slots through HUDInv and checks the three places that must agree:
// HUDInv::wpn, the first-person weapon in Shooter::weapon and the slot icons on the HUD. The
// fixture fills a small catalogue of weapons with fake models, one attachment for each of five
// categories, and a single skin at index 1. AddWeapon looks its ids up in these static tables, so
// they must be filled before the first call. Slots run from 0 to 5, but just the first four have
// icons.
class CarriedSlots : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        TEX::Init();  // a skin whose picture is missing shows the grey texture
        icon = engine::Texture2D::Create(64, 32);
        for (int id : {5, 40, 69, 76, 79, 63}) Weapon(id);
        // The ids rise by 10 with the category, so the attachment in place k of a weapon can be
        // checked as 100 + 10 * k.
        for (auto [id, cat] : {std::pair{100, 1}, {110, 2}, {120, 3}, {130, 4}, {140, 5}})
            Items::iteminfo[id] =
                std::make_shared<GameClass::BaseItemInfo>(id, cat, "att" + std::to_string(id));
        // The skin is registered for item 5, yet the skin test also applies it to items 69, 76 and
        // 79.
        auto s = std::make_shared<GameClass::WeaponSkin>(1, Items::iteminfo[5], "skin", "nosuch", 0, 0);
        // A weapon's skin number is the index into this table, so entry 0 stays null and the skin
        // sits at 1.
        WSkin::skin.assign(2, nullptr);
        WSkin::skin[1] = s;
    }
    void Weapon(int id) {
        auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "w" + std::to_string(id));
        it->icon = it->icon_gs = icon;
        it->vIcon = Vector2(64, 32);
        it->vProp = 2;
        it->pgo = testsupport::FakeWeaponModel();
        Items::iteminfo[id] = it;
    }
    // Whether the renderer's own material carries the skin's texture.
    static bool Skinned(const Ref<GameObject>& go) {
        // A missing object or renderer counts as not skinned, so a false result does not prove
        // that the part exists.
        auto* mr = go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
        auto m = mr ? mr->material() : nullptr;
        return m && m->mainTexture() && m->mainTexture() != nullptr;
    }
    std::shared_ptr<engine::Texture2D> icon;
};

TEST_F(CarriedSlots, AddingReplacesTheOldWeaponBeforeBuildingTheNew) {
    // The arguments are slot, item, uid and skin, then the five attachment ids in the order in
    // which they are stored in ait.
    HUDInv::AddWeapon(0, 5, 777, 0, 100, 110, 120, 130, 140);
    ASSERT_TRUE(HUDInv::wpn[0] && Shooter::weapon[0]);
    EXPECT_EQ(HUDInv::wpn[0]->uid, 777);
    EXPECT_EQ(HUDInv::wpn[0]->zone, 0);
    EXPECT_EQ(HUDInv::wpn[0]->slot, 0);
    const auto& ait = Shooter::weapon[0]->ait;
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(ait[k]) << k;
        EXPECT_EQ(ait[k]->id, 100 + 10 * k) << "muzzle, foregrip, magazine, scope, stock";
    }
    // Copied out because the slot's entry is replaced by the next AddWeapon; the copy shows
    // whether the old object was really destroyed.
    Ref<GameObject> old = Shooter::weapon[0]->go;
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->activeSelf()) << "built put away";

    HUDInv::AddWeapon(0, 40, 12, 0, 0, 0, 0, 0, 0);
    // Destruction may wait for the end of the frame, so the old object is checked after a step.
    Step();
    EXPECT_FALSE(old) << "the old weapon is gone";
    ASSERT_TRUE(Shooter::weapon[0]);
    EXPECT_EQ(Shooter::weapon[0]->it->id, 40);
    EXPECT_EQ(Shooter::weapon[0]->uid, 12);
    for (const auto& a : Shooter::weapon[0]->ait) EXPECT_FALSE(a) << "ids of 0 fit nothing";
    EXPECT_EQ(HUDInv::wpn[0]->info->id, 40);
}

TEST_F(CarriedSlots, TheSkinGoesOnTheModelAndOnTheKnivesParts) {
    struct Case {
        int item;
        bool stock, magazine;
    } cases[] = {{69, true, true}, {76, false, true}, {79, false, true}, {5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The cases share slot 1, so each one also replaces the weapon of the case before and must
        // not inherit its skinned parts.
        HUDInv::AddWeapon(1, c.item, 777, 1, 0, 0, 0, 0, 0);
        const auto& w = Shooter::weapon[1];
        ASSERT_TRUE(w);
        EXPECT_TRUE(Skinned(w->goWeapon)) << "the weapon model";
        EXPECT_EQ(Skinned(w->goStock), c.stock);
        EXPECT_EQ(Skinned(w->goMagazine), c.magazine);
    }
    // Item 69 again, now with skin 0: the same model must come up without the texture it had in
    // the first case.
    HUDInv::AddWeapon(1, 69, 777, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(Skinned(Shooter::weapon[1]->goWeapon)) << "no skin below 1";
}

TEST_F(CarriedSlots, SlotIconsForTheFirstFourSlotsOnly) {
    // Slots 4 and 5 are filled too, although they have no icon, so the icon code must cope with a
    // slot beyond its four widgets.
    for (int slot = 0; slot < 6; ++slot) HUDInv::AddWeapon(slot, 63, 777, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hud->imgSlot[i]->sprite, icon) << i;
        EXPECT_TRUE(Near(hud->imgSlot[i]->color, Color::white())) << i;
        EXPECT_GT(hud->rtSlot[i]->sizeDelta.x, 0.0f) << i;
    }
    HUDInv::ClearWeapon(2);
    EXPECT_FALSE(HUDInv::wpn[2]);
    EXPECT_FALSE(Shooter::weapon[2]);
    EXPECT_TRUE(Near(hud->imgSlot[2]->color, Color(0, 0, 0, 0))) << "the melee icon hides";
    EXPECT_EQ(hud->imgSlot[2]->sprite, icon) << "its picture stays until the next weapon";
    // Clearing a slot without an icon must leave the others alone; slot 2 is left out of the check
    // because it was cleared above.
    HUDInv::ClearWeapon(5);
    for (int i : {0, 1, 3}) EXPECT_TRUE(Near(hud->imgSlot[i]->color, Color::white())) << i;

    HUDInv::ClearWeapons();
    HUDInv::ClearWeapons();  // on an empty table only the icons are blanked again
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(hud->imgSlot[i]->color, Color(0, 0, 0, 0))) << i;
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(HUDInv::wpn[i] || Shooter::weapon[i]) << i;
}

TEST_F(CarriedSlots, AnUnknownItemEmptiesTheSlotAndBlanksItsIcon) {
    HUDInv::AddWeapon(0, 5, 777, 0, 0, 0, 0, 0, 0);
    // The slot holds a weapon beforehand, so this shows that an unknown id empties it and does not
    // keep the old one. The two calls after it use slots just outside 0 to 5.
    HUDInv::AddWeapon(0, 9999, 777, 0, 0, 0, 0, 0, 0);
    HUDInv::AddWeapon(6, 5, 777, 0, 0, 0, 0, 0, 0);
    HUDInv::AddWeapon(-1, 5, 777, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(HUDInv::wpn[0]);
    EXPECT_FALSE(Shooter::weapon[0]);
    EXPECT_TRUE(Near(hud->imgSlot[0]->color, Color(0, 0, 0, 0)));
}

TEST_F(CarriedSlots, RefillFillsTheFirstPersonWeaponOnly) {
    HUDInv::AddWeapon(3, 63, 777, 0, 0, 0, 0, 0, 0);
    // Set before the refill, which loads the clip from it: the clip becomes 1, while the backpack
    // gets 4.
    Shooter::weapon[3]->magazine = 1;
    HUDInv::RefillWeapons();
    EXPECT_EQ(Shooter::weapon[3]->_clip, 1);
    EXPECT_EQ(Shooter::weapon[3]->_backpack, 4);
    HUDInv::RefillWeapon(4);  // an empty slot
    // Slot 9 lies outside the table; neither this call nor the one on the empty slot may create a
    // weapon.
    HUDInv::RefillWeapon(9);
    EXPECT_FALSE(Shooter::weapon[4]);
}

}  // namespace
