// Shared by the chunk mesh tests: a small voxel world in a chosen engine mode, and the chunk meshes
// read back as quads in world block coordinates.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/EngineSettings.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelMultList.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

namespace chunkmesh {

// Builds small voxel worlds for the chunk mesh tests and turns the resulting meshes back into
// quads that can be compared block by block. A test picks a mode, makes a grid, sets blocks and
// renders chunks, in that order. AllQuads then walks the grid and passes each chunk's mesh to
// QuadsOf, which checks the index layout while it decodes. The state lives in VoxelMap's statics,
// so the helpers are static and a grid must exist before they run.
const Color kWhite{1, 1, 1, 1};

// One emitted quad, corners P0 to P3 in world block coordinates.
struct Quad {
    // Index into _BlockBuilder::directions: 0 is +z, 1 -z, 2 +x, 3 -x, 4 +y, 5 -y; -1 means the
    // normal matched none of them.
    int face = -1;
    std::array<Vector3, 4> p;
    std::array<Color, 4> color;
    std::array<Vector2, 4> uv;
    std::array<Vector3, 4> normal;
    std::array<engine::Vector4, 4> tangent;
    bool splitP1P3 = false;  // triangles share the P1-P3 edge instead of P0-P2
    Vector3 min() const {
        Vector3 m = p[0];
        for (const Vector3& v : p) m = Vector3(std::min(m.x, v.x), std::min(m.y, v.y), std::min(m.z, v.z));
        return m;
    }
    // Zero along the face's normal, since the quad is flat. An 8 x 4 wall facing +z gives (8, 4,
    // 0), which w() and h() read as 8 and 4.
    Vector3 extent() const {
        Vector3 m = p[0];
        for (const Vector3& v : p) m = Vector3(std::max(m.x, v.x), std::max(m.y, v.y), std::max(m.z, v.z));
        return m - min();
    }
    // Cells covered along the face's width and height axes.
    int w() const {
        Vector3 e = extent();
        // Faces 2 and 3 look along x, so their width runs along z. Rounding keeps a float just
        // under 8 from being cut to 7.
        return static_cast<int>(std::lround(face == 2 || face == 3 ? e.z : e.x));
    }
    int h() const {
        Vector3 e = extent();
        return static_cast<int>(std::lround(face >= 4 ? e.z : e.y));
    }
};

// The comparison has no tolerance of its own for tilted normals: what matches no direction yields
// -1.
inline int FaceOf(const Vector3& n) {
    for (int f = 0; f < 6; ++f)
        if (n == _BlockBuilder::directions[static_cast<size_t>(f)]) return f;
    return -1;
}

// The quads of one mesh, placed at origin.
inline std::vector<Quad> QuadsOf(const engine::Mesh& m, const Vector3& origin) {
    std::vector<Quad> out;
    const auto& idx = m.GetTriangles(0);
    const int quads = m.vertexCount() / 4;
    EXPECT_EQ(m.vertexCount() % 4, 0);
    EXPECT_EQ(idx.size(), static_cast<size_t>(quads) * 6);
    EXPECT_EQ(m.subMeshCount(), 1);
    // The expectations above do not stop the test, so the second condition keeps a short index
    // list from being read past its end: with 2 quads but 6 indices, q = 1 needs index 11 and the
    // loop ends.
    for (int q = 0; q < quads && static_cast<size_t>(q) * 6 + 5 < idx.size(); ++q) {
        Quad quad;
        const size_t b = static_cast<size_t>(q) * 4;
        for (size_t k = 0; k < 4; ++k) {
            quad.p[k] = m.vertices()[b + k] + origin;
            quad.color[k] = m.colors()[b + k];
            quad.uv[k] = m.uv()[b + k];
            quad.normal[k] = m.normals()[b + k];
            quad.tangent[k] = m.tangents()[b + k];
        }
        quad.face = FaceOf(quad.normal[0]);
        const int c = static_cast<int>(b);
        const int* t = &idx[static_cast<size_t>(q) * 6];
        // The two accepted orders differ in their first index, c + 2 or c + 3, so this one tells
        // the diagonal.
        quad.splitP1P3 = t[0] == c + 3;
        const std::vector<int> plain = {c + 2, c + 1, c, c + 3, c + 2, c};
        const std::vector<int> flipped = {c + 3, c + 1, c, c + 3, c + 2, c + 1};
        const std::vector<int> got(t, t + 6);
        EXPECT_TRUE(got == plain || got == flipped) << "quad " << q << " has its own four vertices";
        out.push_back(quad);
    }
    return out;
}

class ChunkMeshTest : public testsupport::EngineFixture {
protected:
    // Makes no world; a test wanting another mode calls UseMode before NewWorld.
    void SetUp() override {
        EngineFixture::SetUp();
        UseMode(EngineMode::ClassicWithOptimizationAndGlass);
    }
    static void UseMode(EngineMode mode) { testsupport::UseVoxelMode(mode); }
    // A world of x * y * z 16-block units.
    static void NewWorld(int x = 1, int y = 1, int z = 1) { testsupport::NewVoxelWorld(x, y, z); }
    // Both ends are inclusive: 0 to 7 writes eight cells. Nothing is meshed here.
    static void Fill(int x0, int y0, int z0, int x1, int y1, int z1, const Color& c, int type = 1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z) VoxelMap::SetBlock(x, y, z, c, type);
    }
    // Renders every chunk of the grid that has none, as a freshly filled world is meshed.
    static void RenderEverything() {
        for (int x = 0; x < VoxelMap::MAP_SIZE_X; ++x)
            for (int y = 0; y < VoxelMap::MAP_SIZE_Y; ++y)
                for (int z = 0; z < VoxelMap::MAP_SIZE_Z; ++z) {
                    CChunk* c = VoxelMap::chunks->Get(x, y, z);
                    if (!c || c->go) continue;
                    VoxelMap::Render(x, y, z);
                    // Leaves no mark behind, so a later dirty pass picks up just the edits made
                    // after this.
                    c->dirty = false;
                }
    }
    // Computed from grid indices, not the object's transform, so a moved Map container does not
    // shift the quads. With 8-block chunks, chunk (1, 0, 1) starts at (8, 0, 8).
    static Vector3 Origin(const CChunk& c) {
        return Vector3(static_cast<float>(c.x * VoxelMap::CHUNK_SIZE_X),
                       static_cast<float>(c.y * VoxelMap::CHUNK_SIZE_Y),
                       static_cast<float>(c.z * VoxelMap::CHUNK_SIZE_Z));
    }
    // Every quad of every chunk object, in world block coordinates.
    static std::vector<Quad> AllQuads() {
        std::vector<Quad> out;
        for (int x = 0; x < VoxelMap::MAP_SIZE_X; ++x)
            for (int y = 0; y < VoxelMap::MAP_SIZE_Y; ++y)
                for (int z = 0; z < VoxelMap::MAP_SIZE_Z; ++z) {
                    CChunk* c = VoxelMap::chunks->Get(x, y, z);
                    // Chunks without faces keep no object, so they add no quads.
                    if (!c || !c->mf || !c->mf->sharedMesh) continue;
                    auto q = QuadsOf(*c->mf->sharedMesh, Origin(*c));
                    out.insert(out.end(), q.begin(), q.end());
                }
        return out;
    }
    // Returns copies, so the argument may be a temporary.
    static std::vector<Quad> OfFace(const std::vector<Quad>& quads, int face) {
        std::vector<Quad> out;
        for (const Quad& q : quads)
            if (q.face == face) out.push_back(q);
        return out;
    }
};

}  // namespace chunkmesh
