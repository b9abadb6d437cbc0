// Reloading the local weapon against the offline server: when a reload, an inspection or nothing
// happens; the shell-by-shell passes and the offline reload time; the playback speeds of the
// magazines and the reload power-up; the on-screen misuse lines; the automatic reload; death; and
// which ammunition count ends a reload. Model-less weapons with hand-made animation lengths are
// enough: the animation tracks themselves are not looked at here.
#include <gtest/gtest.h>

#include <memory>

#include "combat/Shooter.h"
#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "core/Log.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "match/SV.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SlotWeapon.h"
#include "weapons_data/WAnim.h"

using GameClass::WeaponObject;

namespace {

// Follows a reload from StartReload to its end. StartReload raises Controll::inReload, chooses
// curranim and gives the offline SV a finishing time in tReload; stepping the engine then lets the
// server fill the clip, while SetAmmo for the held slot or Kill can end the reload earlier. Hold
// fills a slot and takes its weapon in hand, and Idle clears the reload state between table cases.
// Much of that state is static, so a case that skipped Idle would inherit the previous reload.
std::shared_ptr<GameClass::Anim> MakeAnim(const char* name, float length) {
    auto a = std::make_shared<GameClass::Anim>();
    a->animname = name;
    a->tmaxframe = length;
    return a;
}

// Serves for magazines and foregrips alike: the place in `ait` decides the role, 1 for the
// foregrip and 2 for the magazine, and subid carries the kind. The id is only made distinct per
// kind.
std::shared_ptr<GameClass::BaseItemInfo> Attachment(int kind) {
    auto a = std::make_shared<GameClass::BaseItemInfo>(200 + kind, 3, "att");
    a->subid = kind;
    return a;
}

// Joins the weapon to an SV in the same scene, so that a started reload has a server to finish it.
// The one Step in SetUp runs a first frame before any weapon is held.
class Reload : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        sv = GameObject::Create("SV")->AddComponent<SV>();
        // The misuse test looks for its messages in this log.
        Log::SetActive(true);
        Step();
    }
    // A model-less weapon of the item in `slot`, held, with a reload of 1.5 s and an inspect of 1 s.
    WeaponObject& Hold(int id, int clip, int reserve, int magazine, int slot = 0) {
        // This must come first: the lines below write through the slot's weapon pointer and read
        // its inventory entry.
        testsupport::SlotWeapon(slot);
        auto& w = Shooter::weapon[static_cast<size_t>(slot)];
        w->it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "w" + std::to_string(id));
        // Class 3 is given to every id, so differences between items 5, 43, 45, 46 and 49 in these
        // tests come from the id, not the class.
        w->it->subid = 3;
        w->caliber = 1;
        w->_clip = clip;
        w->_backpack = reserve;
        w->magazine = magazine;
        w->anim_reload = MakeAnim("reload", 1.5f);
        w->anim_inspect = MakeAnim("inspect", 1.0f);
        sh->currweapon = w;
        sh->currhudweapon = HUDInv::wpn[static_cast<size_t>(slot)];
        // The object is owned by the slot and by currweapon, so the reference is good only while
        // one of them keeps it; the table tests take a new one per case.
        return *w;
    }
    // Needed before each case because StartReload refuses to start while inReload is set. A
    // tReload of -1 means nothing is pending, and the tests take any value from 0 up as a
    // scheduled reload.
    void Idle() {
        Controll::inReload = false;
        sh->curranim.reset();
        sh->inPlay = false;
        sh->cycles = 0;
        sv->tReload = -1;
    }
    // Looks for a part of the message, so text around the searched words does not matter.
    static bool LogHas(const std::string& part) {
        for (const auto& l : Log::loglist)
            if (l.msg.find(part) != std::string::npos) return true;
        return false;
    }
    Shooter* sh = nullptr;
    SV* sv = nullptr;
};

TEST_F(Reload, AFullClipInspectsAnEmptyReserveDoesNothing) {
    struct Case {
        const char* what;
        int clip, reserve, magazine, ext, magkind;
        char result;  // 'R' reload, 'I' inspect, '-' nothing
    } cases[] = {
        {"partly empty", 5, 90, 30, 0, -1, 'R'},
        {"full", 30, 90, 30, 0, -1, 'I'},
        {"full extended clip, kind 2", 40, 90, 30, 40, 2, 'I'},
        {"full extended clip, kind 3", 40, 90, 30, 40, 3, 'I'},
        {"plain size under an extended magazine", 30, 90, 30, 40, 2, 'R'},
        {"kind 1 keeps the plain size", 30, 90, 30, 40, 1, 'I'},
        {"empty reserve", 5, 0, 30, 0, -1, '-'},
        {"full with an empty reserve", 30, 0, 30, 0, -1, 'I'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Idle();
        WeaponObject& w = Hold(5, c.clip, c.reserve, c.magazine);
        // Kinds 2 and 3 make magazine_ext the full size, kind 1 does not. With 30 rounds and an
        // extension of 40, kind 2 is therefore ten short and reloads, while kind 1 is full and
        // inspects.
        w.magazine_ext = c.ext;
        // -1 stands for no magazine attachment.
        if (c.magkind >= 0) w.ait[2] = Attachment(c.magkind);
        sh->StartReload();
        EXPECT_EQ(Controll::inReload, c.result == 'R');
        // The pointers are compared, so it must be this weapon's own animation; an idle result
        // leaves curranim null, as Idle set it.
        EXPECT_EQ(sh->curranim, c.result == 'R' ? w.anim_reload : c.result == 'I' ? w.anim_inspect : nullptr);
        // Only a real reload gives the offline server something to complete.
        EXPECT_EQ(sv->tReload >= 0, c.result == 'R');
    }
}

TEST_F(Reload, ShellByShellWeaponsRepeatTheLoadingSectionPerShell) {
    struct Case {
        const char* what;
        int item, clip, reserve;
        bool anim;
        int cycles;
        float start, end, seconds;  // the offline reload time
    } cases[] = {
        {"item 43: six shells", 43, 2, 10, true, 5, 0.4f, 1.0f, 1.5f + 5 * 0.6f},
        {"reserve for three", 43, 2, 3, true, 2, 0.4f, 1.0f, 1.5f + 2 * 0.6f},
        {"one shell", 43, 7, 10, true, 0, 0.4f, 1.0f, 1.5f},
        {"item 45 loads a box", 45, 2, 10, true, 0, 0, 0, 1.5f},
        {"item 46", 46, 2, 10, true, 5, 0.367f, 0.7f, 1.5f + 5 * 0.333f},
        {"item 49", 49, 2, 10, true, 5, 0.334f, 0.734f, 1.5f + 5 * 0.4f},
        {"no animation: 2 s and the passes", 43, 2, 10, false, 0, 0, 0, 2.0f + 5 * 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Idle();
        // Idle does not touch these three. Item 45 is expected to leave them at 0, which would
        // fail on values left by the item 43 cases before it.
        sh->tCycleStart = sh->tCycleEnd = sh->tCycleDuration = 0;
        WeaponObject& w = Hold(c.item, c.clip, c.reserve, 8);
        if (!c.anim) w.anim_reload.reset();
        // No frame passes between this reading and StartReload, so the difference from tReload is
        // exactly the planned duration.
        const float now = Time::time();
        sh->StartReload();
        ASSERT_TRUE(Controll::inReload);
        // One play of the animation loads the first shell and each cycle one more. Clip 2 of 8
        // with 10 in reserve needs six shells, so five cycles; a reserve of 3 allows only three
        // shells, so two.
        EXPECT_EQ(sh->cycles, c.cycles);
        EXPECT_FLOAT_EQ(sh->tCycleStart, c.start);
        EXPECT_FLOAT_EQ(sh->tCycleEnd, c.end);
        EXPECT_FLOAT_EQ(sh->tCycleDuration, c.end - c.start);
        // For item 43 the repeated section runs from 0.4 to 1.0, so six shells take 1.5 + 5 x 0.6
        // = 4.5 s. Without an animation the cycle count stays 0, yet the time still includes the
        // five passes on a base of 2 s: 5 s.
        EXPECT_NEAR(sv->tReload - now, c.seconds, 1e-4f);
    }
}

TEST_F(Reload, TheOfflineServerFillsTheClipWhenTheShellsAreIn) {
    Controll::active = true;
    Step(60);  // the animation runs on the smoothed frame time: let it settle
    WeaponObject& w = Hold(43, 2, 10, 8);
    sh->StartReload();
    // Six shells take 4.5 s. The first wait stops 0.2 s short of that and the second ends 0.2 s
    // past it.
    StepSeconds(4.3f);
    EXPECT_TRUE(Controll::inReload);
    EXPECT_TRUE(sh->inPlay) << "still loading shells";
    EXPECT_EQ(w._clip, 2);
    StepSeconds(0.4f);
    EXPECT_FALSE(Controll::inReload);
    EXPECT_FALSE(sh->inPlay);
    // The clip goes from 2 to 8 in one go at the end, not shell by shell, and the six rounds leave
    // the reserve: 10 - 6 = 4.
    EXPECT_EQ(w._clip, 8);
    EXPECT_EQ(w._backpack, 4);
}

TEST_F(Reload, MagazinesAndTheReloadPowerupSetThePlaybackSpeed) {
    struct Case {
        const char* what;
        int magkind, foregrip;
        bool voxel;
        int powerup;
        float left;  // seconds of power-up left
        float speed;
    } cases[] = {
        {"plain", -1, -1, false, -1, 0, 1.0f},
        {"magazine kind 1", 1, -1, false, -1, 0, 1.3f},
        {"magazine kind 3", 3, -1, false, -1, 0, 1.15f},
        {"kind 1 with the power-up, voxel", 1, 1, true, 3, 5, 2.6f},
        {"power-up alone, voxel", -1, 2, true, 3, 5, 2.0f},
        {"power-up in the classic world", 1, -1, false, 3, 5, 1.3f},
        {"power-up over", 1, -1, true, 3, -1, 1.3f},
        {"another power-up", 1, -1, true, 1, 5, 1.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Idle();
        WeaponObject& w = Hold(5, 5, 90, 30);
        // Same as the plain magazine, so whichever size a kind makes valid, a clip of 5 is short
        // of it and the reload starts.
        w.magazine_ext = 30;
        if (c.magkind >= 0) w.ait[2] = Attachment(c.magkind);
        if (c.foregrip >= 0) w.ait[1] = Attachment(c.foregrip);
        Controll::voxelplayer = c.voxel;
        HUD::iPowerupID = c.powerup;
        HUD::tPowerupEnd = Time::time() + c.left;
        sh->StartReload();
        // The factors multiply: magazine kind 1 gives 1.3, and the power-up doubles it to 2.6. The
        // doubling needs all three of voxel mode, power-up id 3 and an end time still ahead; the
        // last three cases each take one away.
        EXPECT_FLOAT_EQ(WAnim::GetSpeed(), c.speed);
        EXPECT_EQ(WAnim::bov[1], c.foregrip >= 0) << "the left hand follows the foregrip";
        if (c.foregrip >= 0) {
            EXPECT_EQ(WAnim::ovtype[1], 2);
            // Kind 1 takes vlhand_rot and the other kind tried, 2, takes alhand_rot.
            EXPECT_EQ(WAnim::ov[1], c.foregrip == 1 ? w.vlhand_rot : w.alhand_rot);
        }
    }
    Controll::voxelplayer = false;
}

TEST_F(Reload, MisuseIsReportedOnTheScreenLog) {
    // Nothing has been held yet in this test, so currweapon is null.
    sh->StartReload();
    EXPECT_TRUE(LogHas("currweapon == null"));

    WeaponObject& w = Hold(5, 5, 90, 30);
    w.anim_reload.reset();
    const float now = Time::time();
    sh->StartReload();
    EXPECT_TRUE(LogHas("!anim reload is null"));
    EXPECT_TRUE(Controll::inReload) << "the reload goes on without its animation";
    EXPECT_NEAR(sv->tReload - now, 2.0f, 1e-4f);

    // Puts in a marker while inReload stays true: had the second call scheduled anything, tReload
    // would no longer be -1.
    sv->tReload = -1;
    sh->StartReload();
    EXPECT_TRUE(LogHas("already inReload"));
    EXPECT_EQ(sv->tReload, -1) << "the running reload is left alone";
}

TEST_F(Reload, AnEmptyWeaponReloadsItselfASecondAfterItsLastShot) {
    struct Case {
        const char* what;
        int clip, reserve, caliber;
        bool freeze, developer;
        bool reloads;
    } cases[] = {
        {"empty", 0, 10, 1, false, false, true},      {"rounds left", 3, 10, 1, false, false, false},
        {"no reserve", 0, 0, 1, false, false, false}, {"no calibre", 0, 10, 0, false, false, false},
        {"frozen", 0, 10, 1, true, false, false},     {"developer", 0, 10, 1, false, true, false},
    };
    // The automatic reload is part of the per-frame chain, which runs only while the player is
    // active.
    Controll::active = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Idle();
        WeaponObject& w = Hold(5, c.clip, c.reserve, 30);
        w.caliber = c.caliber;
        Controll::inFreeze = c.freeze;
        Controll::developer = c.developer;
        // The one-second wait counts from nextattack. Setting it to now puts the checks at 0.9 s,
        // before the limit, and at 1.1 s, after it.
        sh->nextattack = Time::time();
        StepSeconds(0.9f);
        EXPECT_FALSE(Controll::inReload) << "not yet";
        StepSeconds(0.2f);
        EXPECT_EQ(Controll::inReload, c.reloads);
        // Both are static and Idle leaves them alone, so they are put back here.
        Controll::inFreeze = Controll::developer = false;
    }
}

TEST_F(Reload, DeathEndsTheReloadTheAnimationAndTheScope) {
    WeaponObject& w = Hold(5, 5, 90, 30);
    sh->StartReload();
    ASSERT_TRUE(Controll::inReload && sh->inPlay);
    Shooter::Kill();
    EXPECT_FALSE(Controll::inReload);
    EXPECT_FALSE(sh->inPlay);
    EXPECT_FALSE(sh->curranim);
    EXPECT_EQ(Shooter::killed, 1);

    w.ScopeID = 7;
    sh->nextattack = 0;
    sh->SetZoom(true);
    // SetZoom raises inZoom; the other two flags are set by hand so that Kill has all three to
    // clear.
    sh->inZoomAuto = sh->inZoomClose = true;
    ASSERT_TRUE(Controll::inZoom);
    Shooter::Kill();
    EXPECT_FALSE(Controll::inZoom);
    EXPECT_FALSE(sh->inZoomAuto || sh->inZoomClose);
}

TEST_F(Reload, OnlyTheHeldSlotsCountEndsTheReload) {
    Hold(5, 0, 50, 30, 1);
    // The later Hold decides the weapon in hand: slot 0 is held, while slot 1 stays filled in the
    // weapon array.
    WeaponObject& held = Hold(5, 5, 90, 30, 0);
    sh->StartReload();
    ASSERT_TRUE(Controll::inReload);

    sh->SetAmmo(1, 30, 20);
    EXPECT_TRUE(Controll::inReload) << "another slot";
    EXPECT_EQ(Shooter::weapon[1]->_clip, 30);
    EXPECT_EQ(Shooter::weapon[1]->_backpack, 20);
    sh->SetAmmo(6, 30, 20);
    sh->SetAmmo(3, 30, 20);  // an empty inventory slot
    EXPECT_TRUE(Controll::inReload);

    // The counts of a finished reload: 25 rounds move, 5 + 25 = 30 and 90 - 25 = 65.
    sh->SetAmmo(0, 30, 65);
    EXPECT_FALSE(Controll::inReload);
    EXPECT_EQ(held._clip, 30);
    EXPECT_EQ(held._backpack, 65);
}

}  // namespace
