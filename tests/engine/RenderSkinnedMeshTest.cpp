#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFile.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

void ExpectVec(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// An arm of two bones: "b0" at the root's origin and "b1" one unit up, with vertices bound to
// either, shared half and half, to a bone that does not exist, and with weights that do not add up.
class SkinnedArm : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = GameObject::Create("arm");
        b0 = GameObject::Create("b0")->transform();
        b1 = GameObject::Create("b1")->transform();
        b0->SetParent(root->transform());
        b1->SetParent(b0);
        b1->SetLocalPosition({0, 1, 0});
        auto mesh = Mesh::Create();
        mesh->SetVertices({{0, 0, 0}, {0.5f, 1, 0}, {0, 2, 0}, {1, 2, 0}, {3, 3, 3}, {0.5f, 1, 0}});
        mesh->SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
        auto w = [](int i0, float w0, int i1 = 0, float w1 = 0) {
            BoneWeight bw;
            bw.boneIndex[0] = i0;
            bw.weight[0] = w0;
            bw.boneIndex[1] = i1;
            bw.weight[1] = w1;
            return bw;
        };
        mesh->SetBoneWeights({w(0, 1), w(0, 0.5f, 1, 0.5f), w(1, 1), w(1, 1), w(7, 1), w(0, 2, 1, 2)});
        // Bind poses: mesh space into each bone's space when the mesh was bound.
        mesh->SetBindposes({Matrix4x4::identity(), Matrix4x4::Translate({0, -1, 0})});
        mesh->SetTriangles({0, 1, 2, 1, 3, 2});
        smr = root->AddComponent<SkinnedMeshRenderer>();
        smr->sharedMesh = mesh;
        smr->bones = {b0, b1};
    }
    GameObject* root = nullptr;
    Transform *b0 = nullptr, *b1 = nullptr;
    SkinnedMeshRenderer* smr = nullptr;
};

}  // namespace

TEST_F(SkinnedArm, TwoBoneBendMatchesHandComputedVertices) {
    // Bend the elbow 90 degrees about z: the forearm's +y turns to -x around (0, 1, 0).
    b1->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // The renderer's own placement does not change the baked mesh, only its world box.
    root->transform()->SetPosition({5, 0, 0});
    Mesh baked;
    smr->BakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), 6);
    const Vector3 want[] = {
        {0, 0, 0},          // upper arm only
        {0.25f, 1.25f, 0},  // half of (0.5, 1, 0) and half of (0, 1.5, 0)
        {-1, 1, 0},         // forearm tip
        {-1, 2, 0},         // (1, 1) from the elbow turned to (-1, 1)
        {3, 3, 3},          // bound to a bone that does not exist: stays
        {0.25f, 1.25f, 0},  // weights 2 and 2 count as half and half
    };
    for (int i = 0; i < 6; ++i)
        ExpectVec(baked.vertices()[static_cast<size_t>(i)], want[i], "vertex " + std::to_string(i));
    ExpectVec(baked.normals()[3], {0, 1, 0}, "normal of a forearm vertex");
    ExpectVec(baked.normals()[1], Vector3(1, 1, 0).normalized(), "normal shared between the bones");
    EXPECT_EQ(baked.GetTriangles(0).size(), 6u);
    // Bounds follow the pose: local from the baked vertices, world moved with the renderer.
    Bounds lb = smr->localBounds();
    ExpectVec(lb.min(), {-1, 0, 0}, "local min");
    ExpectVec(lb.max(), {3, 3, 3}, "local max");
    ExpectVec(smr->bounds().min(), {4, 0, 0}, "world min");
    // Moving the whole skeleton with the renderer leaves the baked mesh as it was.
    root->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Mesh again;
    smr->BakeMesh(again);
    ExpectVec(again.vertices()[3], {-1, 2, 0}, "vertex 3 after turning the root");
}

TEST_F(SkinnedArm, LostBonesAreLeftOutAndMaterialsCanBeSwapped) {
    b1->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Object::DestroyImmediate(b1->gameObject());
    Mesh baked;
    smr->BakeMesh(baked);
    ExpectVec(baked.vertices()[1], {0.5f, 1, 0}, "shared vertex follows the remaining bone");
    ExpectVec(baked.vertices()[2], {0, 2, 0}, "forearm vertex without a bone stays");

    auto mesh = smr->sharedMesh;
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({1, 3, 2}, 1);
    auto body = Material::Create("Standard"), hand = Material::Create("Standard"),
         zombie = Material::Create("Standard");
    body->name = "body";
    hand->name = "hand";
    smr->SetSharedMaterials({body, hand});
    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>();
    std::vector<render::DrawItem> draws;
    smr->CollectDraws(*cam, draws);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].material, body.get());
    EXPECT_EQ(draws[1].material, hand.get());
    EXPECT_EQ(draws[0].mesh, draws[1].mesh);
    EXPECT_NE(draws[0].mesh, mesh.get());  // the posed copy, not the shared mesh
    smr->SetSharedMaterials({zombie, hand});
    draws.clear();
    smr->CollectDraws(*cam, draws);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].material, zombie.get());
}

TEST_F(SkinnedArm, MeshFilesKeepWeightsAndBindPosesAndRefuseWhatDoesNotFit) {
    auto m = MeshFromJson(Json::parse(R"({"vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0],
        "uv": [0, 0, 1, 0], "submeshes": [[0, 1, 2], [2, 1, 0, 9, 9, 9]],
        "boneIndices": [0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0], "boneWeights": [1, 0, 0, 0, 1, 0, 0, 0, 0.5, 0.5, 0, 0],
        "bindposes": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1], "x"]})"),
                          "test");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertexCount(), 3);
    EXPECT_TRUE(m->uv().empty());  // two pairs for three vertices
    EXPECT_EQ(m->normals().size(), 3u);
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->GetTriangles(1).size(), 3u);  // the out-of-range triangle is dropped
    ASSERT_EQ(m->boneWeights().size(), 3u);
    EXPECT_EQ(m->boneWeights()[2].boneIndex[1], 1);
    EXPECT_FLOAT_EQ(m->boneWeights()[2].weight[0], 0.5f);
    ASSERT_EQ(m->bindposes().size(), 2u);
    ExpectVec(m->bindposes()[0].MultiplyPoint3x4({0, 1, 0}), {0, 0, 0}, "bind pose");
    EXPECT_FALSE(MeshFromJson(Json::parse(R"({"vertices": [0, 1]})"), "bad"));
    EXPECT_FALSE(MeshFromJson(Json::parse(R"({"vertices": [0, 1, "z"]})"), "bad"));
    EXPECT_FALSE(LoadMeshFile("meshes/does_not_exist"));
}

TEST_F(SkinnedArm, CullBoxHoldsThePosedBoxInAnyPoseAndNeedsEveryBone) {
    // Bends, turns, moves and scales (uneven, under a turned bone: a sheared bone matrix), and the
    // vertex bound to a bone that does not exist, which stays where the mesh has it.
    struct Case {
        Vector3 elbow, shoulder, at, turn, scale;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{0, 0, 90}, {0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{30, 60, 0}, {0, 45, 10}, {-3, 2, 7}, {0, 130, 0}, {1, 1, 1}},
        {{0, 0, -120}, {20, 0, 0}, {100, -4, 2}, {10, 20, 30}, {2, 0.5f, 1}},
        {{80, 0, 45}, {0, 0, 70}, {0, 0, 0}, {0, 90, 0}, {0.1f, 3, 0.1f}},
    };
    for (const Case& c : cases) {
        b1->SetLocalEulerAngles(c.elbow);
        b0->SetLocalEulerAngles(c.shoulder);
        b0->SetLocalScale(c.scale);
        root->transform()->SetPosition(c.at);
        root->transform()->SetEulerAngles(c.turn);
        Bounds cull;
        ASSERT_TRUE(smr->CullBox(cull));
        const Bounds posed = smr->bounds();
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(cull.min()[a], posed.min()[a]) << a;
            EXPECT_GE(cull.max()[a], posed.max()[a]) << a;
        }
    }
    // Without a bone, vertices may stay where the mesh has them: no box to promise.
    Object::DestroyImmediate(b1->gameObject());
    Bounds cull;
    EXPECT_FALSE(smr->CullBox(cull));
}
