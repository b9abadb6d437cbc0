// The avatars: the body a skin gets, the smoothed movement of a remote body, the animator values
// from the movement bits, the shot pulse and the hit reaction, the name tag on screen, the body
// collider near the local player, the footsteps of shown bodies, the zombie look, first-person
// spectating and the spectator bars of the bomb mode.
#include <gtest/gtest.h>

#include "combat/DeathCam.h"
#include "core/Layers.h"
#include "core/PlayerWeaponObject.h"
#include "core/WeaponObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "match/ExampleCharacterController.h"
#include "match/PLHUtil.h"
#include "match/VoxelControll.h"
#include "tests/match/BodyFixture.h"

using GameClass::PlayerData;

namespace {

// Drives player bodies through PLH calls such as Move, Shoot, Spawn and Kill, steps the engine and
// reads the result from the body, its animator and its UI. Step lengths are chosen so that the
// smoothing and the timers can be worked out by hand.
class Avatars : public bodytest::Bodies {
protected:
    // Gives the player a bare weapon object built without weapon data, enough to hold the muzzle
    // state that the shot tests read.
    static void Arm(PlayerData* p) {
        p->currwpn = std::make_shared<GameClass::PlayerWeaponObject>(0, 0, nullptr);
    }
    static engine::SkinnedMeshRenderer* Skin(PlayerData* p) {
        return p->po->goModel->GetComponent<engine::SkinnedMeshRenderer>();
    }
};

TEST_F(Avatars, TheSkinPicksTheTemplateAndFallsBackToTheTeam) {
    Player(0, 0);
    PLH::LoadTemplates();
    // Emptied after loading, so skin 5 has a valid index but no template, a different way to miss
    // than a number such as 40.
    PLH::pgoPlayer[5] = nullptr;
    struct Case {
        int team, skin;
        // Skin 7 gets its own body. The other three fall back to the team's: body_ter for team 1,
        // body_sas for team 0.
        const char* body;
    } cases[] = {{1, 7, "body_arc"}, {1, 12, "body_ter"}, {0, 40, "body_sas"}, {0, 5, "body_sas"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        PlayerData* p = Player(3, c.team, Vector3(), c.skin);
        ASSERT_TRUE(p->po && p->po->go);
        EXPECT_EQ(Skin(p)->sharedMaterials[0]->name, c.body);
        GameObject* go = p->po->go.get();
        // The name carries the instance id, so bodies made one after another for the same player
        // id can be told apart.
        EXPECT_EQ(go->name, "player_" + std::to_string(go->GetInstanceID()));
        EXPECT_EQ(go->layer, Layers::Clip);
        EXPECT_EQ(p->po->goHand_R->name, "B_Hand_R");
        EXPECT_EQ(p->po->goSpine1->name, "B_Spine1");
        EXPECT_EQ(p->po->goHip_R->name, "B_Hip_R");
        ASSERT_TRUE(p->po->cc && p->po->rb && p->po->anim);
        EXPECT_EQ(p->po->cc->center.value(), Vector3(0, 1, 0));
        EXPECT_FLOAT_EQ(p->po->cc->height.value(), 1.8f);
        EXPECT_FLOAT_EQ(p->po->cc->radius.value(), 0.4f);
        // A fresh body starts with its collider off; it is switched on later, once it is known to
        // be clear of the local player.
        EXPECT_FALSE(p->po->cc->enabled());
        // Kinematic, because the body's position is written from network data and must not be
        // moved by forces.
        EXPECT_TRUE(p->po->rb->isKinematic);
    }
    // No template at all: no body.
    PLH::pgoPlayer.assign(12, nullptr);
    PlayerData* p = Player(4, 1, Vector3(), 3);
    EXPECT_FALSE(p->po->go);
    // The audio object: two 3D sources, kept across loads.
    ASSERT_TRUE(p->pc->afs && p->pc->ash);
    EXPECT_EQ(p->pc->afs->spatialBlend, 1.0f);
    EXPECT_EQ(p->pc->ash->maxDistance, 500.0f);
}

TEST_F(Avatars, RemoteBodiesFollowTheNetworkSmoothly) {
    Player(0, 0);
    PlayerData* p = Player(2, 1, Vector3(0, 0, 0));
    Step(1);
    PLH::Move(2, Vector3(1, 0, 0), 0, 0, 0);
    Step(1, 1.0f / 60);
    // The share of the remaining way covered in one frame: 13.2 per second times 1/60 s is 0.22.
    // The first frame reaches 0.22, the second 0.22 + 0.78 * 0.22 = 0.3916.
    const float f = 13.2f / 60;
    EXPECT_NEAR(p->lerpPos.x, f, 1e-4f);
    EXPECT_NEAR(p->po->go->transform()->position().x, f, 1e-4f);
    EXPECT_NEAR(p->pc->go->transform()->position().x, f, 1e-4f);
    Step(1, 1.0f / 60);
    EXPECT_NEAR(p->lerpPos.x, f + (1 - f) * f, 1e-4f) << "the same share of what is left";
    // 13.2 * 0.1 is 1.32, more than the whole way. The share is capped at 1, so the body lands on
    // the target and does not overshoot.
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(p->lerpPos.x, 1.0f) << "a long frame snaps";

    // Yaw 350 to 10 goes forward through 0.
    PLH::Spawn(2, 0, 0, 0, 350);
    PLH::Move(2, Vector3(), 0, 10, 0);
    Step(1, 0.05f);
    // The short way from 350 to 10 is 20 degrees forward, so the goal is 370. Half of it is
    // covered in 0.05 s and the rest in 0.1 s, which fits a rate of 10 per second, slower than the
    // 13.2 of the position.
    EXPECT_NEAR(p->lerpRot[1], 360.0f, 1e-3f);
    Step(1, 0.1f);
    // lerpRot is not wrapped and runs on to 370; the transform reports the same direction as 10.
    EXPECT_NEAR(p->lerpRot[1], 370.0f, 1e-3f);
    EXPECT_NEAR(p->po->go->transform()->eulerAngles().y, 10.0f, 1e-2f);
    // The spectator pitch follows trxUnclamped.
    PLH::Move(2, Vector3(), 30, 10, 0);
    Step(1, 0.1f);
    EXPECT_NEAR(p->AngleX, 30.0f, 1e-3f);
}

TEST_F(Avatars, MovementBitsDriveTheAnimator) {
    Player(0, 0);
    PlayerData* p = Player(2, 1);
    struct Case {
        // The rows show how the bits combine: 0x01 and 0x02 give y = 1 and -1, 0x04 and 0x08 give
        // x = 1 and -1. 0x40 gives jump 2 by itself, but 1 when 0x10 is set too.
        int bits;
        float jump, x, y;
    } cases[] = {{0x10 | 0x40, 1, 0, 0}, {0x40 | 0x04, 2, 1, 0}, {0x02, 0, 0, -1}, {0x08 | 0x01, 0, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        PLH::Move(2, Vector3(), 0, 0, c.bits);
        // Two seconds of frames, long enough for the damped values to settle within the 0.01
        // tolerance.
        Step(120, 1.0f / 60);
        EXPECT_NEAR(p->po->anim->GetFloat("jump"), c.jump, 0.01f);
        EXPECT_NEAR(p->po->anim->GetFloat("x"), c.x, 0.01f);
        EXPECT_NEAR(p->po->anim->GetFloat("y"), c.y, 0.01f);
    }
    // Damped: one frame covers only part of the way.
    PLH::Move(2, Vector3(), 0, 0, 0);
    Step(1, 1.0f / 60);
    const float x = p->po->anim->GetFloat("x");
    EXPECT_GT(x, -0.99f);
    EXPECT_LT(x, 0.0f);
}

TEST_F(Avatars, ShotPulseAlternatesAndHitReactionTimesOut) {
    Player(0, 0);
    PlayerData* p = Player(2, 1);
    // The shots below need a current weapon, and the muzzle checks further down fill in its flash
    // objects.
    Arm(p);
    Step(1);
    engine::Animator* anim = p->po->anim.get();
    PLH::Shoot(2);
    EXPECT_EQ(p->po->bShootSelector, 1);
    EXPECT_EQ(anim->GetInteger("shootsel"), 1);
    Step(1, 0.05f);
    // The pulse starts at 1 and falls by 10 per second, so 0.05 s leaves 0.5 and the whole pulse
    // lasts 0.1 s.
    EXPECT_NEAR(p->po->tShootValue, 0.5f, 1e-4f);
    EXPECT_NEAR(anim->GetFloat("shoot"), 0.5f, 1e-4f);
    PLH::Shoot(2);
    // The selector flips with each shot, here in the middle of a pulse and below after one has run
    // out.
    EXPECT_EQ(p->po->bShootSelector, 0);
    EXPECT_FLOAT_EQ(p->po->tShootValue, 1.0f) << "a shot within the pulse restarts it";
    Step(1, 0.2f);
    // After 0.2 s the plain sum would be -1; the value has to stop at 0, as it is passed on to the
    // animator.
    EXPECT_FLOAT_EQ(p->po->tShootValue, 0.0f);
    EXPECT_FLOAT_EQ(anim->GetFloat("shoot"), 0.0f);
    PLH::Shoot(2);
    EXPECT_EQ(p->po->bShootSelector, 1);

    struct Case {
        // Hitbox 3 is the head, the same index under which the spectating test finds it in trhb.
        // The other two rows must give the body reaction.
        int hitbox;
        const char* state;
    } cases[] = {{3, "hit_head_"}, {0, "hit_body_"}, {14, "hit_body_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitbox);
        PLH::ReceiveDamage(2, c.hitbox);
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(2), 1.0f);
        EXPECT_TRUE(p->po->blayerdamage);
        // A short frame lets the animator enter the state before its name is read, while the
        // reaction is still running.
        Step(1, 0.01f);
        const std::string state = anim->GetCurrentAnimatorStateInfo(2).name;
        // The state name ends in a character that varies, so it is cut off and any variant of the
        // right reaction passes.
        EXPECT_EQ(state.substr(0, state.size() - 1), c.state);
        // Together with the frame above this makes about 0.33 s, by which time the layer weight
        // and the flag must both be back.
        StepSeconds(0.32f, 0.02f);
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(2), 0.0f);
        EXPECT_FALSE(p->po->blayerdamage);
    }
    // The muzzle flash goes 0.025 s after the shot.
    for (auto& m : p->currwpn->goMuzzle) m = GameObject::Create("flash");
    // New objects start active, so they are hidden first; a flash seen after the shot was then
    // switched on by the shot.
    for (auto& m : p->currwpn->goMuzzle) m->SetActive(false);
    PLH::Shoot(2);
    EXPECT_TRUE(p->currwpn->bMuzzle);
    // Either of the two flashes may be the one shown, so the test accepts both.
    EXPECT_TRUE(p->currwpn->goMuzzle[0]->activeSelf() || p->currwpn->goMuzzle[1]->activeSelf());
    Step(1, 0.01f);
    EXPECT_TRUE(p->currwpn->bMuzzle);
    // 0.01 s and then 0.03 s after the shot: the two frames lie on either side of the 0.025 s
    // limit.
    Step(1, 0.02f);
    EXPECT_FALSE(p->currwpn->bMuzzle);
    EXPECT_FALSE(p->currwpn->goMuzzle[0]->activeSelf() || p->currwpn->goMuzzle[1]->activeSelf());

    // A hidden body plays nothing.
    PLH::SilentKill(2);
    // Cleared by hand, so that a true value afterwards could only come from the hit on the hidden
    // body.
    p->po->blayerdamage = false;
    PLH::ReceiveDamage(2, 3);
    EXPECT_FALSE(p->po->blayerdamage);
}

TEST_F(Avatars, NameTagsFollowTheirBodiesOnScreen) {
    // Creates the death camera object that the test places below and uses for two of its rows.
    DeathCam::Init();
    // Not spawned, so the match camera is not made yet.
    PLH::Add(0, "Me", 0, 1, 0, 0, 0);
    PlayerData* mate = Player(1, 0, Vector3(0, 0, 6));
    PlayerData* foe = Player(2, 1, Vector3(2, 0, 6));
    ASSERT_TRUE(mate->po->goUI);
    EXPECT_FALSE(foe->po->goUI) << "no tags for enemies";
    EXPECT_EQ(mate->po->goUI->transform()->parent(), Main::goCanvasDamage->transform());
    EXPECT_EQ(mate->po->goUI->GetComponentInChildren<engine::Text>(true)->text, "P1");

    Step(1);
    EXPECT_FALSE(mate->po->goUI->activeSelf()) << "no match camera yet";
    Controll::SetActive(true);
    // The camera is placed by hand here, not by the character camera.
    if (auto* follow = Controll::goCamera->GetComponent<ExampleCharacterCamera>()) follow->SetEnabled(false);
    if (auto* feeder = Controll::goControll->GetComponent<ExamplePlayer>()) feeder->SetEnabled(false);
    Transform* cam = Controll::csCam->transform();
    cam->SetPosition(Vector3(0, 1, 0));
    cam->SetRotation(Quaternion::identity());
    // Both cameras share one place, so the rows differ in the chosen camera and the height, not in
    // the point of view.
    DeathCam::goCam->transform()->SetPosition(Vector3(0, 1, 0));
    struct Case {
        bool voxel, death;
        // Height of the tag's anchor above the body's origin: 2 for the classic kind with either
        // camera, 2.8 for the voxel kind, and 3 for the voxel kind under the death camera.
        float up;
    } cases[] = {{false, false, 2}, {true, false, 2.8f}, {false, true, 2}, {true, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.up);
        Controll::voxelplayer = c.voxel;
        DeathCam::Mode = c.death ? DeathCam::DeathCamMode::DeathCam : DeathCam::DeathCamMode::None;
        Step(1, 0.2f);
        ASSERT_TRUE(mate->po->goUI->activeSelf());
        engine::Camera* by =
            c.death ? DeathCam::goCam->GetComponent<engine::Camera>() : Controll::csCam.get();
        // The expected point is projected anew in each row from the body's current position,
        // through the camera that should be in use in that row.
        const Vector3 expected =
            by->WorldToScreenPoint(mate->po->go->transform()->position() + Vector3(0, c.up, 0));
        EXPECT_NEAR(PLH::uipos.x, expected.x, 0.01f);
        EXPECT_NEAR(PLH::uipos.y, expected.y, 0.01f);
    }
    // These are statics, so they are put back; the checks below need the match camera to be the
    // one that decides.
    Controll::voxelplayer = false;
    DeathCam::Mode = DeathCam::DeathCamMode::None;
    // Behind the camera the tag goes, in front it comes back.
    cam->SetRotation(Quaternion::Euler(0, 180, 0));
    Step(1);
    EXPECT_FALSE(mate->po->goUI->activeSelf());
    cam->SetRotation(Quaternion::identity());
    Step(1);
    EXPECT_TRUE(mate->po->goUI->activeSelf());
}

TEST_F(Avatars, ABodyInsideTheLocalPlayerKeepsItsColliderOffUntilClear) {
    Controll::SetActive(true);
    // A bare capsule stands in for the local player here, moved by hand.
    Controll::goCharacter = GameObject::Create("Me");
    auto* me = Controll::goCharacter->AddComponent<engine::CapsuleCollider>();
    me->center = Vector3(0, 1, 0);
    me->height = 2.0f;
    me->radius = 0.4f;
    Controll::goCharacter->layer = Layers::LocalPlayer;
    Player(0, 0);
    PLH::Spawn(0, 0, 0, 0, 0);
    PlayerData* p = Player(2, 1, Vector3(10.2f, 0, 0));
    PlayerData* far = Player(3, 1, Vector3(30, 0, 0));
    // Switched on by hand, because a new body's collider is off already and the call below would
    // otherwise have nothing to show.
    far->po->cc->SetEnabled(true);
    PLH::DisablePlayerPhys();
    EXPECT_FALSE(far->po->cc->enabled()) << "off at the local spawn";

    // The rows build on each other. The body is at x = 10.2 and both capsules have radius 0.4, so
    // they overlap when closer than 0.8: at 10 the gap is 0.2 and at 10.1 it is 0.1, while at 11.5
    // it is 1.3 and the collider comes on. The last row keeps the off state of the row before it.
    struct Case {
        Vector3 me;
        bool on;
    } cases[] = {{Vector3(2, 0, 0), false},      // still near the spawn: nothing is tested
                 {Vector3(10, 0, 0), false},     // inside the local player
                 {Vector3(11.5f, 0, 0), true},   // near and clear
                 {Vector3(10.1f, 0, 0), false},  // inside again
                 {Vector3(20, 0, 0), false}};    // far away: kept as it was
    for (const Case& c : cases) {
        SCOPED_TRACE(c.me.x);
        Controll::goCharacter->transform()->SetPosition(c.me);
        Step(1);
        EXPECT_EQ(p->po->cc->enabled(), c.on);
    }
    // The local player never came near this body, at best 10 units away, so nothing has switched
    // its collider back on.
    EXPECT_FALSE(far->po->cc->enabled());
}

TEST_F(Avatars, ShownRemoteBodiesSoundTheirFootsteps) {
    Player(0, 0);
    PlayerData* p = Player(2, 1);
    PlayerData* hidden = Player(3, 1);
    PLH::SetVisible(hidden->po.get(), false);
    // Both bodies get the same move, so being shown is the only difference between the one that
    // sounds and the one that does not.
    for (PlayerData* q : {p, hidden}) PLH::Move(q->id, Vector3(4, 0, 0), 0, 0, 0);
    Step(1);
    EXPECT_TRUE(p->pc->afs->isPlaying()) << "a walked step sounds on the body's own source";
    EXPECT_FALSE(hidden->pc->afs->isPlaying()) << "hidden bodies are not updated";
    // The local player's own footstep source must stay silent. It may not exist in this setup,
    // hence the null test first.
    EXPECT_FALSE(Controll::asF && Controll::asF->isPlaying());
}

TEST_F(Avatars, ZombiesKeepTheirFirstZombieLookAndPassItToTheRagdoll) {
    Player(0, 0);
    PlayerData* p = Player(2, 1);
    // A copy of the material list taken before the change; the skin's own list is replaced when
    // the player turns.
    auto human = Skin(p)->sharedMaterials;
    PLH::SetZombie(2, 1);
    ASSERT_TRUE(p->zombie);
    ASSERT_EQ(p->zombiemat.size(), 2u);
    auto zombie = Skin(p)->sharedMaterials;
    // The lists hold pointers, so equality here and below means the very same material objects,
    // not ones that look alike.
    EXPECT_EQ(zombie, p->zombiemat);
    EXPECT_EQ(zombie[0]->mainTexture()->name, human[0]->mainTexture()->name + "_z");
    EXPECT_EQ(zombie[1]->mainTexture()->name, "hand_def_z");
    EXPECT_EQ(human[0]->mainTexture()->name.find("_z"), std::string::npos)
        << "the template's own materials are left alone";
    // The zombie hands animation is entered while the engine steps, not inside SetZombie, so the
    // state can be read only after some frames.
    Step(2);
    EXPECT_EQ(p->po->anim->GetCurrentAnimatorStateInfo(1).name, "w_zombiehands_draw");

    // Back to human at the spawn, then a second zombie turn: the same zombie materials.
    PLH::Spawn(2, 0, 0, 0, 0);
    EXPECT_FALSE(p->zombie);
    EXPECT_EQ(Skin(p)->sharedMaterials[0]->mainTexture()->name, human[0]->mainTexture()->name);
    PLH::SetZombie(2, 1);
    // The stored materials are used again, so repeated turns do not create new ones.
    EXPECT_EQ(Skin(p)->sharedMaterials, zombie);

    // A dead zombie's ragdoll wears them.
    PLH::Kill(0, 2, 1, 0);
    GameObject* rd = FirstRoot("drd_");
    ASSERT_TRUE(rd);
    EXPECT_EQ(rd->transform()
                  ->Find("model")
                  ->gameObject()
                  ->GetComponent<engine::SkinnedMeshRenderer>()
                  ->sharedMaterials,
              zombie);
}

TEST_F(Avatars, FirstPersonSpectatingHidesTheWholeBody) {
    Player(0, 0);
    PlayerData* p = Player(2, 1);
    Transform* head = p->po->trhb[3].get();
    Main::DeathCamFirstPersonNew = false;
    // With the new view switched off the request must have no effect at all, so this runs before
    // the flag is set.
    PLH::SetFPSpectatingMode(p, true);
    EXPECT_FALSE(p->SpectatingMode) << "only with the new first-person view";
    Main::DeathCamFirstPersonNew = true;
    // Followed from inside: the HUD takes over the spectated player's health.
    HUD* hud = GameObject::Create("HUD")->AddComponent<HUD>();
    // The HUD is given just the one text that this test reads.
    hud->health_text = GameObject::Create("health")->AddComponent<engine::Text>();
    DeathCam::Mode = DeathCam::DeathCamMode::SpecCam;
    DeathCam::m_FollowID = 2;
    // Written straight into the player data, so the 37 on the HUD must have been read from the
    // followed player.
    p->health = 37;
    PLH::SetFPSpectatingMode(p, true);
    EXPECT_TRUE(p->SpectatingMode);
    EXPECT_EQ(hud->health_text->text, "37");
    EXPECT_EQ(p->po->go->layer, Layers::Hidden);
    // The hitboxes are children with a layer of their own, so moving the root alone would leave
    // them behind; the head stands for them here.
    EXPECT_EQ(head->gameObject()->layer, Layers::Hidden);
    // A respawn while the first-person view is in use puts the body back on its own layers.
    PLH::Spawn(2, 0, 0, 0, 0);
    // Root and hitboxes return to different layers, Clip and Default, so a restore that used one
    // layer for the whole body would fail.
    EXPECT_EQ(p->po->go->layer, Layers::Clip);
    EXPECT_EQ(head->gameObject()->layer, Layers::Default);
    // The respawn has just restored the layers, so they are changed again to give the switch-off
    // below something to undo.
    p->po->SetSpectateLayers();
    Arm(p);
    p->currwpn->deathCamWeapon = std::make_shared<GameClass::WeaponObject>();
    // Created active, so finding it inactive at the end shows that leaving the view hides the
    // spectated weapon.
    p->currwpn->deathCamWeapon->go = GameObject::Create("spectated weapon");
    PLH::SetFPSpectatingMode(p, false);
    EXPECT_FALSE(p->SpectatingMode);
    EXPECT_FALSE(p->currwpn->deathCamWeapon->go->activeSelf());
    EXPECT_EQ(p->po->go->layer, Layers::Clip);
    EXPECT_EQ(head->gameObject()->layer, Layers::Default);
}

TEST_F(Avatars, PoseDumpWritesSourceText) {
    PlayerData* p = Player(2, 1);
    // Loading the body may log lines too; clearing them leaves the dump alone to be searched.
    log.clear();
    PLHUtil::DumpTransform(p->po->go.get());
    const testsupport::LogLine* pos = FindLog("_dpos");
    const testsupport::LogLine* rot = FindLog("_drot");
    ASSERT_TRUE(pos && rot);
    // Bone_Root first, then B_Spine1 at its rest height, four decimals and the float suffix.
    EXPECT_NE(pos->message.find("(0.0000f, 0.0000f, 0.0000f), new Vector3(0.0000f, 0.7300f, 0.0000f)"),
              std::string::npos)
        << pos->message;
    PLHUtil::SetTransformDefault(p->po->go.get());
    // Without this the search could find the first dump, taken before the default pose was set.
    log.clear();
    PLHUtil::DumpTransform(p->po->go.get());
    ASSERT_TRUE(FindLog("_drot"));
    EXPECT_NE(FindLog("_drot")->message.find("new Vector3(0.0000f, 300.0000f, 273.3019f)"), std::string::npos)
        << "the default pose reads back as it was set";
}

TEST_F(Avatars, SpectatorBarsWorkInTheBombModeOnly) {
    DeathCam::Init();
    Player(0, 0);
    PlayerData* a = Player(1, 0);
    PlayerData* b = Player(3, 0);
    PlayerData* c = Player(2, 1);
    ASSERT_TRUE(a->po->goSB && b->po->goSB && c->po->goSB);
    EXPECT_EQ(a->po->goSB->transform()->parent(), Main::goCanvas->transform());
    EXPECT_EQ(a->po->imgSBBar->color, HUD::color_team_dark[0]);
    EXPECT_EQ(c->po->imgSBBar->color, HUD::color_team_dark[1]);
    // Reads the size of the health bar. Its width is 1.96 per health point: 196 at 100, 98 at 50
    // and 0 at death.
    auto bar = [](PlayerData* p) {
        return dynamic_cast<engine::RectTransform*>(p->po->rtSBBar.get())->sizeDelta;
    };

    Controll::gamemode = 1;
    PLH::Health(1, 50, 0);
    EXPECT_EQ(bar(a), Vector2(196, 20)) << "other modes leave the bars alone";
    // In another mode even a direct request to show the bars must be ignored.
    PLH::ActivatePlayerUISpecBar(true);
    EXPECT_FALSE(a->po->goSB->activeSelf());

    Controll::gamemode = 2;
    PLH::Health(1, 50, 0);
    EXPECT_EQ(bar(a), Vector2(98, 20));
    EXPECT_EQ(a->po->tSBText->text, "50");
    PLH::Kill(2, 1, 0, 0);
    EXPECT_EQ(bar(a), Vector2(0, 20));
    // Death shows the icon in white and dims the rest of the entry. The spawn below must reverse
    // both, or a living player would still look dead.
    EXPECT_EQ(a->po->imgSBDeath->color, Color::white());
    EXPECT_EQ(a->po->imgSB->color, PLH::color_alpha);
    PLH::Spawn(1, 0, 0, 0, 0);
    EXPECT_EQ(a->po->imgSBDeath->color, PLH::color_null);
    EXPECT_EQ(a->po->imgSB->color, Color::white());

    // Each team stacks down by player id.
    PLH::UpdatePlayerUISpecBarPositions();
    auto at = [](PlayerData* p) {
        return dynamic_cast<engine::RectTransform*>(p->po->rtSB.get())->anchoredPosition;
    };
    // Entries are 70 apart, so the nth of a team, counted from 0, sits at 32 - 70 * n: ids 0, 1
    // and 3 get 32, -38 and -108. Id 2 leaves no gap, as it belongs to the other team, whose stack
    // starts again at 32.
    EXPECT_EQ(at(PLH::Get(0)), Vector2(0, 32));
    EXPECT_EQ(at(a), Vector2(0, -38));
    EXPECT_EQ(at(b), Vector2(0, -108));
    EXPECT_EQ(at(c), Vector2(0, 32));

    // The followed id decides which entry is marked as selected: b has id 3, so a must stay
    // unmarked.
    DeathCam::m_FollowID = 3;
    PLH::ActivatePlayerUISpecBar(true);
    EXPECT_TRUE(a->po->goSB->activeSelf());
    EXPECT_FALSE(a->po->goSBSelect->activeSelf());
    EXPECT_TRUE(b->po->goSBSelect->activeSelf());
    PLH::ActivatePlayerUISpecBar(false);
    EXPECT_FALSE(b->po->goSB->activeSelf());

    // The avatar comes from the scoreboard's pictures, avatar 0 (no account) among them.
    PLH::Add(4, "P4", 1, 104, 2, 1, 0);
    const auto& ava = PLH::Get(4)->po->imgSB->sprite;
    ASSERT_TRUE(ava);
    EXPECT_EQ(ava->resourcePath(), "gui/avatars/vorn_ava_2");
    // Avatar 0 must not be taken for "no picture": the sprite has to be there before its path is
    // compared.
    ASSERT_TRUE(a->po->imgSB->sprite);
    EXPECT_EQ(a->po->imgSB->sprite->resourcePath(), "gui/avatars/vorn_ava_0");
}

}  // namespace
