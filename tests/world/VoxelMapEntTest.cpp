// Entity markers: the two template posts made with a new world, one marker per entity of type 1 or
// 2 at its cell and turned by its yaw, none for other types.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/world/ChunkMeshFixture.h"

using namespace chunkmesh;

namespace {

class VoxelMapEntTest : public ChunkMeshTest {};

}  // namespace

TEST_F(VoxelMapEntTest, TheTemplatesAreARedAndABluePostWithAYellowNose) {
    NewWorld();
    const Color body[2] = {Color::red(), Color::blue()};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        GameObject* root = VoxelMap::goEnt[k].get();
        ASSERT_TRUE(root);
        EXPECT_EQ(root->name, k == 0 ? "prefab_ent_0" : "prefab_ent_1");
        EXPECT_EQ(root->transform()->position(), Vector3(-2000, -2000, -2000));
        Transform* child = root->transform()->Find("object");
        ASSERT_TRUE(child);
        EXPECT_EQ(child->localPosition(), Vector3(0.5f, 0, 0.5f));
        auto* mr = child->gameObject()->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(mr && mr->sharedMaterial());
        EXPECT_EQ(mr->sharedMaterial()->mainTexture(), nullptr);

        const engine::Mesh& m = *child->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh;
        ASSERT_EQ(m.vertexCount(), 48);  // two boxes
        EXPECT_EQ(m.colors()[0], body[k]);
        EXPECT_EQ(m.colors()[24], Color::yellow());
        // In the root's space the body fills one cell, 2.75 high; the nose sticks out of +z.
        EXPECT_EQ(m.bounds().min() + child->localPosition(), Vector3(0, 0, 0));
        EXPECT_EQ(m.bounds().max() + child->localPosition(), Vector3(1, 2.75f, 1.25f));
    }
    // Missing templates are made again; the others stay.
    GameObject* blue = VoxelMap::goEnt[1].get();
    Object::DestroyImmediate(VoxelMap::goEnt[0].get());
    VoxelMap::GenerateEntPrefab();
    EXPECT_TRUE(VoxelMap::goEnt[0]);
    EXPECT_EQ(VoxelMap::goEnt[1].get(), blue);
}

TEST_F(VoxelMapEntTest, AnEntityOfType1Or2GetsItsMarkerTurnedByItsYaw) {
    struct Case {
        int type;
        bool marker;
        Color body;
    };
    const Case cases[] = {{1, true, Color::red()}, {2, true, Color::blue()}, {3, false, {}}, {0, false, {}}};
    NewWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        VoxelMap::SetEnt(5, 2, 7, 90, c.type);
        const CMapEnt& ent = *VoxelMap::mapent.back();
        EXPECT_EQ(static_cast<bool>(ent.go), c.marker);
        if (!c.marker) continue;
        GameObject* marker = ent.go.get();
        EXPECT_EQ(marker->name, "mapent_" + std::to_string(ent.index));
        EXPECT_EQ(marker->transform()->position(), Vector3(5, 2, 7));
        Transform* child = marker->transform()->Find("object");
        ASSERT_TRUE(child);
        EXPECT_NEAR(child->localEulerAngles().y, 90.0f, 1e-3f);
        EXPECT_EQ(child->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh->colors()[0], c.body);
    }
}

TEST_F(VoxelMapEntTest, ANewMarkerIsTurnedEvenWhileAnOldOneOfTheSameNameIsStillBeingDestroyed) {
    NewWorld();
    VoxelMap::SetEnt(1, 1, 1, 0, 1);    // mapent_1
    NewWorld();                         // its marker waits for the end of the frame
    VoxelMap::SetEnt(1, 1, 1, 180, 1);  // mapent_1 again
    Transform* child = VoxelMap::mapent.back()->go->transform()->Find("object");
    ASSERT_TRUE(child);
    EXPECT_NEAR(child->localEulerAngles().y, 180.0f, 1e-3f);
}
