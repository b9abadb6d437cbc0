#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

TEST(Mesh, SubMeshesBoundsNormalsAndBadIndices) {
    auto m = Mesh::Create();
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_FLOAT_EQ(m->bounds().max().y, 1.0f);
    uint64_t v = m->version();
    m->SetTriangles({0, 1, 2}, 0);
    m->SetTriangles({2, 1, 3, 0, 1, 9}, 2);  // the second triangle points past the vertices
    EXPECT_GT(m->version(), v);
    EXPECT_EQ(m->subMeshCount(), 3);
    EXPECT_EQ(m->GetTriangles(2).size(), 3u);
    EXPECT_EQ(m->triangleCount(), 2);
    EXPECT_EQ(m->GetSubMeshForTriangle(0), 0);
    EXPECT_EQ(m->GetSubMeshForTriangle(1), 2);
    EXPECT_EQ(m->GetSubMeshForTriangle(2), -1);
    EXPECT_EQ(m->GetSubMeshForTriangle(-1), -1);
    EXPECT_TRUE(m->GetTriangles(7).empty());
    m->RecalculateNormals();
    // Clockwise as seen from -z faces -z.
    EXPECT_NEAR(m->normals()[0].z, -1.0f, 1e-5f);
}
