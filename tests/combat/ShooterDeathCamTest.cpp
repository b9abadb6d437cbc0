// The spectated player's weapon view on a small bomb-mode match with the real catalogue: the weapon
// handed over when a team-mate is followed, the replayed shots and reloads, the bob from the
// reported moves, and that none of it reaches the local weapon view.
#include <gtest/gtest.h>

#include "combat/DeathCam.h"
#include "combat/Shooter.h"
#include "combat/ShooterDeathCam.h"
#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/PlayerWeaponObject.h"
#include "core/WeaponObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/match/BodyFixture.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/VCGen.h"
#include "weapons_data/WSkin.h"

using GameClass::PlayerData;
using GameClass::WeaponObject;

namespace {

class SpectatedWeapon : public bodytest::Bodies {
protected:
    void SetUp() override {
        Bodies::SetUp();
        Main::UseMeshCacheLoad = false;
        Main::UseNewWeaponData = false;
        Items::Load();
        Main::UseMeshCacheLoad = true;
        VCGen::CacheHandsTemplate();
        PrefabGen::CreateMuzzles();
        WSkin::Load();  // skin 1 is w_ak47_confrontation
        Controll::trCamera = GameObject::Create("camera")->transform();
        local = GameObject::Create("Weapon")->AddComponent<Shooter>();
        view = GameObject::Create("SpectatorWeapon")->AddComponent<ShooterDeathCam>();
        ASSERT_EQ(ShooterDeathCam::cs, view);
        ASSERT_EQ(Shooter::cs, local) << "the spectated view is not the local one";
        DeathCam::Init();
        Controll::gamemode = 2;
        Player(0, 0);
        mate = Player(3, 0, Vector3(2, 0, 2));
        mate->health = 100;
        rifle = Items::GetItemID("AK47");
        ASSERT_GT(rifle, 0);
    }

    // Gives the team-mate a weapon in slot 0 and puts it in his hands.
    void Arm(int item, int skin = 0, int muzzle = 0, int scope = 0) {
        PLH::AddPlayerWeapon(mate, 0, item, 777, skin, muzzle, 0, 0, scope, 0, false);
        ASSERT_TRUE(mate->wpn[0]);
        PLH::SelectWeapon(3, 0);
    }
    // The first catalogue item of an attachment category with a model.
    static int FirstOf(int cat) {
        for (size_t i = 0; i < Items::iteminfo.size(); ++i)
            if (Items::iteminfo[i] && Items::iteminfo[i]->cat == cat && Items::iteminfo[i]->pgo)
                return static_cast<int>(i);
        return -1;
    }
    WeaponObject* Shown() const { return view->currweapon.get(); }

    Shooter* local = nullptr;
    ShooterDeathCam* view = nullptr;
    PlayerData* mate = nullptr;
    int rifle = 0;
};

TEST_F(SpectatedWeapon, FollowingShowsTheTeamMatesWeaponWithItsSkinAndAttachmentsNeverMirrored) {
    const int muzzle = FirstOf(1), scope = FirstOf(4);
    ASSERT_GT(muzzle, 0);
    ASSERT_GT(scope, 0);
    Arm(rifle, 1, muzzle, scope);
    Shooter::lefthand = 1;  // mirrors the local weapon only
    EXPECT_FALSE(Shown()) << "nothing before the team-mate is followed";

    ASSERT_TRUE(DeathCam::TryFollowNextSpecPlayer(3, 0));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Shown(), mate->wpn[0]->deathCamWeapon.get());
    EXPECT_EQ(mate->wpn[0]->slot, 0);
    EXPECT_EQ(Shown()->tr->parent(), DeathCam::goCam->transform());
    EXPECT_TRUE(Shown()->go->activeSelf());
    EXPECT_FALSE(view->curranim) << "shown at once, without the wield animation";
    EXPECT_EQ(Shown()->tr->localPosition(), Vector3(0.4f, -0.4f, 0.8f));
    EXPECT_GT(Shown()->tr->localScale().x, 0);
    // The followed player's skin, and only the attachments his weapon has.
    ASSERT_TRUE(Shown()->goWeapon);
    auto tex = Shown()->goWeapon->GetComponent<engine::MeshRenderer>()->material()->mainTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->name, "w_ak47_confrontation");
    EXPECT_TRUE(Shown()->goMuzzleAtt);
    EXPECT_TRUE(Shown()->goScope);
    EXPECT_FALSE(Shown()->goForegrip || Shown()->goMagazineAtt || Shown()->goStockAtt);
    EXPECT_FALSE(local->currweapon);

    StepSeconds(1.0f);
    EXPECT_LT((Shown()->tr->localPosition() - Shown()->camera_pos).magnitude(), 0.01f)
        << "eased to its place";
    EXPECT_EQ(view->vPos.x, Shown()->camera_pos.x) << "right hand";

    // Leaving the view drops the weapon; the next follow takes the same copy again.
    WeaponObject* built = Shown();
    DeathCam::Deactivate();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(mate->SpectatingMode);
    EXPECT_FALSE(built->go->activeSelf());
    ASSERT_TRUE(DeathCam::TryFollowNextSpecPlayer(3, 0));
    EXPECT_EQ(Shown(), built);
}

TEST_F(SpectatedWeapon, ReplayedShotsIgnoreTheFireRateAndKickOnlyTheSpectatedView) {
    Arm(rifle);
    ASSERT_TRUE(DeathCam::TryFollowNextSpecPlayer(3, 0));
    ASSERT_TRUE(Shown());
    StepSeconds(0.5f);
    const float kick = Shown()->weaponzoffset;
    ASSERT_GT(kick, 0);

    // Shots reported for someone else, or without the first-person view, change nothing.
    struct Case {
        int id;
        bool flag;
    } ignored[] = {{5, true}, {3, false}};
    for (const Case& c : ignored) {
        Main::DeathCamFirstPersonNew = c.flag;
        DeathCam::Shoot(c.id);
        EXPECT_FALSE(view->curranim) << c.id;
    }
    Main::DeathCamFirstPersonNew = true;

    // Two shots in the same instant both fire.
    DeathCam::Shoot(3);
    DeathCam::Shoot(3);
    EXPECT_EQ(view->spc, 1);
    EXPECT_NEAR(view->vOffsetPos.z, -2 * kick, 1e-5f);
    EXPECT_EQ(view->curranim, Shown()->anim_attack);
    EXPECT_TRUE(view->inPlay);
    EXPECT_TRUE(Shown()->bMuzzle);
    EXPECT_NE(view->vAddRotComp.x, 0) << "the second shot of a spray kicks the view's own recoil";
    EXPECT_GT(view->tCamRotPower[0], 0);
    // The local view and the camera it turns take nothing of it.
    EXPECT_EQ(local->vAddRotComp, Vector3::zero());
    EXPECT_EQ(local->tCamRotPower[0], 0);
    EXPECT_EQ(Shooter::TakeKick(), Vector3::zero());
    EXPECT_EQ(Shooter::CameraSwing(), Vector3::zero());

    StepSeconds(0.5f);
    EXPECT_FALSE(Shown()->bMuzzle) << "the flash goes out";
    EXPECT_GT(view->vOffsetPos.z, -2 * kick) << "the kick returns";
}

TEST_F(SpectatedWeapon, ReplayedReloadPlaysOnceAndWithoutAWeaponIsOnlyLogged) {
    Log::active = true;
    Arm(rifle);
    Main::DeathCamFirstPersonNew = true;
    // Without a weapon in the hands: logged, nothing plays.
    Controll::gamemode = 2;
    DeathCam::Mode = DeathCam::DeathCamMode::SpecCam;
    DeathCam::m_FollowID = 3;
    DeathCam::Reload(3);
    ASSERT_FALSE(Log::loglist.empty());
    EXPECT_NE(Log::loglist.back().msg.find("currweapon == null"), std::string::npos);
    DeathCam::Deactivate();

    // A shell-by-shell shotgun: this view counts no cartridges, so the loading section is not
    // repeated and the animation ends after its own length.
    const int shotgun = 43;
    ASSERT_TRUE(Items::GetItem(shotgun));
    Arm(shotgun);
    ASSERT_TRUE(DeathCam::TryFollowNextSpecPlayer(3, 0));
    ASSERT_TRUE(Shown() && Shown()->anim_reload);
    Controll::developer = true;  // the replay plays even in developer mode
    DeathCam::Reload(3);
    Controll::developer = false;
    EXPECT_EQ(view->curranim, Shown()->anim_reload);
    EXPECT_EQ(view->cycles, 0);
    EXPECT_FALSE(Controll::inReload) << "the local reload state is not touched";
    const float length = Shown()->anim_reload->tmaxframe;
    StepSeconds(length - 0.1f);
    EXPECT_TRUE(view->inPlay);
    StepSeconds(0.2f);
    EXPECT_FALSE(view->inPlay);
}

TEST_F(SpectatedWeapon, TheBobFollowsTheReportedMovesAndJumps) {
    Arm(rifle);
    ASSERT_TRUE(DeathCam::TryFollowNextSpecPlayer(3, 0));
    StepSeconds(1.0f);
    mate->inAir = true;
    mate->move = {1, 0};  // strafing right
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(view->vBobRot.x, 5) << "tilted up by the jump";
    EXPECT_FLOAT_EQ(view->vBobJump.y, 0.01f);
    EXPECT_FLOAT_EQ(view->vBobRot.z, -view->maxanglez) << "rolled by the strafe";
    EXPECT_GT(view->inAirFrame, 30);
    EXPECT_EQ(Controll::inAirFrame, 0) << "the hub's air count is the local player's";
    EXPECT_FALSE(Controll::inAir);
    mate->inAir = false;
    mate->move = {0, 0};
    StepSeconds(1.0f);
    EXPECT_EQ(view->inAirFrame, 0);
    EXPECT_NEAR(view->vBobRot.x, 0, 1e-4f);
    EXPECT_NEAR(view->vBobRot.z, 0, 1e-4f);
}

}  // namespace
