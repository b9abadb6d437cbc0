// Mesh cache records: the refusals in their order with their texts, the size of a minimal record,
// and a written mesh read back within the precision of the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "weapons_data/MeshSerializer.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first: 0x1234 is stored as 0x34, 0x12.
void U16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Stores the float's bit pattern low byte first; shifting the integer keeps that order on any
// host.
void F32(Bytes& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
// Seven bytes: vertex, triangle and colour counts of two bytes each, then the format at offset 6.
// No count is checked, so tests can build bad headers with it.
Bytes Header(uint16_t n, uint16_t t, uint16_t c, uint8_t format) {
    Bytes b;
    U16(b, n);
    U16(b, t);
    U16(b, c);
    b.push_back(format);
    return b;
}

// Three corners of the unit square, one triangle, positions only.
Bytes Triangle(uint16_t lastIndex = 2) {
    Bytes b = Header(3, 1, 0, 1);
    // The bounds as a minimum and maximum for each axis: x 0 to 2, y 0 to 1, z -1 to 1.
    for (float f : {0.0f, 2.0f, 0.0f, 1.0f, -1.0f, 1.0f}) F32(b, f);
    // Positions as 16-bit steps within those bounds, 0 being the minimum and 65535 the maximum.
    // The second corner (65535, 0, 65535) therefore reads as (2, 0, 1).
    for (uint16_t q : {0, 0, 0, 65535, 0, 65535, 0, 65535, 32768}) U16(b, q);
    // With three vertices, index 2 is the last valid one; passing 3 gives the smallest index that
    // is out of range.
    for (uint16_t i : {uint16_t{0}, uint16_t{1}, lastIndex}) U16(b, i);
    return b;
}

// Returns the refusal's text, or an empty string when the record is accepted, so an unexpected
// success fails the comparison with the expected message.
std::string ReadError(const Bytes& b) {
    try {
        MeshSerializer::ReadMesh(b);
    } catch (const MeshSerializer::Error& e) {
        return e.what();
    }
    return "";
}

TEST(MeshSerializer, RefusesBadRecordsInOrder) {
    Bytes cut = Triangle();
    // Header and bounds take 7 + 24 = 31 bytes, so the record ends one byte before the bounds do.
    cut.resize(30);
    Bytes truncatedTriangles = Triangle();
    // Drops the high byte of the last index, leaving 54 of 55 bytes.
    truncatedTriangles.pop_back();
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // Several headers carry more than one fault, and the expected text names the one checked
    // first. A count of 60000 passes the count checks, so that record fails later, when the data
    // runs out.
    const Case cases[] = {
        {"none", {}, "Invalid mesh file!"},
        {"four bytes", {1, 0, 1, 0}, "Invalid mesh file!"},
        {"five bytes: counts cut", {0, 0, 0, 0, 0}, MeshSerializer::kEndOfData},
        {"all counts bad", Header(0xFFFF, 0xFFFF, 0xFFFF, 0), "Invalid vertex count in the mesh data!"},
        {"triangles and colours bad", Header(0, 0xFFFF, 0xFFFF, 0),
         "Invalid triangle count in the mesh data!"},
        {"colours bad", Header(0, 0, 0xFFFF, 0), "Invalid color count in the mesh data!"},
        {"format 0", Header(0, 0, 0, 0), "Invalid vertex format in the mesh data!"},
        {"format 2: no positions", Header(0, 0, 0, 2), "Invalid vertex format in the mesh data!"},
        {"format 16", Header(0, 0, 0, 16), "Invalid vertex format in the mesh data!"},
        {"format 17", Header(0, 0, 0, 17), "Invalid vertex format in the mesh data!"},
        {"positions cut", cut, MeshSerializer::kEndOfData},
        {"triangles cut", truncatedTriangles, MeshSerializer::kEndOfData},
        {"counts larger than the record", Header(60000, 60000, 60000, 15), MeshSerializer::kEndOfData},
        {"index past the vertices", Triangle(3), MeshSerializer::kInvalidIndex},
        {"triangles without vertices",
         [] {
             // The record is complete, with three indices of 0, but with no vertices even index 0
             // points past the end.
             Bytes b = Header(0, 1, 0, 1);
             for (int i = 0; i < 3; ++i) U16(b, 0);
             return b;
         }(),
         MeshSerializer::kInvalidIndex},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadError(c.bytes), c.message) << c.name;
}

TEST(MeshSerializer, ReadsTheSmallestTriangleRecord) {
    Bytes b = Triangle();
    ASSERT_EQ(b.size(), 55u) << "7 + 24 + 18 + 6";
    auto m = MeshSerializer::ReadMesh(b);
    ASSERT_EQ(m->vertexCount(), 3);
    EXPECT_EQ(m->vertices()[0], Vector3(0, 0, -1));
    EXPECT_EQ(m->vertices()[1], Vector3(2, 0, 1));
    // 32768 is not exactly half of 65535: z is -1 + 2 * 32768 / 65535, about 0.000015, hence the
    // tolerance.
    EXPECT_NEAR(m->vertices()[2].z, 0, 1e-4f);
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(m->normals().empty());
    EXPECT_TRUE(m->colors().empty());

    // Format 1 without vertices reads no bounds: the header alone is a whole record.
    auto empty = MeshSerializer::ReadMesh(Header(0, 0, 0, 1));
    EXPECT_EQ(empty->vertexCount(), 0);
    auto emptyUV = MeshSerializer::ReadMesh(Header(0, 0, 0, 15));
    EXPECT_EQ(emptyUV->vertexCount(), 0);
}

TEST(MeshSerializer, WrittenMeshReadsBackWithinItsPrecision) {
    auto m = engine::Mesh::Create();
    // The widest axis is x, from -3 to 5. One 16-bit step there is 8 / 65535, about 0.00012, well
    // inside the 0.001 allowed for positions below.
    m->SetVertices({{-3, 0, 1}, {5, 2, 1}, {0, 7, -4}, {1, 1, 1}});
    m->SetNormals({{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}});
    m->SetTangents({{1, 0, 0, 1}, {0, 0, 1, -1}, {0, 1, 0, 1}, {1, 0, 0, 1}});
    m->SetUV({{0, 0}, {1, 0.5f}, {0.25f, 1}, {0.5f, 0.5f}});
    m->SetColors({{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}, {1, 1, 1, 1}});
    m->SetSubMeshCount(2);
    m->SetTriangles({0, 1, 2}, 0);
    m->SetTriangles({0, 2, 3}, 1);

    struct Case {
        bool saveTangents;
        uint8_t format;
    };
    // The two formats differ by 4, the bit that stands for tangents.
    for (const Case& c : {Case{true, 15}, Case{false, 11}}) {
        Bytes b = MeshSerializer::WriteMesh(m.get(), c.saveTangents);
        EXPECT_EQ(b[6], c.format);
        auto r = MeshSerializer::ReadMesh(b);
        ASSERT_EQ(r->vertexCount(), 4);
        EXPECT_EQ(r->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3})) << "sub-meshes become one list";
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_LT(Vector3::Distance(r->vertices()[i], m->vertices()[i]), 0.001f);
            EXPECT_LT(Vector3::Distance(r->normals()[i], m->normals()[i]), 0.01f);
            EXPECT_LT(Vector2::Distance(r->uv()[i], m->uv()[i]), 0.001f);
            // An alpha of 0.5 falls between 127/255 and 128/255, so colours may be off by one such
            // step.
            EXPECT_NEAR(r->colors()[i].g, m->colors()[i].g, 1.0f / 255);
            EXPECT_NEAR(r->colors()[i].a, m->colors()[i].a, 1.0f / 255);
        }
        // Tangents that weren't saved come back as an empty list, not as four zero vectors.
        EXPECT_EQ(r->tangents().size(), c.saveTangents ? 4u : 0u);
    }

    // A single vertex still gets a range to quantise in.
    auto one = engine::Mesh::Create();
    // Minimum and maximum are equal on every axis here, so a range taken straight from them would
    // be zero.
    one->SetVertices({{4, 4, 4}});
    auto back = MeshSerializer::ReadMesh(MeshSerializer::WriteMesh(one.get(), false));
    EXPECT_LT(Vector3::Distance(back->vertices()[0], Vector3(4, 4, 4)), 0.001f);
}

TEST(MeshSerializer, WriterRefusesNoMeshAndMeshesTooLargeForTheRecord) {
    try {
        MeshSerializer::WriteMesh(nullptr, false);
        // Reached when no error is thrown; without it the test would pass silently. The catch is
        // written out because the message is compared too.
        ADD_FAILURE() << "no error";
    } catch (const MeshSerializer::Error& e) {
        EXPECT_STREQ(e.what(), "No mesh given!");
    }
    auto big = engine::Mesh::Create();
    // 65535 vertices is the count that the reader refuses in the header cases above, so the writer
    // must not produce it.
    big->SetVertices(std::vector<Vector3>(0xFFFF));
    EXPECT_THROW(MeshSerializer::WriteMesh(big.get(), false), MeshSerializer::Error);
}

}  // namespace
