// The muzzle-flash templates made from the built-in templates and textures, and the cursor block.
#include <gtest/gtest.h>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/PrefabGen.h"

namespace {

class PrefabGenTest : public testsupport::EngineFixture {};

// Null when the child or its renderer is missing. The tests compare the returned pointers, so
// equality means the very same material object, not one that looks alike.
std::shared_ptr<engine::Material> ChildMaterial(GameObject* go, const char* child) {
    Transform* t = go->transform()->Find(child);
    if (!t) return nullptr;
    auto* mr = t->gameObject()->GetComponent<engine::MeshRenderer>();
    return mr ? mr->sharedMaterial() : nullptr;
}

}  // namespace

TEST_F(PrefabGenTest, CreateMuzzlesFillsEveryCell) {
    PrefabGen::CreateMuzzles();
    // The low alpha of 0.15 sets this tint apart from the 0.5 that the theme check below expects
    // for kind 0.
    const Color faint{0.5f, 0.5f, 0.5f, 0.15f};
    for (int kind = 0; kind < PrefabGen::kFlashKinds; ++kind) {
        for (int v = 0; v < 2; ++v) {
            const auto k = static_cast<size_t>(kind), vv = static_cast<size_t>(v);
            GameObject* f = PrefabGen::goMuzzleF[k][vv].get();
            GameObject* m = PrefabGen::goMuzzle[k][vv].get();
            // Stops the test here, since the lines below dereference both templates.
            ASSERT_TRUE(f && m) << kind << " " << v;
            EXPECT_FALSE(f->activeSelf());
            EXPECT_FALSE(m->activeSelf());
            // The name ends in the object's own instance id, so it is built from the object and
            // not from the cell's indices.
            EXPECT_EQ(f->name, "muzzlef_" + std::to_string(f->GetInstanceID()));
            EXPECT_EQ(m->name, "muzzle_" + std::to_string(m->GetInstanceID()));
            EXPECT_EQ(f->transform()->position(), Vector3(0, 0, 0));

            EXPECT_EQ(ChildMaterial(f, "Front"), PrefabGen::mMatF[k][vv]);
            EXPECT_EQ(ChildMaterial(m, "Front"), PrefabGen::mMat[k][vv]);
            // Both side quads share one material, which differs from the front's.
            EXPECT_EQ(ChildMaterial(m, "Side0"), PrefabGen::mMat_s[k][vv]);
            EXPECT_EQ(ChildMaterial(m, "Side1"), PrefabGen::mMat_s[k][vv]);
            EXPECT_NE(PrefabGen::mMat[k][vv], PrefabGen::mMat_s[k][vv]);

            auto front = PrefabGen::mMat[k][vv]->GetTexture("_MainTex");
            auto sides = PrefabGen::mMat_s[k][vv]->GetTexture("_MainTex");
            ASSERT_TRUE(front && sides) << kind << " " << v;
            // Kind 2, variant 1 expects the textures "Muzzle2_1" for the front and "Muzzle2_1s"
            // for the sides.
            const std::string name = "Muzzle" + std::to_string(kind) + "_" + std::to_string(v);
            EXPECT_EQ(front->name, name);
            EXPECT_EQ(sides->name, name + "s");
            const bool isFaint = PrefabGen::mMat[k][vv]->GetColor("_TintColor") == faint;
            // Checked in both directions: kinds 5 and 6 must have the faint tint and the other
            // kinds must not.
            EXPECT_EQ(isFaint, kind == 5 || kind == 6) << kind;
        }
    }
    // A copy on a weapon shares the template's material, so a theme reaches it too.
    GameObject* copy = engine::Instantiate(PrefabGen::goMuzzle[0][1].get());
    // The theme is set after the copy was made, so the tint read through the copy shows that the
    // material is shared. Kind 6 must keep its faint tint under the theme.
    PrefabGen::SetTheme(0);
    EXPECT_EQ(ChildMaterial(copy, "Side1")->GetColor("_TintColor"), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(PrefabGen::mMat[6][0]->GetColor("_TintColor"), faint);
}

TEST_F(PrefabGenTest, OutOfRangeCellsAndTheCursor) {
    // Kinds run from 0 to 6 and variants from 0 to 1. These calls try the first value past each
    // end and a negative kind, and each must give null.
    EXPECT_EQ(PrefabGen::BuildMuzzleF(7, 0), nullptr);
    EXPECT_EQ(PrefabGen::BuildMuzzle(0, 2), nullptr);
    EXPECT_EQ(PrefabGen::BuildMuzzle(-1, 0), nullptr);

    GameObject* cursor = PrefabGen::BuildCursor(Vector3(3, 4, 5), 1, Color(1, 0, 0, 1));
    ASSERT_NE(cursor, nullptr);
    // rfind with start position 0 can match just at the beginning, so a result of 0 means the name
    // has this prefix.
    EXPECT_EQ(cursor->name.rfind("cursor_", 0), 0u);
    EXPECT_EQ(cursor->transform()->position(), Vector3(3, 4, 5));
    Transform* obj = cursor->transform()->Find("obj");
    ASSERT_NE(obj, nullptr);
    auto* mf = obj->gameObject()->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(mf && mf->sharedMesh);
    // Six faces with four vertices each make 24; corners aren't shared between faces.
    EXPECT_EQ(mf->sharedMesh->vertexCount(), 24);  // a lone block shows all six faces
    EXPECT_EQ(mf->sharedMesh->colors()[0], Color(1, 0, 0, 1));
    EXPECT_TRUE(obj->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterials.empty());
}
