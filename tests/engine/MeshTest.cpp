/*
 * Covers the mesh from its plain editing calls to the packed form of its vertex streams. The first
 * test sets vertices and triangles and reads back what the mesh derives from them. The others deal
 * with packing: VertexTable is tried alone on generated streams, then Mesh::Pack on a whole cube.
 * Copies taken before packing serve as the reference, and they are compared bit by bit because the
 * vector types' own equality is tolerant.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/Mesh.h"

using namespace engine;

TEST(Mesh, SubMeshesBoundsNormalsAndBadIndices) {
    auto m = Mesh::Create();
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    // SetVertices alone brings the bounds up to date; no separate call is made.
    EXPECT_FLOAT_EQ(m->bounds().max().y, 1.0f);
    uint64_t v = m->version();
    m->SetTriangles({0, 1, 2}, 0);
    // Index 9 is beyond the four vertices, so its whole triangle is dropped and 3 of the 6 indices
    // remain. Sub-mesh 1 was never set but still counts, which makes three.
    m->SetTriangles({2, 1, 3, 0, 1, 9}, 2);  // the second triangle points past the vertices
    EXPECT_GT(m->version(), v);
    EXPECT_EQ(m->subMeshCount(), 3);
    EXPECT_EQ(m->GetTriangles(2).size(), 3u);
    EXPECT_EQ(m->triangleCount(), 2);
    EXPECT_EQ(m->GetSubMeshForTriangle(0), 0);
    // Triangles are numbered through all sub-meshes in order, so number 1 passes over the empty
    // sub-mesh 1 and lands in 2.
    EXPECT_EQ(m->GetSubMeshForTriangle(1), 2);
    EXPECT_EQ(m->GetSubMeshForTriangle(2), -1);
    EXPECT_EQ(m->GetSubMeshForTriangle(-1), -1);
    EXPECT_TRUE(m->GetTriangles(7).empty());
    m->RecalculateNormals();
    // Clockwise as seen from -z faces -z.
    EXPECT_NEAR(m->normals()[0].z, -1.0f, 1e-5f);
}

namespace {

// Tells -0 from +0, which == does not. T must have no padding bytes, since memcmp would compare
// those as well.
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // An empty vector may hand out a null pointer, which memcmp must not get even for zero bytes.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// n vertices cycling through `distinct` values; value 1 is -0 where value 0 is +0.
std::vector<Vector3> Cycling(size_t n, int distinct) {
    std::vector<Vector3> v(n);
    for (size_t i = 0; i < n; ++i) {
        const int k = static_cast<int>(i % static_cast<size_t>(distinct));
        // The third of y has no exact float, so a table that rounded its values would be caught.
        v[i] = Vector3(k == 1 ? -0.0f : static_cast<float>(k) * 0.1f, 1.0f / 3, 0);
    }
    return v;
}

}  // namespace

TEST(Mesh, VertexTablePacksOnlyFewValuesThatSaveRoomAndGivesThemBackBitForBit) {
    // The rows sit on both sides of the limits: 256 distinct values pack and 257 do not, and two
    // values for two vertices save nothing.
    struct Case {
        const char* name;
        size_t n;
        int distinct;
        bool packs;
    } cases[] = {
        {"six values over many vertices", 600, 6, true}, {"plus and minus zero are two values", 40, 2, true},
        {"the most entries", 4096, 256, true},           {"one value too many", 4096, 257, false},
        {"a table as large as the stream", 2, 2, false}, {"nothing", 0, 1, false},
    };
    for (const Case& c : cases) {
        const std::vector<Vector3> values = Cycling(c.n, c.distinct);
        VertexTable<Vector3> table;
        EXPECT_EQ(table.Pack(values), c.packs) << c.name;
        // A refused stream must leave the table empty, not half filled.
        EXPECT_EQ(table.empty(), !c.packs) << c.name;
        if (!c.packs) continue;
        std::vector<Vector3> back;
        table.Unpack(back);
        EXPECT_TRUE(SameBits(back, values)) << c.name;
    }
}

TEST(Mesh, PackedStreamsReadAsBeforeAndSettersReplaceThem) {
    auto m = Mesh::CreatePrimitive(PrimitiveType::Cube);
    const std::vector<Vector4> tangents(m->vertices().size(), Vector4(0, 0, 1, 1));
    m->SetTangents(tangents);
    // auto without a reference makes copies, so packing the mesh cannot change what is compared
    // against.
    const auto normals = m->normals();
    const auto colors = m->colors();
    const auto uv = m->uv();
    const uint64_t version = m->version();

    m->Pack();
    EXPECT_EQ(m->version(), version) << "packing is not an edit";
    // The renderer's pass-through reads, then the unpacking ones.
    std::vector<Vector3> scratchNormals;
    std::vector<Color> scratchColors;
    std::vector<Vector2> scratchUV;
    // These overloads have to come first: once the plain getters have unpacked a stream, they
    // would no longer meet a packed one.
    EXPECT_TRUE(SameBits(m->normals(scratchNormals), normals));
    EXPECT_TRUE(SameBits(m->colors(scratchColors), colors));
    EXPECT_TRUE(SameBits(m->uv(scratchUV), uv));
    EXPECT_TRUE(SameBits(m->normals(), normals));
    EXPECT_TRUE(SameBits(m->colors(), colors));
    EXPECT_TRUE(SameBits(m->uv(), uv));
    EXPECT_TRUE(SameBits(m->tangents(), tangents));

    // A stream set after packing is the new one; Clear forgets packed streams too.
    m->Pack();
    const std::vector<Color> red(m->vertices().size(), Color(1, 0, 0, 1));
    // The old colours are still packed here; if the setter left them behind, they could return in
    // place of red.
    m->SetColors(red);
    EXPECT_TRUE(SameBits(m->colors(), red));
    // Packs again so that Clear meets packed streams and not just ordinary vectors.
    m->Pack();
    m->Clear();
    EXPECT_TRUE(m->normals().empty());
    EXPECT_TRUE(m->colors().empty());
    EXPECT_TRUE(m->tangents().empty());
}
