// Terrain from a height image: the pixel order, the blocks and their doubling, the vertex grid with
// and without slope edges, and the split into flat and steep sub-meshes.
#include <gtest/gtest.h>

#include "devtools/PixelMapTerrain.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

// A square picture with the given alphas, listed from the bottom row up, left to right.
std::shared_ptr<engine::Texture2D> Heights(int n, const std::vector<int>& alphas) {
    auto t = engine::Texture2D::Create(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            t->SetPixel(
                x, y,
                engine::Color(1, 1, 1, static_cast<float>(alphas[static_cast<size_t>(y * n + x)]) / 255.0f));
    t->Apply();
    return t;
}

using PixelMapTerrainTest = testsupport::EngineFixture;

TEST_F(PixelMapTerrainTest, HeightsComeTopRowFirstEachRowFromTheRight) {
    const auto img = Heights(2, {10, 20, 30, 40});  // bottom: 10 20, top: 30 40
    const auto h = PixelMapTerrain::HeightFromImage(*img, 255);
    ASSERT_EQ(h.size(), 4u);
    EXPECT_NEAR(h[0], 40, 1e-3f);
    EXPECT_NEAR(h[1], 30, 1e-3f);
    EXPECT_NEAR(h[2], 20, 1e-3f);
    EXPECT_NEAR(h[3], 10, 1e-3f);

    // Height 2: a full alpha is four blocks; then every value fills a 2 x 2 square.
    EXPECT_EQ(PixelMapTerrain::BlockifyHeights({0, 0.3f, 1, 2}, 0, 2), (std::vector<int>{0, 0, 2, 4}));
    EXPECT_EQ(PixelMapTerrain::BlockifyHeights({1}, 0, 0), std::vector<int>{0});
    EXPECT_EQ(PixelMapTerrain::CubeHeights({1, 2, 3, 4}),
              (std::vector<float>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    EXPECT_EQ(PixelMapTerrain::PlaneNormal(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)),
              Vector3::zero());
}

TEST_F(PixelMapTerrainTest, OnePixelGivesOneFlatQuadOnTheObject) {
    GameObject* go = GameObject::Create("Hills");
    auto* t = go->AddComponent<PixelMapTerrain>();
    go->AddComponent<engine::MeshFilter>();  // replaced, not kept
    const std::vector<std::shared_ptr<engine::Material>> mats = {engine::Material::Create("Unlit/Color"),
                                                                 engine::Material::Create("Unlit/Color")};
    t->GenerateTerrain(Heights(1, {255}), Dimensions{}, mats);
    ASSERT_EQ(t->vertices.size(), 4u);
    EXPECT_EQ(t->vertices[0], Vector3(0, 4, 0));
    EXPECT_EQ(t->vertices[3], Vector3(64, 4, 64));
    EXPECT_EQ(t->uvs[1], Vector2(1, 0));
    EXPECT_EQ(t->uvs[2], Vector2(0, 1));

    const auto filters = go->GetComponents<engine::MeshFilter>();
    ASSERT_EQ(filters.size(), 1u);
    const auto& mesh = filters[0]->mesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, "Hills_mesh");
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 2, 1, 1, 2, 3}));
    EXPECT_TRUE(mesh->GetTriangles(1).empty());
    EXPECT_EQ(go->GetComponent<engine::MeshRenderer>()->sharedMaterials, mats);
}

TEST_F(PixelMapTerrainTest, SlopesAndWalls) {
    GameObject* go = GameObject::Create("Blocks");
    auto* t = go->AddComponent<PixelMapTerrain>();
    Dimensions d;
    d.x = 4;  // one unit per vertex: a block's step of four is steep
    const auto img = Heights(2, {0, 0, 0, 255});

    t->GenerateTerrain(img, d, {nullptr, nullptr});
    auto mesh = go->GetComponent<engine::MeshFilter>()->mesh();
    EXPECT_FALSE(mesh->GetTriangles(0).empty());
    EXPECT_FALSE(mesh->GetTriangles(1).empty());
    EXPECT_EQ(mesh->triangleCount(), 18);  // 3 x 3 quads of 4 x 4 vertices

    // Without slope edges the two vertices of each block side share x and z: walls, not slopes.
    t->slopeEdges = false;
    t->GenerateTerrain(img, d, {nullptr, nullptr});
    EXPECT_EQ(t->vertices[1].x, t->vertices[2].x);
    EXPECT_EQ(t->vertices[0].x, 0);
    EXPECT_EQ(t->vertices[3].x, 4);
    EXPECT_EQ(t->vertices[4].z, t->vertices[8].z);

    EXPECT_EQ(Dimensions{}.ToString(), "Size: (128, 128)\nBlock Size: 1\nHeight: 2");
}

}  // namespace
