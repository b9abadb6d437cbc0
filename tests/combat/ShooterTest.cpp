// The local first-person weapon: building a slot's weapon from the catalogue, fitting attachments,
// choosing the weapon in the hands, the per-frame pose chain, the recoil returns and the animation
// player.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Shooter.h"
#include "core/Anim.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/HUDCrosshair.h"
#include "hud/HUDInv.h"
#include "match/CamShake.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/VoxelControll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/SlotWeapon.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/VCGen.h"

using GameClass::WeaponObject;

namespace {

// Tests the first-person weapon on real catalogue items and, in the second fixture, on bare slot
// weapons under a HUD. Give adds an item to the inventory, which also builds Shooter::weapon for
// that slot; SelectWeapon makes it currweapon, and Step then runs the pose, recoil and animation
// work on it. The weapon array, the inventory and the Controll flags are static and must agree
// with each other. The catalogue, hand template, muzzle prefabs and camera have to exist before
// the first Give, because building a weapon draws on them.
class FirstPerson : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartEngine();
        // The mesh cache is off only while the catalogue loads and is on again before any weapon
        // is built.
        Main::UseMeshCacheLoad = false;
        Main::UseNewWeaponData = false;
        Items::Load();
        Main::UseMeshCacheLoad = true;
        VCGen::CacheHandsTemplate();
        PrefabGen::CreateMuzzles();
        // A built weapon is parented to this transform, so it is set before any slot is filled.
        Controll::trCamera = GameObject::Create("camera")->transform();
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        // The id is looked up by name, so the tests do not depend on the item's place in the
        // catalogue; SetUp stops if the name is not found.
        rifle = Items::GetItemID("AK47");
        ASSERT_GT(rifle, 0);
    }
    // The weapon is built as a side effect of AddWeapon. 777 is the uid that the tests later look
    // for on the weapon. The reference lasts only as long as the slot keeps its weapon.
    WeaponObject& Give(int slot, int item) {
        HUDInv::AddWeapon(slot, item, 777, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(Shooter::weapon[slot]);
        return *Shooter::weapon[slot];
    }
    // The first catalogue item of an attachment category with a model.
    static int FirstOf(int cat) {
        // The catalogue has empty entries, so the pointer is tested before its fields; -1 tells
        // the caller that nothing fits.
        for (size_t i = 0; i < Items::iteminfo.size(); ++i)
            if (Items::iteminfo[i] && Items::iteminfo[i]->cat == cat && Items::iteminfo[i]->pgo)
                return static_cast<int>(i);
        return -1;
    }
    // Identifies a flash by its material: the weapon carries its own copies of the prefabs, so the
    // objects differ while the shared material is the same. The argument true includes inactive
    // children, so a hidden flash is found too. A missing flash or renderer gives null.
    static std::shared_ptr<engine::Material> FlashMaterial(const Ref<GameObject>& flash) {
        if (!flash) return nullptr;
        auto* mr = flash->GetComponentInChildren<engine::MeshRenderer>(true);
        return mr ? mr->sharedMaterial() : nullptr;
    }
    Shooter* sh = nullptr;
    int rifle = 0;
};

TEST_F(FirstPerson, BuildingASlotPlacesArmsWeaponFlashesAndAnimations) {
    WeaponObject& w = Give(0, rifle);
    EXPECT_EQ(w.go->name, "weapon_" + std::to_string(w.go->GetInstanceID()));
    EXPECT_EQ(w.tr->parent(), Controll::trCamera.get());
    EXPECT_FALSE(w.go->activeSelf()) << "shown by selection or its first animation";
    EXPECT_EQ(w.tr->localPosition(), w.camera_pos);
    ASSERT_TRUE(w.goWeapon && w.goRArm[1]);
    EXPECT_EQ(w.goWeapon->transform()->parent(), w.goRArm[1]->transform()) << "in the lower right arm";
    EXPECT_TRUE(w.anim_wield && w.anim_reload && w.anim_attack && w.anim_inspect);
    EXPECT_FALSE(w.anim_attack2) << "knives only";
    EXPECT_EQ(w.uid, 777);
    EXPECT_EQ(w._slot, 0);
    // There are two flash variants per muzzle type, and each must match the prefab of the same
    // index.
    for (int v = 0; v < 2; ++v) {
        ASSERT_TRUE(w.goMuzzle[v]) << v;
        EXPECT_EQ(w.goMuzzle[v]->transform()->parent(), w.trBoneMuzzle.get());
        EXPECT_EQ(FlashMaterial(w.goMuzzle[v]), FlashMaterial(PrefabGen::goMuzzleF[w.muzzletype][v]));
    }
    // A weapon may have no separate magazine object; if it has one, its rest position must have
    // been recorded.
    if (w.goMagazine) {
        EXPECT_EQ(w.vMagazinePos, w.goMagazine->transform()->localPosition());
    }

    // An occupied slot is not built again.
    Shooter::CreateWeapon(0, 5);
    // Both the object and its uid are checked, so neither a rebuilt weapon nor a changed one would
    // pass.
    EXPECT_EQ(Shooter::weapon[0].get(), &w);
    EXPECT_EQ(w.uid, 777);
}

TEST_F(FirstPerson, MuzzleKindsChooseTheFlashAndUnknownIdsTakeOff) {
    WeaponObject& w = Give(0, rifle);
    const int muzzle = FirstOf(1);
    ASSERT_GT(muzzle, 0);
    // This is the shared catalogue entry, not a copy. Each case rewrites its subid to try another
    // kind on the same model, so the old kind is kept and put back after the loop.
    auto& item = *Items::iteminfo[static_cast<size_t>(muzzle)];
    const int kind = item.subid;
    struct Case {
        int subid, type;  // -1: no flash at all
    } cases[] = {{0, 5}, {1, 4}, {2, 6}, {3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subid);
        item.subid = c.subid;
        // Each round fits the same item again over the one already there, so the flashes must be
        // replaced, not only added: the last case expects none where the case before it left two.
        Shooter::CreateWeaponAttach(0, muzzle, 777, 0, 0);
        ASSERT_TRUE(w.goMuzzleAtt);
        EXPECT_EQ(w.goMuzzleAtt->transform()->parent(), w.trBoneMuzzle.get());
        ASSERT_TRUE(w.ait[0]);
        EXPECT_EQ(w.ait[0]->id, muzzle);
        for (int v = 0; v < 2; ++v) {
            if (c.type < 0) {
                EXPECT_FALSE(w.goMuzzle[v]);
                continue;
            }
            ASSERT_TRUE(w.goMuzzle[v]);
            EXPECT_EQ(FlashMaterial(w.goMuzzle[v]), FlashMaterial(PrefabGen::goMuzzleF[c.type][v]));
            // The flash hangs on the muzzle bone just as the attachment does, so a positive x
            // means it was moved forward from the bone.
            EXPECT_GT(w.goMuzzle[v]->transform()->localPosition().x, 0.0f) << "at the attachment's end";
        }
    }
    item.subid = kind;

    // A Ref tests false once its object is destroyed, so it shows whether the attachment was
    // removed. The Step after each call gives a pending destruction time to happen.
    Ref<GameObject> att = w.goMuzzleAtt;
    Shooter::CreateWeaponAttach(0, 0, 777, 1, 0);
    Step();
    EXPECT_TRUE(att) << "id 0 does nothing";
    Shooter::CreateWeaponAttach(0, 99999, 777, 0, 0);
    Step();
    EXPECT_TRUE(att) << "an unknown id with the weapon's own category 0 removes nothing";
    // For an id the catalogue does not know, the fourth argument says which category to clear. The
    // muzzle is of category 1, so 1 removes it where 0 did not.
    Shooter::CreateWeaponAttach(0, 99999, 777, 1, 0);
    Step();
    EXPECT_FALSE(att) << "an unknown id removes the attachment of its category";
}

TEST_F(FirstPerson, ScopeNumbersSetFieldOfViewAndSpeed) {
    WeaponObject& w = Give(0, rifle);
    ASSERT_TRUE(w.trBoneScope);
    // Its own id is 0 because the scope number is taken from the id passed in the call, not from
    // this record.
    GameClass::BaseItemInfo scope(0, 4, "scope");
    struct Case {
        int n;
        float fov, speed;
    } cases[] = {{7, 10.65f, 500}, {1, 42.5f, 120}, {14, 50, 100}, {40, 50, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Scope numbers count from 1 at the start of category 4, so number 1 is catoffset[4]
        // itself and number 7 is six further on.
        const int id = Items::catoffset[4] + c.n - 1;
        Shooter::CreateWeaponAttach_attach(0, id, 55, &scope, &w, 0);
        EXPECT_EQ(w.ScopeID, c.n);
        // Numbers 14 and 40 both end at 50 and 100, while 1 and 7 have values of their own.
        EXPECT_NEAR(w.ScopeFov, c.fov, 0.05f);
        EXPECT_FLOAT_EQ(w.ScopeSpeed, c.speed);
        const auto& entry = HUDInv::wpn[0]->scope;
        ASSERT_TRUE(entry) << "the inventory learns the scope";
        EXPECT_EQ(entry->uid, 55);
        // The scope's entry is tied to its weapon by holding the weapon's uid as its zone.
        EXPECT_EQ(entry->zone, HUDInv::wpn[0]->uid);
    }
    // The loop left an entry here; it is cleared so that the check below sees only what the last
    // call does. The final argument 1 keeps the scope out of the inventory.
    HUDInv::wpn[0]->scope.reset();
    Shooter::CreateWeaponAttach_attach(0, Items::catoffset[4], 55, &scope, &w, 1);
    EXPECT_FALSE(HUDInv::wpn[0]->scope) << "skipped on request";
}

TEST_F(FirstPerson, SelectionShowsMirrorsAndWaitsForAnAnimation) {
    Give(0, rifle);
    Give(1, Items::GetItemID("GLOCK18"));
    struct Case {
        const char* what;
        int slot;
        bool skipanim, wield;
        int lefthand;
        bool shown;
    } cases[] = {
        {"skip flag", 0, true, true, 0, true},
        {"no wield: hidden until an animation", 1, false, false, 0, false},
        {"wield starts", 0, false, true, 0, false},
        {"left hand", 1, true, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with everything hidden, so an active weapon afterwards was shown by
        // this selection.
        sh->HideWeapons();
        Shooter::lefthand = c.lefthand;
        auto& w = *Shooter::weapon[c.slot];
        // Kept so that the case without a wield can take it away and the end of the loop can
        // restore it; slot 1 is used again by the last case.
        auto wield = w.anim_wield;
        if (!c.wield) w.anim_wield.reset();
        sh->SelectWeapon(c.slot, c.skipanim, false);
        ASSERT_EQ(sh->currweapon, Shooter::weapon[c.slot]);
        EXPECT_EQ(sh->currhudweapon, HUDInv::wpn[c.slot]);
        EXPECT_EQ(w.go->activeSelf(), c.shown);
        // A wield plays only if the weapon has one and it was not skipped. It also leaves the
        // weapon hidden at first, since no frame has run yet.
        EXPECT_EQ(sh->inPlay, !c.skipanim && c.wield);
        // The left hand is a mirror image: the scale is -1 in x, and the resting x offset changes
        // sign with it.
        EXPECT_EQ(w.tr->localScale(), c.lefthand ? Vector3(-1, 1, 1) : Vector3::one());
        EXPECT_FLOAT_EQ(sh->vPos.x, c.lefthand ? -w.camera_pos.x : w.camera_pos.x);
        if (!c.wield) {
            // Animations advance only while the player is active. The flag is raised for this one
            // frame and dropped again, so the following cases are judged before any animation
            // frame.
            Controll::active = true;
            sh->StartAnim(w.anim_attack, true);
            Step();
            EXPECT_TRUE(w.go->activeSelf()) << "the attack shows it";
            Controll::active = false;
        }
        w.anim_wield = wield;
    }
    // The weapon in the hands is put away with its slot.
    Shooter::RemoveWeapon(1);
    EXPECT_FALSE(sh->currweapon);
    EXPECT_FALSE(Controll::inReload);
}

TEST_F(FirstPerson, BobStepMeasuresSpeedAndAirForTheHub) {
    Controll::voxelplayer = true;
    VoxelControll::vel = Vector3(0.2f, 0, 0);
    const bool air[] = {false, true, true, false, false};
    // The counter grows on each airborne frame and is cleared one frame late: at index 3 the
    // player is down again but it still reads 2, and only the next grounded step gives 0.
    const int frames[] = {0, 1, 2, 2, 0};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        VoxelControll::inAir = air[i];
        sh->UpdateWeaponBob(0.01f);
        EXPECT_EQ(Controll::inAir, air[i]);
        EXPECT_EQ(Controll::inAirFrame, frames[i]);
        EXPECT_NEAR(Controll::speed, 5.0f, 1e-4f);
    }
    // The classic branch takes its speed from a character. With none there it must report 0 and on
    // the ground, not keep the 5.0 measured before.
    Controll::voxelplayer = false;
    sh->UpdateWeaponBob(0.01f);
    EXPECT_EQ(Controll::speed, 0.0f) << "classic kind without a character";
    EXPECT_FALSE(Controll::inAir);
}

TEST_F(FirstPerson, PoseChainDipsOnceSwaysWhenIdleAndReturnsTheKick) {
    WeaponObject& w = Give(0, rifle);
    // Skipping the wield shows the weapon at once, so the pose chain is seen without an animation
    // on top.
    sh->SelectWeapon(0, true, false);
    Controll::active = true;
    // The dip and its return both fall within the 30 frames, so only a running minimum catches its
    // depth.
    float lowest = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        lowest = std::min(lowest, sh->vBobJump.y);
    }
    EXPECT_FLOAT_EQ(lowest, -0.04f) << "a fresh weapon dips once";
    EXPECT_FLOAT_EQ(sh->vBobJump.y, 0.0f);
    StepSeconds(1.0f);
    EXPECT_LT((w.tr->localPosition() - w.camera_pos).magnitude(), 0.01f) << "eased to its place";

    // Standing still for three seconds starts the idle sway; moving stops it.
    EXPECT_FLOAT_EQ(sh->vIdle.y, 0.0f);
    // About 1.5 s of standing have passed, half a second in the loop and one second after it, so
    // the sway is still off above. Three more seconds pass the limit.
    StepSeconds(3.0f);
    EXPECT_NE(sh->vIdle.y, 0.0f);
    EXPECT_LE(sh->vIdle.y, 0.005f);
    sh->motion.speed = 1;
    sh->UpdateIdle(0.01f);
    EXPECT_FALSE(sh->inIdle);

    // The spray kick is given back at 10 degrees a second from 0.1 s after the last shot.
    sh->currattack = Time::time();
    Shooter::cs->vAddRotComp = Vector3(1.0f, -0.05f, 0);
    Step(1, 0.05f);
    EXPECT_EQ(Shooter::cs->vAddRot, Vector3()) << "too soon after the shot";
    // The shot is now 0.11 s old, so the return runs: 10 x 0.06 = 0.6 degrees for this frame. From
    // x = 1.0 it takes 0.6 and leaves 0.4. In y only 0.05 is left to give back, so the step stops
    // there and does not swing past zero.
    Step(1, 0.06f);
    EXPECT_NEAR(Shooter::cs->vAddRot.x, -0.6f, 1e-4f);
    EXPECT_NEAR(Shooter::cs->vAddRot.y, 0.05f, 1e-6f) << "the remainder";
    EXPECT_NEAR(Shooter::cs->vAddRotComp.x, 0.4f, 1e-4f);
    EXPECT_EQ(Shooter::cs->vAddRotComp.y, 0.0f);

    // The camera recoil curve: -2 x power at half its length.
    Shooter::cs->tCamRotStart = {Time::time(), 0, 0};
    Shooter::cs->tCamRotLenght = {0.2f, 0, 0};
    Shooter::cs->tCamRotPower = {1.5f, 0, 0};
    // Halfway through the 0.2 s, a power of 1.5 gives -2 x 1.5 = -3.
    Step(1, 0.1f);
    EXPECT_NEAR(Shooter::cs->vCamRot.x, -3.0f, 1e-3f);

    // Inactive: the chain stops, the late pass (the camera shake) goes on.
    Controll::active = false;
    // Remembered to show that the pose chain stands still, while the shake below loses 0.1 of its
    // force in the same 0.1 s.
    const Vector3 idle = sh->vIdle;
    CamShake::SetCameraShake(1.0f, 1.0f);
    Step(1, 0.1f);
    EXPECT_EQ(sh->vIdle, idle);
    EXPECT_NEAR(CamShake::ShakeForce, 0.9f, 1e-4f);
}

TEST_F(FirstPerson, AnimationsRepeatTheirCycleAndAThrownGrenadeLeavesTheHands) {
    Give(0, rifle);
    sh->SelectWeapon(0, true, false);
    Controll::active = true;
    auto reload = Shooter::weapon[0]->anim_reload;
    ASSERT_TRUE(reload);
    Step(60);  // animations run on the smoothed frame time: let it settle
    // Plays the reload to its end and returns the simulated time it took. The cycle fields are set
    // after StartAnim and before the first frame, so the run uses these values and not any that
    // the start left. The limit of 20 s ends the loop if the animation never finishes.
    auto played = [&](int cycles) {
        sh->StartAnim(reload);
        sh->cycles = cycles;
        sh->tCycleStart = 0.2f;
        sh->tCycleEnd = 0.5f;
        sh->tCycleDuration = 0.3f;
        float t = 0;
        while (sh->inPlay && t < 20) {
            Step();
            t += 1.0f / 60.0f;
        }
        return t;
    };
    const float once = played(0);
    EXPECT_NEAR(once, reload->tmaxframe, 0.04f);
    // Taking the difference cancels the animation's own length and leaves two passes of 0.3 s,
    // which is 0.6 s. The tolerance is a little over two frames.
    EXPECT_NEAR(played(2) - once, 0.6f, 0.04f) << "the cycle section twice more";

    const int grenade = 64;
    Give(3, grenade);
    sh->SelectWeapon(3, true, false);
    auto throwAnim = Shooter::weapon[3]->anim_attack;
    ASSERT_TRUE(throwAnim);
    // Selecting weapons may already have moved the counter, so only its increase is checked.
    const int autos = sh->autoselects;
    sh->StartAnim(throwAnim, true);
    // The grenade leaves the hands when its throw animation ends, so the wait goes a little beyond
    // that. Both the inventory entry and the built weapon must then be gone, and the rifle in slot
    // 0 is the one left to take up.
    StepSeconds(throwAnim->tmaxframe + 0.1f);
    EXPECT_FALSE(HUDInv::wpn[3]) << "gone from the inventory";
    EXPECT_FALSE(Shooter::weapon[3]);
    EXPECT_EQ(sh->autoselects, autos + 1);
    EXPECT_EQ(sh->currhudweapon, HUDInv::wpn[0]) << "the rifle is taken up again";
}

// Switching between bare slot weapons under the HUD: the scope comes down, the crosshair takes the
// weapon's shape, and the previous slot can be taken up again.
class Switching : public testsupport::EngineFixture {
protected:
    // The crosshair belongs to the HUD, so the HUD is made first and a frame is run before its
    // instance is required.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(testsupport::MakeHud());
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        Step();
        ASSERT_TRUE(HUDCrosshair::cs);
    }
    // Gives the weapon and its inventory entry the same item record, so both sides agree on what
    // is in the slot. The magazine differs per slot, 7, 8 and 9, so a value read later tells which
    // slot it came from.
    void Slot(int slot, int id, int cls) {
        testsupport::SlotWeapon(slot);
        auto& w = *Shooter::weapon[static_cast<size_t>(slot)];
        w.it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "w" + std::to_string(id));
        w.it->subid = cls;
        w.magazine = 7 + slot;
        HUDInv::wpn[static_cast<size_t>(slot)]->info = w.it;
    }
    // True only if every arm is active; a single hidden arm already makes it false.
    static bool ArmsShown() {
        for (const auto& rt : HUDCrosshair::cs->crosshair)
            if (!rt->gameObject()->activeSelf()) return false;
        return true;
    }
    // The dot is image 4 of the crosshair and is switched apart from the arms.
    static bool DotShown() { return HUDCrosshair::cs->crosshair_img[4]->gameObject()->activeSelf(); }
    Shooter* sh = nullptr;
};

TEST_F(Switching, TheScopeComesDownAndTheCrosshairFollowsTheWeapon) {
    Slot(0, 5, 3);   // a rifle
    Slot(1, 43, 1);  // a shotgun
    Slot(2, 64, 8);  // a grenade
    sh->SelectWeapon(0, true, false);
    // The scope is set by hand because these bare weapons have no attachments, and the zoom has to
    // be up before the first switch.
    sh->currweapon->ScopeID = 5;
    sh->SetZoom(true);
    sh->inZoomAuto = true;
    ASSERT_TRUE(Controll::inZoom);

    struct Case {
        int slot;
        bool arms, dot;
    } cases[] = {{1, true, false}, {2, false, true}, {0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        sh->SelectWeapon(c.slot, true, false);
        // Only the first switch starts zoomed; the later ones check that selecting does not raise
        // the scope again.
        EXPECT_FALSE(Controll::inZoom);
        EXPECT_FALSE(sh->inZoomAuto);
        EXPECT_EQ(ArmsShown(), c.arms);
        EXPECT_EQ(DotShown(), c.dot);
    }

    // Back and forth between the last two.
    sh->LastSelectWeapon();
    // The loop took up slots 1, 2 and 0 in turn, so slot 2 is the previous one. Going back to it
    // makes 0 the previous slot, which the second call returns to.
    EXPECT_EQ(sh->HeldSlot(), 2);
    sh->LastSelectWeapon();
    EXPECT_EQ(sh->HeldSlot(), 0);

    Controll::developer = true;
    sh->SelectWeapon(1, true, false);
    EXPECT_EQ(sh->devammo, 8) << "the developer's ammunition is the magazine";
}

}  // namespace
