// The shared skeleton: hit boxes found back from a ray's collider, line of sight to a body, the
// ragdolls (pose, push, layer, lifetime, the ice theme), the power-ups and the bomb marker.
#include <gtest/gtest.h>

#include "combat/DeathCam.h"
#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Game.h"
#include "core/Items.h"
#include "core/Layers.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/CEntities.h"
#include "match/Controll.h"
#include "match/PLHUtil.h"
#include "match/RDFreeze.h"
#include "match/VoxelControll.h"
#include "tests/match/BodyFixture.h"

using engine::Physics;
using engine::RaycastHit;
using engine::Rigidbody;
using GameClass::EntityTypes;

namespace {

// Adds two helpers to the shared body fixture: ground for ragdolls to land on, and the world point
// of a hit box to aim a ray at.
class Skeleton : public bodytest::Bodies {
protected:
    // A floor to fall on.
    static void Floor() {
        // The slab is 1 high and its centre is at y = -0.5, so its top face lies at y = 0, the
        // height the bodies stand on.
        GameObject* floor = GameObject::Create("floor");
        floor->AddComponent<engine::BoxCollider>()->size = Vector3(40, 1, 40);
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    }
    // The collider's centre is given in the box's own space, so it goes through TransformPoint;
    // the bone's position alone could miss the box.
    static Vector3 BoxCentre(Transform* box) {
        return box->TransformPoint(box->gameObject()->GetComponent<engine::BoxCollider>()->center.value());
    }
};

// One ray is followed from the collider it meets back to the player slot and box number, and the
// same start point then serves the line-of-sight checks. The body is killed last, because
// everything before needs it standing.
TEST_F(Skeleton, ARayOnAHitBoxGivesTheSlotAndBoxUntilTheBodyIsHidden) {
    Player(0, 0);
    GameClass::PlayerData* p = Player(4, 1, Vector3(0, 0, 5));
    Step(1);
    // The table: fourteen boxes by number, none at 9, 15 and 16.
    const char* names[17] = {"B_Spine1_col",
                             "B_Spine2_col",
                             "B_Spine3_col",
                             "B_Head_col",
                             "B_Shoulder_R_col",
                             "B_Arm_R_col",
                             "B_Hand_R_col",
                             "B_Hip_R_col",
                             "B_Knee_R_col",
                             nullptr,
                             "B_Shoulder_L_col",
                             "B_Arm_L_col",
                             "B_Hand_L_col",
                             "B_Hip_L_col",
                             "B_Knee_L_col",
                             nullptr,
                             nullptr};
    // The loop index is the box number itself, the same number GetHitData later gives as hb. An
    // unused number must hold an empty entry rather than some other bone.
    for (int i = 0; i < 17; ++i) {
        if (!names[i]) {
            EXPECT_FALSE(p->po->trhb[static_cast<size_t>(i)]) << i;
            continue;
        }
        ASSERT_TRUE(p->po->trhb[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(p->po->trhb[static_cast<size_t>(i)]->gameObject()->name, names[i]);
        auto* box = p->po->trhb[static_cast<size_t>(i)]->gameObject()->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box) << i;
        // Hit boxes are triggers, so they don't push other bodies, yet the ray below still has to
        // report one.
        EXPECT_TRUE(box->isTrigger.value()) << i;
    }

    const Vector3 head = BoxCentre(p->po->trhb[3].get());
    // The start shares x and y with the head box and lies at z = 0, so the ray runs straight along
    // z for about 5 units to the body at z = 5.
    const Vector3 from(head.x, head.y, 0.0f);
    RaycastHit hit;
    // The direction is not normalised; how far the ray goes is set by the separate reach of 20.
    // This has to be an ASSERT, since the collider in the hit is used from here on.
    ASSERT_TRUE(Physics::Raycast(from, head - from, hit, 20.0f, Shooter::layerMask));
    auto data = PLHUtil::GetHitData(hit.collider.get());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->id, 4);
    EXPECT_EQ(data->hb, 3);
    // The body's own capsule and an unrelated collider are no hit boxes.
    EXPECT_FALSE(PLHUtil::GetHitData(p->po->cc.get()));
    // The body's root is not in the hit box table, and -1 is the answer for that, as 0 is a real
    // box number.
    EXPECT_EQ(PLHUtil::GetTransformId(p->po.get(), p->po->go->transform()), -1);

    // Line of sight: in reach, out of reach, behind a wall.
    EXPECT_TRUE(PLHUtil::RaycastPlayer(p->po.get(), from, 10.0f));
    // The target is about 5 units away, so a reach of 1 ends well before it while 10 gets there.
    EXPECT_FALSE(PLHUtil::RaycastPlayer(p->po.get(), from, 1.0f));
    EXPECT_TRUE(PLHUtil::RaycastPlayerFixed(p->po->tr.get(), from, 10.0f)) << "nothing in the way";
    GameObject* wall = GameObject::Create("wall");
    wall->AddComponent<engine::BoxCollider>()->size = Vector3(10, 10, 0.2f);
    // The wall is 0.2 thick around z = 2.5, so it fills z = 2.4 to 2.6 between the start at 0 and
    // the body at 5. With a height of 10 around y = 1 it covers y = -4 to 6, and the ray can't
    // pass over it.
    wall->transform()->SetPosition(Vector3(0, 1, 2.5f));
    EXPECT_FALSE(PLHUtil::RaycastPlayer(p->po.get(), from, 10.0f));
    EXPECT_FALSE(PLHUtil::RaycastPlayerFixed(p->po->tr.get(), from, 10.0f));
    EXPECT_FALSE(PLHUtil::RaycastPlayerFixed15(p->po->tr.get(), from, 10.0f));
    // The wall has to be gone at once, not at the end of the frame, so that it plays no part in
    // the checks that follow.
    Object::DestroyImmediate(wall);

    // A dead (hidden) body's boxes hit nothing and give no record.
    PLH::Kill(0, 4, 3, 0);
    // The collider is the one kept from the first ray. It gave slot 4 and box 3 while the body
    // lived, so the empty answer now comes from the body's state and not from a different
    // collider.
    EXPECT_FALSE(PLHUtil::GetHitData(hit.collider.get()));
    EXPECT_FALSE(PLHUtil::RaycastPlayer(nullptr, from, 10.0f));
}

// Each case builds a ragdoll from the same living body, checks its pose and layer, then gives it
// one fixed step to see the push. The voxel scale, the lifetime and the refused requests come
// after, each with a ragdoll of its own or none.
TEST_F(Skeleton, RagdollsTakeTheirPoseAndPushAndGoAfterFiveSeconds) {
    Floor();
    GameClass::PlayerData* other = Player(3, 1, Vector3(0, 0, 0));
    Step(5);
    ASSERT_TRUE(other->po->anim);
    // Put the living body in a pose of its own, so the copy can be told from the template.
    Transform* knee = other->po->go->transform()->Find("Bone_Root/B_Spine1/B_Hip_L/B_Knee_L");
    ASSERT_TRUE(knee);
    // The animator goes off before the knee is turned, as a running one could write its own pose
    // over the bone in a later step.
    other->po->anim->SetEnabled(false);
    knee->SetLocalEulerAngles(Vector3(0, 0, 77));
    // Kept as a local rotation, so that it can be compared with the copy's knee even though the
    // ragdoll is placed and turned differently.
    const Quaternion kneePose = knee->localRotation();

    struct Case {
        const char* what;
        bool local;
        Vector3 dir;
        float push, up;  // expected impulse along dir and up (force × one fixed step)
    } cases[] = {{"local", true, Vector3(0, 0, 1), 1000, 250},
                 {"other", false, Vector3(1, 0, 0), 2500, 750},
                 {"no push", false, Vector3(), 0, 0}};
    // A push of 0 marks the case without a direction, and the checks on the velocity branch on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These scene objects are made anew in each round because InstantiateRD has to leave none
        // of them behind, not even an inactive one.
        for (const char* weapon : {"pistol_glock18", "rifle_ak47", "rifle_m4a1"}) GameObject::Create(weapon);
        GameObject* rd = PLHUtil::InstantiateRD(EntityTypes::Player, other->po->go.get(), 1, c.local,
                                                Vector3(0, 0.2f, 0), Vector3(0, 90, 0), c.dir);
        ASSERT_TRUE(rd);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // check.
        EXPECT_EQ(rd->name.rfind("drd_", 0), 0u);
        for (const char* weapon : {"pistol_glock18", "rifle_ak47", "rifle_m4a1"})
            EXPECT_FALSE(GameObject::Find(weapon, true)) << weapon;
        // Bone numbers are not hit box numbers. Here 3 is the upper spine, 5 the head, 12 the left
        // hip and 13 the left knee, while hit box 3 is the head.
        const auto bones = PLHUtil::FindBones(rd);
        // A local ragdoll takes the fixed bone positions of the _dpos table, whatever the body
        // looks like. Any other one copies the pose of the body it was given, here the knee turned
        // by 77 degrees.
        if (c.local) {
            for (int i = 0; i < PLHUtil::kBones; ++i) {
                ASSERT_TRUE(bones[static_cast<size_t>(i)]);
                EXPECT_LT((bones[static_cast<size_t>(i)]->transform()->localPosition() -
                           PLHUtil::_dpos[static_cast<size_t>(i)])
                              .magnitude(),
                          1e-4f)
                    << i;
            }
        } else {
            Transform* rdKnee = rd->transform()->Find("Bone_Root/B_Spine1/B_Hip_L/B_Knee_L");
            // For unit quaternions the dot product is the cosine of half the angle between them,
            // so 0.9999 allows about 1.6 degrees of difference.
            EXPECT_GT(Quaternion::Dot(rdKnee->localRotation(), kneePose), 0.9999f) << "the body's pose";
        }
        // Everything of the ragdoll is on the ragdoll layer, which the hit scan leaves out.
        EXPECT_EQ(rd->layer, Layers::Ragdoll);
        // A child bone is checked besides the root, because a layer set on the root alone would
        // leave the limbs in reach of shots.
        EXPECT_EQ(bones[3]->layer, Layers::Ragdoll);
        EXPECT_EQ(Shooter::layerMask & (1 << Layers::Ragdoll), 0);

        // The push acts on the upper spine during the first fixed step.
        auto* spine = bones[3]->GetComponent<Rigidbody>();
        ASSERT_TRUE(spine);
        // One frame exactly as long as a fixed step, so the velocity read next still shows the
        // push and little else.
        Step(1, Time::fixedDeltaTime());
        const Vector3 v = spine->velocity();
        // Without a push only gravity and the joints act, so there may be a little drift but no
        // real speed sideways or upwards. With one, the lower bound is a twentieth of push times
        // step: a step of 0.02 s and a push of 1000 would ask for more than 1000 × 0.02 × 0.05 =
        // 1.
        if (c.push == 0) {
            EXPECT_LT(Vector3(v.x, 0, v.z).magnitude(), 0.5f);
            EXPECT_LT(v.y, 0.5f);
        } else {
            // The joints share the impulse with the other limbs, so only its direction and size order.
            EXPECT_GT(Vector3::Dot(v, c.dir), c.push * Time::fixedDeltaTime() * 0.05f);
            EXPECT_GT(v.y, 0.0f);
        }
        // Removed at once, so the next case doesn't start with this ragdoll lying in its way.
        Object::DestroyImmediate(rd);
    }
    // The voxel world scales ragdolls like its bodies.
    Controll::voxelplayer = true;
    GameObject* big = PLHUtil::InstantiateRD(EntityTypes::Player, other->po->go.get(), 1, false, Vector3(),
                                             Vector3(), Vector3());
    ASSERT_TRUE(big);
    EXPECT_EQ(big->transform()->localScale(), Vector3(1.4f, 1.4f, 1.4f));
    Object::DestroyImmediate(big);
    // The flag is static and InstantiateRD reads it, so it goes back before the next ragdoll is
    // made.
    Controll::voxelplayer = false;

    // Lifetime: gone after five seconds.
    GameObject* rd = PLHUtil::InstantiateRD(EntityTypes::Player, other->po->go.get(), 1, false, Vector3(),
                                            Vector3(), Vector3());
    ASSERT_TRUE(rd);
    // The Ref turns false once the object is destroyed, where the raw pointer would only dangle.
    Ref<GameObject> ref = rd;
    // 98 frames of 0.05 s end at 4.9 s, just short of the limit.
    StepSeconds(4.9f, 0.05f);
    EXPECT_TRUE(ref);
    // This ends at 5.9 s, which leaves about 18 frames after the limit for the list to get to this
    // ragdoll.
    StepSeconds(1.0f, 0.05f);  // the timed list takes one expired object a frame
    EXPECT_FALSE(ref);

    // No template: skin 12, a zombie skin above 3, an empty zombie pool.
    EXPECT_FALSE(
        PLHUtil::InstantiateRD(EntityTypes::Player, nullptr, 12, true, Vector3(), Vector3(), Vector3()));
    EXPECT_FALSE(
        PLHUtil::InstantiateRD(EntityTypes::Zombie, nullptr, 4, true, Vector3(), Vector3(), Vector3()));
    EXPECT_FALSE(
        PLHUtil::InstantiateRD(EntityTypes::Zombie, nullptr, 0, true, Vector3(), Vector3(), Vector3()));
}

// The templates are checked as stored data first, then through a plain copy, which shows how the
// joints are wired without anything InstantiateRD adds.
TEST_F(Skeleton, RagdollTemplatesAreJoinedHiddenAndKeptOutOfTheScene) {
    Player(0, 0);
    for (int skin = 0; skin < 12; ++skin) {
        const auto& rd = PLHUtil::pgoRD[static_cast<size_t>(skin)];
        ASSERT_TRUE(rd) << skin;
        // The default of true makes a missing key fail: the template has to say outright that it
        // is inactive.
        EXPECT_FALSE(rd->json().value("active", true)) << skin;
        EXPECT_EQ(rd->name.rfind("rd_", 0), 0u);
    }
    // Templates, not hidden scene objects: nothing of them is found or counted in the scene.
    EXPECT_EQ(CountRoots("rd_"), 0);

    // The template is copied directly, so the result keeps its inactive state and is not started
    // as a falling ragdoll.
    GameObject* rd = engine::Instantiate(*PLHUtil::pgoRD[0]);
    ASSERT_TRUE(rd);
    EXPECT_FALSE(rd->activeSelf());
    const auto bones = PLHUtil::FindBones(rd);
    // Fourteen bodies; each joint but the root's connects to the body of the table's joined bone,
    // in the copy itself.
    int bodies = 0, joints = 0;
    // FindBones can leave entries empty, and not every bone carries a body, hence both checks.
    // Fourteen bodies joined into one tree need thirteen joints, one for each body but the root.
    for (GameObject* b : bones)
        if (b && b->GetComponent<Rigidbody>()) ++bodies;
    for (GameObject* b : bones)
        if (b)
            if (auto* cj = b->GetComponent<engine::CharacterJoint>()) {
                ++joints;
                ASSERT_TRUE(cj->connectedBody) << b->name;
                // The joint must point into the copy. A link left on the template's body would tie
                // the limb to something outside this ragdoll.
                EXPECT_TRUE(cj->connectedBody->transform()->IsChildOf(rd->transform())) << b->name;
                EXPECT_EQ(b->layer, Layers::Ragdoll);
            }
    EXPECT_EQ(bodies, 14);
    EXPECT_EQ(joints, 13);
    EXPECT_EQ(bones[5]->GetComponent<engine::CharacterJoint>()->connectedBody.get(),
              bones[3]->GetComponent<Rigidbody>())
        << "head on the upper spine";
    EXPECT_EQ(bones[13]->GetComponent<engine::CharacterJoint>()->connectedBody.get(),
              bones[12]->GetComponent<Rigidbody>())
        << "left knee on the left hip";
    // An enabled animator would pose the bones against the physics.
    EXPECT_FALSE(rd->GetComponent<engine::Animator>()->enabled());

    // Zombie templates are dropped by the zombie game, player templates never.
    PLHUtil::pgoZombieRD[0] = Template::FromJson(engine::Json::object(), "zrd");
    // The zombie template is put in before this call, so that it shows the player request empties
    // neither pool.
    PLHUtil::DestroyAllRD(EntityTypes::Player);
    EXPECT_TRUE(PLHUtil::pgoRD[0]);
    EXPECT_TRUE(PLHUtil::pgoZombieRD[0]);
    PLHUtil::DestroyAllRD(EntityTypes::Zombie);
    EXPECT_FALSE(PLHUtil::pgoZombieRD[0]);
}

// Two reloads are compared by pointer: one with the body templates still cached, which must bring
// back the same ragdoll, and one after the cache is cleared, which must make another.
TEST_F(Skeleton, RagdollTemplatesOutliveTheMatchResetWhileTheirBodyTemplateDoes) {
    PLH::LoadTemplates();
    // Holding a shared pointer keeps the first ragdoll alive, so its address can't be reused and
    // the pointer comparisons below mean what they say.
    const std::shared_ptr<Template> first = PLHUtil::pgoRD[2];
    ASSERT_TRUE(first);
    // The next match loads the same body templates: the ragdolls are not made again.
    PLH::ResetBodyStatic();
    PLHUtil::ResetStatic();
    // The table must really be empty here; otherwise finding the same ragdoll after the load would
    // prove nothing.
    EXPECT_FALSE(PLHUtil::pgoRD[2]);
    PLH::LoadTemplates();
    EXPECT_EQ(PLHUtil::pgoRD[2], first);
    // Body templates loaded afresh get ragdolls of their own.
    engine::Template::ClearCache();
    // The cache is cleared before the reset and the load, so LoadTemplates can't pick up the old
    // body templates.
    PLH::ResetBodyStatic();
    PLHUtil::ResetStatic();
    PLH::LoadTemplates();
    ASSERT_TRUE(PLHUtil::pgoRD[2]);
    EXPECT_NE(PLHUtil::pgoRD[2], first);
    // Making ragdolls twice must leave no working objects in the scene.
    EXPECT_EQ(CountRoots("rd_"), 0);
}

// The ragdoll's clock runs through four stages: blue and falling, held still in the air, released
// in its own colour, falling again. The step lengths are chosen so that each check lies clear of
// the random-looking margins of the freeze time.
TEST_F(Skeleton, IceRagdollStopsInTheAirThenFallsOnAndTurnsWhite) {
    Floor();
    GameClass::PlayerData* other = Player(3, 1);
    // Set before the ragdoll is made, since InstantiateRD is what attaches the RDFreeze component.
    Game::theme = 1;
    GameObject* rd = PLHUtil::InstantiateRD(EntityTypes::Player, other->po->go.get(), 1, false,
                                            Vector3(0, 2, 0), Vector3(), Vector3());
    ASSERT_TRUE(rd);
    auto* freeze = rd->GetComponent<RDFreeze>();
    ASSERT_TRUE(freeze);
    auto* spine = rd->transform()->Find("Bone_Root/B_Spine1")->gameObject()->GetComponent<Rigidbody>();
    auto* smr = rd->transform()->Find("model")->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
    Step(1, 0.02f);
    // tFreeze is a point in time, so the current time is taken off. It may lie 0.05 to 0.15 s
    // after the start; 0.03 is allowed for the frame already run, which makes the lower bound
    // 0.02.
    EXPECT_GE(freeze->tFreeze - Time::time(), 0.05f - 0.03f);
    EXPECT_LE(freeze->tFreeze - Time::time(), 0.15f);
    EXPECT_NEAR(freeze->tUnFreeze - freeze->tFreeze, 1.5f, 1e-4f);
    EXPECT_EQ(smr->sharedMaterials[0]->GetColor("_Color"), freeze->blue);
    EXPECT_FALSE(spine->isKinematic);
    // This ends 0.22 s after the start, past the latest freeze at 0.15 s.
    StepSeconds(0.2f, 0.02f);
    // A kinematic body is no longer moved by gravity, which is what holds it in the air.
    EXPECT_TRUE(spine->isKinematic) << "frozen in mid-fall";
    const float y = spine->transform()->position().y;
    StepSeconds(0.5f, 0.02f);
    EXPECT_NEAR(spine->transform()->position().y, y, 1e-3f);
    // This ends at 1.92 s, after the latest release at 0.15 + 1.5 = 1.65 s. The check before it
    // ended at 0.72 s, well before the earliest at about 1.55 s.
    StepSeconds(1.2f, 0.02f);
    EXPECT_FALSE(spine->isKinematic);
    EXPECT_EQ(smr->sharedMaterials[0]->GetColor("_Color"), freeze->def);
    // The model has two materials, and both have to get their colour back.
    EXPECT_EQ(smr->sharedMaterials[1]->GetColor("_Color"), freeze->def);
    StepSeconds(0.5f, 0.02f);
    EXPECT_LT(spine->transform()->position().y, y - 0.1f) << "falls on";
}

// Both worlds must give the same finished object for kinds 0 to 4, though the voxel one builds
// from objects loaded beforehand.
TEST_F(Skeleton, PowerupsByKindInBothWorlds) {
    for (bool voxel : {false, true}) {
        SCOPED_TRACE(voxel);
        Controll::voxelplayer = voxel;
        if (voxel) {
            // The preload has to come before any voxel power-up is asked for; it keeps its objects
            // up at y = 5000.
            PLHUtil::IntiVoxel();
            ASSERT_TRUE(PLHUtil::m_PowerupSpeed);
            EXPECT_EQ(PLHUtil::m_PowerupSpeed->transform()->position(), Vector3(0, 5000, 0));
        }
        EXPECT_FALSE(PLHUtil::CreatePowerup(7, Vector3(), 5)) << "kind 5 makes nothing";
        EXPECT_FALSE(PLHUtil::CreatePowerup(7, Vector3(), -1));
        for (int kind = 0; kind < 5; ++kind) {
            GameObject* go = PLHUtil::CreatePowerup(100 + kind, Vector3(1, 2, 3), kind);
            ASSERT_TRUE(go) << kind;
            // The name carries the instance id, while the number passed in is kept in uid, so the
            // two must not be mixed up.
            EXPECT_EQ(go->name, "powerup_" + std::to_string(go->GetInstanceID()));
            EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
            EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
            EXPECT_EQ(go->layer, Layers::Clip);
            auto* box = go->GetComponent<engine::BoxCollider>();
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->isTrigger.value());
            EXPECT_EQ(box->size.value(), Vector3(1, 1, 1));
            ASSERT_TRUE(go->GetComponent<Rigidbody>());
            // Kinematic, so the power-up stays where it was put instead of falling.
            EXPECT_TRUE(go->GetComponent<Rigidbody>()->isKinematic);
            ASSERT_TRUE(go->GetComponent<CEntPowerup>());
            EXPECT_EQ(go->GetComponent<CEntPowerup>()->uid, 100 + kind);
            Object::DestroyImmediate(go);
        }
    }
    // The voxel world uses only what was preloaded.
    PLHUtil::m_PowerupArmor = {};
    // The loop ended with the voxel world, so voxelplayer is still on here. With the armour object
    // emptied, kind 0 has nothing to copy and there is no fallback.
    EXPECT_FALSE(PLHUtil::CreatePowerup(1, Vector3(), 0));
}

// The bomb is asked for in three states: without a catalogue entry, without a local player, and
// with a local player on each team.
TEST_F(Skeleton, BombMarkerByTheLocalTeam) {
    auto it = std::make_shared<GameClass::BaseItemInfo>(63, 0, "bomb");
    GameObject* model = GameObject::Create("bomb_model");
    model->SetActive(false);
    it->pgo = model;
    // Asked before entry 63 is filled, so the refusal comes from the missing item.
    EXPECT_FALSE(PLHUtil::CreateBomb(1, Vector3())) << "no catalogue bomb";
    Items::iteminfo[63] = it;
    EXPECT_FALSE(PLHUtil::CreateBomb(1, Vector3())->GetComponent<CEntBomb>()->goUI) << "no local player";

    // BombFound starts as true, and again after each round, so that CreateBomb setting it to false
    // can be seen.
    GameObject::Create("Shooter")->AddComponent<Shooter>()->BombFound = true;
    struct Case {
        int team;
        const char* text;
        bool visible;
    } cases[] = {{1, "BOMB_PROTECT", true}, {0, "BOMB_DEFUSE", false}, {2, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        // Slot 0 is the local player, so clearing and adding it again changes the team the marker
        // is chosen by.
        PLH::Clear();
        PLH::Add(0, "Me", c.team, 1, 0, 0, 0);
        GameObject* go = PLHUtil::CreateBomb(9, Vector3(1, 0, 1));
        ASSERT_TRUE(go);
        EXPECT_EQ(go->layer, Layers::Clip);
        auto* bomb = go->GetComponent<CEntBomb>();
        ASSERT_TRUE(bomb && bomb->goUI && bomb->t);
        EXPECT_EQ(bomb->goUI->transform()->parent(), Main::goCanvasDamage->transform());
        EXPECT_EQ(bomb->t->text, c.text);
        // The flag and the marker's active state are checked separately, as Update later relies on
        // the flag.
        EXPECT_EQ(bomb->visible, c.visible);
        EXPECT_EQ(bomb->goUI->activeSelf(), c.visible);
        EXPECT_FALSE(Shooter::cs->BombFound);
        Shooter::cs->BombFound = true;
    }
}

// Update is called by hand with the camera mode and direction set up for each case, and the
// marker's place is compared with the projection of the camera that should be in use.
TEST_F(Skeleton, BombMarkerFollowsTheBombOnScreen) {
    auto it = std::make_shared<GameClass::BaseItemInfo>(63, 0, "bomb");
    it->pgo = GameObject::Create("bomb_model");
    it->pgo->SetActive(false);
    Items::iteminfo[63] = it;
    // Team 1 gets a visible marker from the start, which the cases below need.
    PLH::Add(0, "Me", 1, 1, 0, 0, 0);
    auto* bomb = PLHUtil::CreateBomb(9, Vector3(0, 0, 10))->GetComponent<CEntBomb>();
    ASSERT_TRUE(bomb && bomb->goUI);
    auto camera = [](const char* name, Vector3 at, float yaw) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        return go->AddComponent<engine::Camera>();
    };
    engine::Camera* control = camera("control", Vector3(0, 1, 0), 0);
    // The two cameras stand 3 units apart, so the same anchor falls on different screen points and
    // using the wrong camera would show in x.
    engine::Camera* death = camera("death", Vector3(3, 1, 0), 0);
    Controll::csCam = control;
    DeathCam::goCam = death->gameObject();
    DeathCam::csCam = death;
    // anchoredPosition exists only on a RectTransform, so the marker's plain transform has to be
    // one.
    auto* rt = dynamic_cast<engine::RectTransform*>(bomb->goUI->transform());
    ASSERT_TRUE(rt);
    const Vector3 anchor(0, 1.03f, 10);  // one unit above the bomb

    struct Case {
        const char* what;
        bool deathcam;
        float yaw;  // of the camera in use
        bool shown;
    } cases[] = {
        {"control camera", false, 0, true},
        {"death camera", true, 0, true},
        {"behind the control camera", false, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeathCam::Mode = c.deathcam ? DeathCam::DeathCamMode::DeathCam : DeathCam::DeathCamMode::None;
        engine::Camera* cam = c.deathcam ? death : control;
        // At 180 degrees the camera looks away from the bomb. A point behind a camera can still
        // project to screen coordinates, so the marker has to be hidden instead of placed.
        cam->transform()->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        bomb->Update();
        EXPECT_EQ(bomb->goUI->activeSelf(), c.shown);
        if (!c.shown) continue;
        const Vector3 screen = cam->WorldToScreenPoint(anchor);
        EXPECT_NEAR(rt->anchoredPosition.x, screen.x, 0.5f);
        EXPECT_NEAR(rt->anchoredPosition.y, screen.y, 0.5f);
    }
    // A bomb not found yet keeps its marker as it is.
    control->transform()->SetRotation(Quaternion::identity());
    DeathCam::Mode = DeathCam::DeathCamMode::None;
    // The camera faces the bomb again, so only this flag can keep the marker hidden. It was off
    // after the last case and Update must leave it so.
    bomb->visible = false;
    bomb->Update();
    EXPECT_FALSE(bomb->goUI->activeSelf());
}

}  // namespace
