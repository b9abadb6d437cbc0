// Weapon records: the first-person weapon's placement defaults, its fire-mode cycles, refills,
// rest pose, and the third-person weapon's removal, placement and death-camera copy.
#include <gtest/gtest.h>

#include "combat/DeathCam.h"
#include "core/BaseItemInfo.h"
#include "core/Layers.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "core/WeaponObject.h"
#include "tests/support/EngineFixture.h"

using GameClass::BaseItemInfo;
using GameClass::PlayerWeaponObject;
using GameClass::WeaponObject;

namespace {

// Compares for equality without a tolerance, since these are stored constants and not computed
// values; even a change in the last digit is meant to show.
void ExpectExact(const Vector3& v, float x, float y, float z, const char* what) {
    EXPECT_EQ(v.x, x) << what;
    EXPECT_EQ(v.y, y) << what;
    EXPECT_EQ(v.z, z) << what;
}

// The vlhand pair repeats the lhand values, while the alhand pair shares the position but has its
// own rotation. A change to one pair is therefore not automatically right for the others.
TEST(WeaponObjectTest, PlacementDefaultsAreExact) {
    WeaponObject w;
    ExpectExact(w.camera_pos, 0.4f, -0.4f, 0.8f, "camera_pos");
    ExpectExact(w.lhand_pos, -0.599f, -0.387f, 0.024f, "lhand_pos");
    ExpectExact(w.lhand_rot, 358, 318, 206, "lhand_rot");
    ExpectExact(w.rhand_pos, -0.039f, -0.137f, -0.986f, "rhand_pos");
    ExpectExact(w.rhand_rot, 270, 270, 0, "rhand_rot");
    ExpectExact(w.weapon_pos, 11.75f, -0.98f, 3.58f, "weapon_pos");
    ExpectExact(w.weapon_rot, 90, 0, 0, "weapon_rot");
    ExpectExact(w.weapon_scl, 0.7407364f, 0.7407364f, 0.7407364f, "weapon_scl");
    ExpectExact(w.vlhand_pos, -0.599f, -0.387f, 0.024f, "vlhand_pos");
    ExpectExact(w.vlhand_rot, 358, 318, 206, "vlhand_rot");
    ExpectExact(w.alhand_pos, -0.599f, -0.387f, 0.024f, "alhand_pos");
    ExpectExact(w.alhand_rot, 324, 299, 208, "alhand_rot");
    EXPECT_EQ(w.magazineuse.size(), 32u) << "the reader takes its key count from the array";
    EXPECT_EQ(w.scopeuse.size(), 16u);
}

TEST(WeaponObjectTest, FireModeCyclesByFamily) {
    struct Case {
        int family;
        int start;
        bool toggles;
        int after;  // mode after one toggle
    };
    // A mode outside a family's cycle is brought back into it: family 2 sends 2 to 0, family 3
    // sends 7 to 0 and family 4 sends 0 to 1. Families that do not switch return false and keep
    // the mode.
    const Case cases[] = {
        {0, 0, false, 0}, {1, 1, false, 1}, {1, 2, false, 2},                   // no switching
        {2, 0, true, 1},  {2, 1, true, 0},  {2, 2, true, 0},                    // 0 <-> 1
        {3, 0, true, 1},  {3, 1, true, 2},  {3, 2, true, 0},  {3, 7, true, 0},  // 0 -> 1 -> 2 -> 0
        {4, 1, true, 2},  {4, 2, true, 1},  {4, 0, true, 1},                    // 1 <-> 2
        {5, 1, false, 1},
    };
    for (const auto& c : cases) {
        WeaponObject w;
        w.firemode = c.family;
        w._mode = c.start;
        EXPECT_EQ(w.ToggleMode(), c.toggles) << c.family << "/" << c.start;
        EXPECT_EQ(w._mode, c.after) << c.family << "/" << c.start;
    }
}

TEST(WeaponObjectTest, ResetModeGivesTheFamilyDefault) {
    const int expected[] = {0, 1, 1, 1, 1};
    for (int family = 0; family < 5; ++family) {
        WeaponObject w;
        w.firemode = family;
        // No family has 2 as its default, so each expected value shows that ResetMode wrote the
        // mode. The same start value below shows that an unknown family does not write it.
        w._mode = 2;
        w.ResetMode();
        EXPECT_EQ(w._mode, expected[family]) << family;
    }
    for (int family : {-1, 5}) {
        WeaponObject w;
        w.firemode = family;
        w._mode = 2;
        w.ResetMode();
        EXPECT_EQ(w._mode, 2) << "family " << family << " leaves the mode";
    }
}

TEST(WeaponObjectTest, RefillUsesTheExtendedMagazineOnlyForSubKindsTwoAndThree) {
    struct Case {
        int subid;  // -1: no magazine fitted
        int clip;
    };
    // The reserve is four times the clip that was chosen: 4 * 30 = 120 normally and 4 * 45 = 180
    // with the extended magazine. With slot 2 empty the normal size applies.
    const Case cases[] = {{-1, 30}, {0, 30}, {1, 30}, {2, 45}, {3, 45}, {4, 30}};
    for (const auto& c : cases) {
        WeaponObject w;
        w.magazine = 30;
        w.magazine_ext = 45;
        if (c.subid >= 0) {
            w.ait[2] = std::make_shared<BaseItemInfo>(120, 3, "MAG");
            w.ait[2]->subid = c.subid;
        }
        // A sub-kind 2 muzzle must not count as a magazine.
        w.ait[0] = std::make_shared<BaseItemInfo>(100, 1, "MUZZLE");
        w.ait[0]->subid = 2;
        w.Refill();
        EXPECT_EQ(w._clip, c.clip) << c.subid;
        EXPECT_EQ(w._backpack, 4 * c.clip) << c.subid;
    }
    WeaponObject huge;
    // Four times 2^30 is 2^32, which does not fit an int and would wrap to 0 in 32 bits. The
    // reserve stops at the largest int instead.
    huge.magazine = 1 << 30;
    huge.Refill();
    EXPECT_EQ(huge._backpack, std::numeric_limits<int>::max()) << "the reserve saturates";
}

class WeaponSceneTest : public testsupport::EngineFixture {
protected:
};

TEST_F(WeaponSceneTest, RestoreAnimationPutsExistingPartsBack) {
    WeaponObject w;
    w.goMagazine = GameObject::Create("mag");
    // The part starts away from its rest pose, so the check below fails if nothing is moved.
    w.goMagazine->transform()->SetLocalPosition(Vector3(5, 5, 5));
    w.vMagazinePos = Vector3(1, 2, 3);
    w.vMagazineRot = Vector3(0, 90, 0);
    w.RestoreAnimation();  // no stock part: left alone
    EXPECT_NEAR((w.goMagazine->transform()->localPosition() - Vector3(1, 2, 3)).magnitude(), 0, 1e-5f);
    EXPECT_NEAR(w.goMagazine->transform()->localEulerAngles().y, 90, 1e-3f);
}

TEST_F(WeaponSceneTest, RemoveDestroysModelAndCopyEvenWithoutModel) {
    // Store is not called here, so there is no model. Remove must still get as far as the
    // first-person copy and not return early.
    PlayerWeaponObject bare(1, 5, nullptr);
    bare.deathCamWeapon = std::make_shared<WeaponObject>();
    Ref<GameObject> copy = GameObject::Create("fpv");
    bare.deathCamWeapon->go = copy;
    bare.Remove();
    Step();
    EXPECT_FALSE(copy) << "the first-person copy goes without a model too";

    PlayerWeaponObject pwo(0, 5, nullptr);
    GameObject* model = GameObject::Create("weapon_ak");
    pwo.Store(model);
    EXPECT_EQ(pwo.trWeapon.get(), model->transform());
    Ref<GameObject> h = model;
    pwo.Remove();
    // The rename happens at once while the object lasts until the step, so the raw pointer can
    // still be read here. After the step the Ref is the one to ask.
    EXPECT_EQ(model->name, "weapon_ak_del");
    Step();
    EXPECT_FALSE(h);

    PlayerWeaponObject none(2, 0, nullptr);
    none.Remove();  // nothing to destroy
}

TEST_F(WeaponSceneTest, SetPositionPutsTheFlashesOutOnlyWithAPlayer) {
    PlayerWeaponObject pwo(0, 5, nullptr);
    // One flash is set and the other left null, so switching the flashes off has to pass over a
    // missing one.
    pwo.goMuzzle[0] = GameObject::Create("flash0");  // flash 1 missing
    pwo.bMuzzle = true;
    // Without a player the call leaves the muzzle flag and the flash object as they were. A
    // default PlayerData is enough to have both switched off below.
    pwo.SetPosition(0, nullptr);
    EXPECT_TRUE(pwo.bMuzzle);
    EXPECT_TRUE(pwo.goMuzzle[0]->activeSelf());

    GameClass::PlayerData pl;
    pwo.SetPosition(0, &pl);
    EXPECT_FALSE(pwo.bMuzzle);
    EXPECT_FALSE(pwo.goMuzzle[0]->activeSelf());
}

TEST_F(WeaponSceneTest, DeathCamWeaponHidesTheModelOnlyWhileTheDeathCameraShows) {
    PlayerWeaponObject pwo(0, 5, nullptr);
    GameObject* model = GameObject::Create("weapon");
    GameObject* part = GameObject::Create("part");
    part->transform()->SetParent(model->transform());
    pwo.Store(model);

    // The death camera is not showing yet, so the call must leave the layers alone. The mode is
    // static and is set just below, before the second call.
    pwo.ActivateDeathCamWeapon(3);
    EXPECT_EQ(part->layer, Layers::Default);
    DeathCam::Mode = DeathCam::DeathCamMode::DeathCam;
    pwo.ActivateDeathCamWeapon(3);
    // The child part is checked as well, because hiding the model's root alone would leave its
    // parts on a visible layer.
    EXPECT_EQ(model->layer, Layers::Hidden);
    EXPECT_EQ(part->layer, Layers::Hidden);

    // The copy is supplied by hand so that switching it off can be tested apart from making it.
    pwo.deathCamWeapon = std::make_shared<WeaponObject>();
    pwo.deathCamWeapon->go = GameObject::Create("fpv");
    pwo.DeactivateDeathCamWeapon();
    EXPECT_FALSE(pwo.deathCamWeapon->go->activeSelf());
}

}  // namespace
