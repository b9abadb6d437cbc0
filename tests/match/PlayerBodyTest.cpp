// The generated player bodies: every skin and zombie template has the skeleton the bone lookups
// expect, a skinned "model" with its body and hand materials, and an animator whose controller
// has every parameter and state the game drives. Pictures of a body idle, running and crouched
// aiming go to player_body_*.png in build/<preset>/pictures for a person to look at.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Each code is put into the prefab path by Spawn and into the expected name of the body material.
const char* const kSkins[] = {"sas", "ter", "spe", "gho", "gsg",  "grl",
                              "mae", "arc", "ava", "mil", "ghat", "bope"};
// The "_z" ending is part of the code, and the skeleton test tells zombies from living skins by
// it.
const char* const kZombies[] = {"gho_z", "grl_z", "gsg_z", "mil_z"};

// Paths from the body's root, parents before children. The order matters as well as the names:
// entry i has to be bone i of the skinned renderer, so moving a line here breaks that comparison.
// Note that the hips hang from B_Spine1, not from Bone_Root.
const char* const kBones[] = {
    "Bone_Root",
    "Bone_Root/B_Spine1",
    "Bone_Root/B_Spine1/B_Spine2",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4/B_Neck",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4/B_Neck/B_Head",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4/B_Shoulder_L",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4/B_Shoulder_L/B_Arm_L",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4/B_Shoulder_L/B_Arm_L/B_Hand_L",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4/B_Shoulder_R",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4/B_Shoulder_R/B_Arm_R",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4/B_Shoulder_R/B_Arm_R/B_Hand_R",
    "Bone_Root/B_Spine1/B_Hip_L",
    "Bone_Root/B_Spine1/B_Hip_L/B_Knee_L",
    "Bone_Root/B_Spine1/B_Hip_R",
    "Bone_Root/B_Spine1/B_Hip_R/B_Knee_R",
};

// Loads bodies by their short code and counts their transforms; the picture engine is started only
// by the test that needs it.
class PlayerBody : public testsupport::EngineFixture {
protected:
    GameObject* Spawn(const std::string& code) {
        auto t = Template::Load("player/prefab/player_w_" + code + "_prefab");
        // A missing template gives null instead of a failure here, so callers assert on the result
        // and can name the code.
        if (!t) return nullptr;
        return Instantiate(*t);
    }
    static int CountTransforms(Transform* t) {
        // Starts at 1 for the transform itself, so a leaf counts as 1 and the total includes the
        // root.
        int n = 1;
        for (int i = 0; i < t->childCount(); ++i) n += CountTransforms(t->GetChild(i));
        return n;
    }
};

}  // namespace

// Takes the 12 skins and 4 zombies one after another through the same checks: skeleton, mesh and
// bone binding, materials, then the size at rest. The asserts stop the test where a later line
// would use a null pointer or a missing element.
TEST_F(PlayerBody, EverySkinHasTheSkeletonASkinnedModelAndItsZombieLook) {
    std::vector<std::string> codes(std::begin(kSkins), std::end(kSkins));
    codes.insert(codes.end(), std::begin(kZombies), std::end(kZombies));
    for (const std::string& code : codes) {
        GameObject* body = Spawn(code);
        ASSERT_TRUE(body) << code;
        for (const char* path : kBones) EXPECT_TRUE(body->transform()->Find(path)) << code << " " << path;
        // The bones and the model, nothing else.
        EXPECT_EQ(CountTransforms(body->transform()), 1 + 17 + 1) << code;
        // Find without a slash looks among the direct children, so the model must sit beside
        // Bone_Root and not under it.
        Transform* model = body->transform()->Find("model");
        ASSERT_TRUE(model) << code;
        auto* smr = model->gameObject()->GetComponent<SkinnedMeshRenderer>();
        ASSERT_TRUE(smr) << code;
        ASSERT_TRUE(smr->sharedMesh) << code;
        // Two sub-meshes to match the two materials below: index 0 is the body, index 1 the hands.
        EXPECT_EQ(smr->sharedMesh->subMeshCount(), 2);
        // An assert and not an expectation, because the loop below uses the same index in kBones,
        // which has 17 entries.
        ASSERT_EQ(smr->bones.size(), 17u) << code;
        for (size_t i = 0; i < smr->bones.size(); ++i)
            EXPECT_EQ(smr->bones[i].get(), body->transform()->Find(kBones[i])) << code << " bone " << i;
        ASSERT_EQ(smr->sharedMaterials.size(), 2u) << code;
        // The length check keeps size() - 2 from wrapping around on a very short code. For "gho_z"
        // the last two characters start at 3 and give "_z"; "gho" gives "ho".
        const bool zombie = code.size() > 2 && code.substr(code.size() - 2) == "_z";
        const auto& bodyMat = smr->sharedMaterials[0];
        const auto& handMat = smr->sharedMaterials[1];
        ASSERT_TRUE(bodyMat && handMat) << code;
        // A zombie's body material carries the whole code, as in "body_gho_z", while the hand
        // material is shared by all bodies of its kind.
        EXPECT_EQ(bodyMat->name, "body_" + code);
        EXPECT_EQ(handMat->name, zombie ? "hand_def_z" : "hand_def");
        ASSERT_TRUE(bodyMat->mainTexture()) << code;
        // What a body turned zombie looks for: "player/texture/" + the texture's name + "_z".
        if (!zombie) {
            // The name comes from the texture itself and not from the code, so renaming a body
            // texture also needs its "_z" partner renamed.
            EXPECT_TRUE(Texture2D::Load("player/texture/" + bodyMat->mainTexture()->name + "_z")) << code;
        }
        EXPECT_TRUE(body->GetComponent<Animator>()) << code;
        // At rest the body stands on the ground about 1.8 m tall.
        Bounds b = smr->bounds();
        EXPECT_NEAR(b.min().y, 0.0f, 0.05f) << code;
        EXPECT_NEAR(b.max().y, 1.78f, 0.08f) << code;
        // Removed at once, since no frame is stepped in this loop and the bodies would otherwise
        // pile up at the same spot.
        Object::DestroyImmediate(body);
    }
    // Checked once, outside the loop, because the living skins share one hand material.
    EXPECT_TRUE(Texture2D::Load("player/texture/hand_def_z"));
}

// Checks one living skin and one zombie against the names the game uses. A name missing from the
// controller would otherwise show only as a body that does not move.
TEST_F(PlayerBody, ControllerHasEveryParameterAndStateTheGameDrives) {
    for (const char* code : {"sas", "mil_z"}) {
        GameObject* body = Spawn(code);
        ASSERT_TRUE(body);
        auto* anim = body->GetComponent<Animator>();
        ASSERT_TRUE(anim && anim->runtimeAnimatorController);
        const auto& ctl = *anim->runtimeAnimatorController;
        struct Param {
            const char* name;
            AnimatorControllerParameterType type;
        } params[] = {{"rx", AnimatorControllerParameterType::Float},
                      {"x", AnimatorControllerParameterType::Float},
                      {"y", AnimatorControllerParameterType::Float},
                      {"jump", AnimatorControllerParameterType::Float},
                      {"shoot", AnimatorControllerParameterType::Float},
                      {"shootsel", AnimatorControllerParameterType::Int},
                      {"weapon_class", AnimatorControllerParameterType::Int}};
        for (const auto& p : params) {
            int i = ctl.FindParameter(p.name);
            // A negative index means the parameter is missing. It has to stop here, because the
            // cast below would turn it into a huge index.
            ASSERT_GE(i, 0) << p.name;
            EXPECT_EQ(ctl.parameters[static_cast<size_t>(i)].type, p.type) << p.name;
        }
        // The layer is part of the check: poses are on 0, weapon actions on 1 and hit reactions on
        // 2.
        struct State {
            int layer;
            const char* name;
        } states[] = {{0, "Menu"},
                      {0, "None"},
                      {0, "pose_1"},
                      {0, "pose_5"},
                      {1, "weapon_draw"},
                      {1, "weapon_reload"},
                      {1, "w_zombiehands_draw"},
                      {2, "hit_head_0"},
                      {2, "hit_head_1"},
                      {2, "hit_body_0"},
                      {2, "hit_body_1"}};
        for (const auto& s : states) EXPECT_TRUE(anim->HasState(s.layer, s.name)) << s.layer << " " << s.name;
        EXPECT_EQ(anim->layerCount(), 3);
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.0f);
        // The hit layer starts without weight, so its states do not show until the weight is
        // raised, as is done further down.
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(2), 0.0f);
        // Every clip the controller names was found.
        EXPECT_FALSE(Logged("not found")) << code;
        EXPECT_GT(ctl.animationClips().size(), 60u);

        // A hit reaction and a draw play out and hand back to the empty states.
        anim->SetLayerWeight(2, 1);
        // The last argument is the normalized start time, so the reaction plays from its
        // beginning.
        anim->Play("hit_head_1", 2, 0);
        // No layer is given, so the state is found by its name; the check below expects the result
        // on layer 1.
        anim->CrossFade("weapon_draw", 0.15f);
        // One second in total, which has to outlast both clips and the blends back to "None".
        Step(60, 1.0f / 60);
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(2).name, "None");
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(1).name, "None");
        Object::DestroyImmediate(body);
    }
}

// Poses one body three times, saves a picture of each pose and keeps the renderer's bounds. The
// pictures are for the eye; the bounds at the end are what can fail the test.
TEST_F(PlayerBody, PicturesIdleRunningAndCrouchedAiming) {
    if (!StartPictureEngine(360, 480)) GTEST_SKIP() << "no OpenGL on this machine";
    RenderSettings::ambientMode = AmbientMode::Flat;
    RenderSettings::SetAmbientLight(Color(0.45f, 0.45f, 0.5f, 1));
    GameObject* camGo = GameObject::Create("MainCamera");
    camGo->transform()->SetPosition({2.9f, 1.4f, 2.0f});
    // Aims at about half the body's height from some 3.57 away. At 45 degrees the view is about
    // 2.95 high there, so a body of 1.78 fits with room around it.
    camGo->transform()->LookAt({0, 0.85f, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.55f, 0.65f, 0.8f, 1);
    cam->fieldOfView = 45;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(40, 200, 0));
    sun->AddComponent<Light>()->intensity = 0.9f;
    GameObject* floor = GameObject::Create("floor");
    floor->AddComponent<MeshFilter>()->SetMesh(Mesh::Load("Cube"));
    auto floorMat = Material::Create("Standard");
    floorMat->SetColor("_Color", Color(0.35f, 0.4f, 0.3f, 1));
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(floorMat);
    floor->transform()->SetLocalScale({6, 0.1f, 6});
    // The slab is 0.1 thick, so lowering its centre by 0.05 puts the top at y = 0, where the feet
    // are.
    floor->transform()->SetPosition({0, -0.05f, 0});

    GameObject* body = Spawn("sas");
    ASSERT_TRUE(body);
    auto* anim = body->GetComponent<Animator>();
    auto* smr = body->transform()->Find("model")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    // x = 1 selects the run and jump = 2 the crouch. The three entries are used by position in the
    // bounds checks below, so a new shot belongs at the end.
    struct Shot {
        const char* file;
        float x, jump;
        int weaponClass;
    } shots[] = {{"player_body_idle.png", 0, 0, 0},
                 {"player_body_running.png", 1, 0, 0},
                 {"player_body_crouched_aiming.png", 0, 2, 0}};
    std::vector<Bounds> bounds;
    for (const auto& s : shots) {
        anim->SetInteger("weapon_class", s.weaponClass);
        anim->SetFloat("rx", 0);
        // The damping needs many frames to settle: 50 frames of a third of a second cover more
        // than 16 seconds against a damping time of 0.5. It also lets the values of the previous
        // shot fade, such as the run's x before the crouch.
        for (int i = 0; i < 50; ++i) {
            // The way the avatars drive it: damped, with the frame time times 20.
            anim->SetFloat("x", s.x, 0.5f, 20.0f / 60);
            anim->SetFloat("jump", s.jump, 0.5f, 20.0f / 60);
            Step(1, 1.0f / 60);
        }
        // The run at full stride.
        while (s.x > 0 &&
               std::abs(std::fmod(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f) - 0.25f) > 0.02f)
            Step(1, 1.0f / 120);
        auto shot = Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, s.file);
        // Taken without another step, so the bounds belong to the pose in the picture.
        bounds.push_back(smr->bounds());
    }
    // Standing tall when idle, legs apart when running, a good deal lower when crouched.
    EXPECT_GT(bounds[0].max().y, 1.7f);
    // The body runs along z, so a stride lengthens the bounds in that direction.
    EXPECT_GT(bounds[1].size().z, bounds[0].size().z + 0.2f);
    EXPECT_LT(bounds[2].max().y, bounds[0].max().y - 0.2f);
    // Without ankles the feet tilt with the shins, so the toes may dip a little into the ground.
    EXPECT_NEAR(bounds[2].min().y, 0.0f, 0.15f);
}
