// The first-person arms and the weapon assembled in them: the generated parts, the template copies
// and their shared materials, the skins, the zombie hands and a weapon without its model.
#include <gtest/gtest.h>

#include "core/BaseItemInfo.h"
#include "core/Log.h"
#include "core/WeaponObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/FWeapon.h"
#include "weapons_data/ItemGen.h"
#include "weapons_data/VCGen.h"

using GameClass::BaseItemInfo;
using GameClass::PlayerData;

namespace {

// Builds the hands template and whole weapons from small hand-made items, then checks object
// names, parents, positions, meshes and, by pointer, which material each part carries. The path
// runs from VCGen, which makes the hands and keeps the template and skin materials, to
// FWeapon::Create, which returns a WeaponObject with its own arm objects. The skin comes from the
// local player's entry in PLH::player, so a test has to set that before it creates the weapon. The
// last test uses ItemGen's box with the same vertex material.
class VCGenTest : public testsupport::EngineFixture {
protected:
    // Makes an item whose model has four named children, which weapon assembly looks up by name.
    // There is deliberately no bone_foregrip and no bone_stock, so the tests can check that those
    // two stay empty. Without a model, pgo is left as the item was constructed.
    std::shared_ptr<BaseItemInfo> Item(int id, bool withModel) {
        auto it = std::make_shared<BaseItemInfo>(id, 0, "TESTGUN");
        if (withModel) {
            GameObject* model = GameObject::Create("weaponmodel_testgun");
            for (const char* name :
                 {"weaponmodel_magazine", "weaponmodel_stock", "bone_muzzle", "bone_scope"})
                GameObject::Create(name)->transform()->SetParent(model->transform(), false);
            it->pgo = model;
        }
        return it;
    }
    // Puts a fresh player into slot 2 and makes that slot the local one. It has to run before
    // FWeapon::Create, whose arm materials depend on it.
    void LocalSkin(int skin) {
        Controll::localid = 2;
        auto pd = std::make_shared<PlayerData>();
        pd->skin = skin;
        PLH::player[2] = pd;
    }
    // Part 0 is the upper left arm, part 1 the lower. The shared material is returned, not a copy,
    // so callers can compare pointers.
    static std::shared_ptr<engine::Material> ArmMaterial(const GameClass::WeaponObject& wo, int part) {
        auto* mr = wo.goLArm[static_cast<size_t>(part)]->GetComponent<engine::MeshRenderer>();
        return mr->sharedMaterial();
    }
};

}  // namespace

TEST_F(VCGenTest, GeneratedHandsHaveTheTablesParts) {
    auto po = VCGen::BuildHands();
    ASSERT_TRUE(po && po->go);
    ASSERT_TRUE(po->goLArm[0] && po->goLArm[1] && po->goRArm[0] && po->goRArm[1] && po->goLFinger);
    EXPECT_EQ(po->goLArm[0]->name, "LeftArmUp");
    EXPECT_EQ(po->goLArm[1]->transform()->parent(), po->goLArm[0]->transform());
    EXPECT_EQ(po->goRArm[1]->transform()->parent(), po->goRArm[0]->transform());
    EXPECT_EQ(po->goLFinger->transform()->parent(), po->goLArm[1]->transform());
    EXPECT_EQ(po->goRArm[1]->transform()->localPosition(), Vector3(12, 2, 0));
    EXPECT_NEAR(po->goLArm[0]->transform()->localEulerAngles().z, 60.0f, 1e-3f);
    // The angle is read back in the range 0 to 360, so the right arm's 300 is -60, the mirror of
    // the left arm's 60.
    EXPECT_NEAR(po->goRArm[0]->transform()->localEulerAngles().z, 300.0f, 1e-3f);

    // The four arm parts are kinematic bodies with a collider; the thumb has neither.
    for (GameObject* arm :
         {po->goLArm[0].get(), po->goLArm[1].get(), po->goRArm[0].get(), po->goRArm[1].get()}) {
        ASSERT_NE(arm->GetComponent<engine::BoxCollider>(), nullptr) << arm->name;
        EXPECT_TRUE(arm->GetComponent<engine::Rigidbody>()->isKinematic);
    }
    EXPECT_EQ(po->goLFinger->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(po->rbLArm[1] && po->rbRArm[0]);

    // A lower arm is forearm and hand without the face between them: ten faces.
    auto lower = po->goLArm[1]->GetComponent<engine::MeshFilter>()->sharedMesh;
    // Two boxes have twelve faces; without the two that touch, ten remain, and four vertices each
    // make 40.
    EXPECT_EQ(lower->vertexCount(), 40);
    // The thumb's first face is its back: texels x 51..53, rows 0..1 from the top.
    auto thumb = po->goLFinger->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_EQ(thumb->vertexCount(), 24);
    // Only the extent of the face's four coordinates is gathered, so the order of its corners does
    // not matter here.
    float umin = 1, umax = 0, vmin = 1, vmax = 0;
    for (int k = 0; k < 4; ++k) {
        const Vector2 uv = thumb->uv()[static_cast<size_t>(k)];
        umin = std::min(umin, uv.x), umax = std::max(umax, uv.x);
        vmin = std::min(vmin, uv.y), vmax = std::max(vmax, uv.y);
    }
    // Texels 51 to 53 end at the edge 54, hence 51/64 to 54/64. V counts from the bottom, so the
    // top two of 64 rows span 62/64 to 1.
    EXPECT_FLOAT_EQ(umin, 51.0f / 64);
    EXPECT_FLOAT_EQ(umax, 54.0f / 64);
    EXPECT_FLOAT_EQ(vmin, 62.0f / 64);
    EXPECT_FLOAT_EQ(vmax, 1.0f);
    EXPECT_EQ(thumb->normals()[0], Vector3(0, 0, -1));

    // The built-in skins are there: every skin material shows its own texture.
    EXPECT_FALSE(Logged("error load legacy_player/skin_body_0"));
    for (const auto& m : VCGen::matHands) EXPECT_TRUE(m && m->GetTexture("_MainTex"));
    EXPECT_NE(VCGen::matHands[0]->GetTexture("_MainTex"), VCGen::matHands[11]->GetTexture("_MainTex"));
}

TEST_F(VCGenTest, WeaponsCopyTheTemplateAndShareItsMaterials) {
    VCGen::CacheHandsTemplate();
    ASSERT_TRUE(VCGen::pcache->go);
    EXPECT_EQ(VCGen::pcache->tr->localPosition(), Vector3(0, -1998, 0));
    GameObject* cam = GameObject::Create("cam");
    auto a = FWeapon::Create(cam->transform(), Item(5, true));
    auto b = FWeapon::Create(cam->transform(), Item(5, true));
    ASSERT_TRUE(a && b);
    // The arm objects must differ between the two weapons and from the template, or moving one
    // weapon's arms would move the others. The materials below must be the same pointer.
    EXPECT_NE(a->goLArm[0].get(), b->goLArm[0].get());
    EXPECT_NE(a->goLArm[0].get(), VCGen::pcache->goLArm[0].get());
    for (int part = 0; part < 2; ++part) EXPECT_EQ(ArmMaterial(*a, part), ArmMaterial(*b, part));
    EXPECT_EQ(ArmMaterial(*a, 0), VCGen::matHands[0]);
    // The copies are named as the parts again, and their thumb was found.
    EXPECT_EQ(a->goLArm[0]->name, "LeftArmUp");
    EXPECT_EQ(a->goRArm[1]->name, "RightArmDown");
    EXPECT_TRUE(VCGen::p->goLFinger);
    EXPECT_EQ(a->goLArm[0]->transform()->localScale(), Vector3(0.04875f, 0.045f, 0.045f) * 0.85f);

    EXPECT_EQ(a->tr->parent(), cam->transform());
    EXPECT_EQ(a->tr->localPosition(), Vector3(0.5f, -0.5f, 0.75f));
    ASSERT_TRUE(a->goWeapon);
    EXPECT_EQ(a->goWeapon->transform()->parent(), a->tr.get());
    // The name ends in the object's own instance id, so the expected text can only be put together
    // after the build.
    EXPECT_EQ(a->goWeapon->name, "weaponmodel_" + std::to_string(a->goWeapon->GetInstanceID()));
    EXPECT_TRUE(a->goMagazine && a->goStock && a->trBoneMuzzle && a->trBoneScope);
    EXPECT_EQ(a->goMagazine->transform()->parent(), a->goWeapon->transform());
    EXPECT_FALSE(a->trBoneForegrip);
    EXPECT_FALSE(a->trBoneStock);
}

TEST_F(VCGenTest, SkinsAndTheZombieMaterial) {
    VCGen::CacheHandsTemplate();
    struct Case {
        int skin, item;
        const char* expect;  // "skin3", "skin0" or "zombie"
    };
    // Skins 12 and -1 have no material and fall back to skin 0. Item 87 takes the zombie material
    // although the player's skin is 3, so the item outranks the skin.
    const Case cases[] = {{3, 5, "skin3"}, {12, 5, "skin0"}, {-1, 5, "skin0"}, {3, 87, "zombie"}};
    for (const Case& c : cases) {
        LocalSkin(c.skin);
        auto wo = FWeapon::Create(nullptr, Item(c.item, true));
        ASSERT_TRUE(wo);
        std::shared_ptr<engine::Material> want = VCGen::matHands[0];
        if (std::string(c.expect) == "skin3") want = VCGen::matHands[3];
        if (std::string(c.expect) == "zombie") want = FWeapon::zombiemat;
        // A null here would let the comparisons below pass on arms that have no material at all.
        ASSERT_TRUE(want) << c.expect;
        EXPECT_EQ(ArmMaterial(*wo, 0), want) << c.skin << " " << c.item;
        EXPECT_EQ(ArmMaterial(*wo, 1), want);
        // The thumb is reached through VCGen::p, which has to show the material of the weapon just
        // created in each round.
        EXPECT_EQ(VCGen::p->mrLFinger->sharedMaterial(), want);
        EXPECT_EQ(wo->goRArm[1]->GetComponent<engine::MeshRenderer>()->sharedMaterial(), want);
    }
    // If both entries held one material, the skin 3 case above would prove nothing.
    EXPECT_NE(VCGen::matHands[3], VCGen::matHands[0]);
}

TEST_F(VCGenTest, AnItemWithoutItsModelGetsBareArms) {
    EXPECT_EQ(FWeapon::Create(nullptr, nullptr), nullptr);
    // Logging is switched on before Create so that its message is kept in loglist for the check at
    // the end.
    Log::SetActive(true);
    auto wo = FWeapon::Create(nullptr, Item(5, false));
    ASSERT_TRUE(wo && wo->go && wo->goLArm[0]);
    EXPECT_FALSE(wo->goWeapon);
    EXPECT_FALSE(wo->goMagazine);
    ASSERT_FALSE(Log::loglist.empty());
    EXPECT_NE(Log::loglist.back().msg.find("TESTGUN has no model"), std::string::npos);
}

TEST_F(VCGenTest, ItemBoxShowsTheTopLeftTexels) {
    VCGen::Init();
    EXPECT_EQ(ItemGen::BuildBox(nullptr, Vector3(1, 1, 1), Vector3(0, 0, 0)), nullptr);
    auto tex = engine::Texture2D::Create(64, 32);
    tex->name = "crate";
    // With a size of 2 and a pivot of 1 along x, the box runs from 0 - 1 = -1 to 2 - 1 = 1.
    GameObject* go = ItemGen::BuildBox(tex, Vector3(2, 1, 1), Vector3(1, 0, 0));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name, "obj_crate");
    auto* mr = go->GetComponent<engine::MeshRenderer>();
    EXPECT_NE(mr->sharedMaterial(), VCGen::matVertex);  // its own copy
    EXPECT_EQ(mr->sharedMaterial()->GetTexture("_MainTex"), tex);
    auto mesh = go->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_EQ(mesh->vertexCount(), 24);
    // The box shows a block of 16 by 16 texels: 16/64 gives u 0.25, and the top 16 of 32 rows give
    // v 0.5 to 1. Every vertex must lie on a corner of that block.
    for (const Vector2& uv : mesh->uv()) {
        EXPECT_TRUE(uv.x == 0.0f || uv.x == 0.25f) << uv.x;
        EXPECT_TRUE(uv.y == 0.5f || uv.y == 1.0f) << uv.y;
    }
    // The pivot moves the box: it spans x -1..1.
    EXPECT_FLOAT_EQ(mesh->bounds().min().x, -1.0f);
    EXPECT_FLOAT_EQ(mesh->bounds().max().x, 1.0f);
}
