// Static glass kept between rebuilds: after any run of edits, the faces of every region's mesh are
// the faces a sweep of the whole world makes (the same rectangles, merged across chunk and region
// borders), and a world of one region keeps them in the sweep's order in one mesh. Only regions
// whose faces changed get a new mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/render/MeshFilter.h"
#include "tests/world/ChunkMeshFixture.h"
#include "world/StaticGlassCache.h"

using namespace chunkmesh;

namespace {

// Edits glass in small voxel worlds and compares the meshes kept per region with one mesh swept
// from scratch. SetBlock or Fill changes blocks, then RenderAll or TryRenderGlass brings the
// region meshes up to date, and only after that are the two sides read. FacesOf turns meshes into
// plain floats, and RegionFaces and ReferenceFaces sort them, so the split into regions does not
// count. The sweep works through the static _MeshBuilder, so it begins by calling Create on it.
constexpr int kStatic = VoxelAtlas::FlagGlassStatic;
constexpr int kDynamic = VoxelAtlas::FlagGlassDynamic;
const Color kBlue{0.4f, 0.7f, 1.0f, 0.5f};
const Color kRed{1.0f, 0.3f, 0.2f, 0.6f};

// The range test comes first because t indexes BlockCategories, so a type outside 0 to 255 counts
// as not static.
bool IsStatic(int t) {
    return t >= 0 && t <= 255 && VoxelAtlas::BlockCategories[t] == BlockCategory::GlassStatic;
}

// The whole-world sweep as a reference: per face and slice, visible static glass faces merged
// greedily, emitted through the glass face emitter into one mesh.
std::shared_ptr<engine::Mesh> SweepWholeWorld() {
    // Block counts in the axis order of m_ArrayDirections: 0 is y, 1 is z and 2 is x. The cell
    // lambda below maps the same order back to a position, so the two must change together.
    const int size[3] = {VoxelMap::BLOCK_SIZE_Y, VoxelMap::BLOCK_SIZE_Z, VoxelMap::BLOCK_SIZE_X};
    _MeshBuilder::Create();
    int n = 0, submesh = 0;
    for (int f = 0; f < 6; ++f) {
        const int A = VoxelMap::m_ArrayDirections[f][0], H = VoxelMap::m_ArrayDirections[f][1],
                  W = VoxelMap::m_ArrayDirections[f][2];
        const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
        auto cell = [&](int s, int r, int c) {
            int pos[3];
            pos[A] = s;
            pos[H] = r;
            pos[W] = c;
            return Vector3(static_cast<float>(pos[2]), static_cast<float>(pos[0]),
                           static_cast<float>(pos[1]));
        };
        std::vector<uint8_t> shown(static_cast<size_t>(size[H]) * size[W]);
        for (int s = 0; s < size[A]; ++s) {
            for (int r = 0; r < size[H]; ++r)
                for (int c = 0; c < size[W]; ++c) {
                    const Vector3 p = cell(s, r, c);
                    shown[static_cast<size_t>(r) * size[W] + c] =
                        IsStatic(VoxelMap::GetBlock_NewVoxel(p)) &&
                        _BlockBuilder::IsNearBlockFaceVisible_NewVoxel(p + d, BlockCategory::GlassStatic) ==
                            0;
                }
            for (int r = 0; r < size[H]; ++r)
                for (int c = 0; c < size[W]; ++c) {
                    if (!shown[static_cast<size_t>(r) * size[W] + c]) continue;
                    shown[static_cast<size_t>(r) * size[W] + c] = 0;
                    Color k0;
                    const int t0 = VoxelMap::GetBlock_NewVoxel(cell(s, r, c), k0);
                    // True for a cell that can join the rectangle begun at (r, c): still shown, of
                    // the same type and exactly equal in all four colour channels. Covered cells
                    // are cleared in the mask, so they fail here and no face is emitted twice.
                    auto same = [&](int rr, int cc) {
                        if (!shown[static_cast<size_t>(rr) * size[W] + cc]) return false;
                        Color k;
                        return VoxelMap::GetBlock_NewVoxel(cell(s, rr, cc), k) == t0 && k.r == k0.r &&
                               k.g == k0.g && k.b == k0.b && k.a == k0.a;
                    };
                    int cEnd = c, rEnd = r;
                    while (cEnd + 1 < size[W] && same(r, cEnd + 1))
                        shown[static_cast<size_t>(r) * size[W] + ++cEnd] = 0;
                    // The run along the columns is fixed first and then grows by whole rows. With
                    // three cells in the first row and only two matching below, the result is 3 by
                    // 1, and the two cells start a rectangle of their own. Growing rows first
                    // would give other rectangles.
                    while (rEnd + 1 < size[H]) {
                        bool all = true;
                        for (int cc = c; cc <= cEnd && all; ++cc) all = same(rEnd + 1, cc);
                        if (!all) break;
                        ++rEnd;
                        for (int cc = c; cc <= cEnd; ++cc)
                            shown[static_cast<size_t>(rEnd) * size[W] + cc] = 0;
                    }
                    // n counts the vertices of the current submesh. The test runs before the face
                    // is added, so a submesh ends at 65004 vertices at most; the face that finds
                    // more than 65000 opens the next one and leaves n at 4.
                    if (n > 65000) {
                        ++submesh;
                        n = 4;
                    } else {
                        n += 4;
                    }
                    _BlockBuilder::BuildFaceGlass_NewVoxel(t0, f, cell(s, r, c), k0, cEnd - c + 1,
                                                           rEnd - r + 1, submesh);
                }
        }
    }
    if (_MeshBuilder::GetVerticesCount() == 0) {
        // A world without shown static glass gives null, which FacesOf reads as no faces, and the
        // builder keeps no mesh behind.
        _MeshBuilder::mesh.reset();
        return nullptr;
    }
    return _MeshBuilder::ToMesh();
}

// One face as plain numbers: four corners, colour, texture coordinates and normal.
using Face = std::vector<float>;

std::vector<Face> FacesOf(const engine::Mesh* m) {
    std::vector<Face> out;
    if (!m) return out;
    for (int s = 0; s < m->subMeshCount(); ++s) {
        const auto& idx = m->GetTriangles(s);
        for (size_t t = 0; t + 5 < idx.size(); t += 6) {
            // Six indices make one face. The third is taken as the face's first vertex and the
            // three vertices after it as the other corners, so this depends on the index order the
            // glass emitter writes.
            const size_t c = static_cast<size_t>(idx[t + 2]);
            Face f;
            for (size_t k = 0; k < 4; ++k) {
                const Vector3& p = m->vertices()[c + k];
                const Color& col = m->colors()[c + k];
                const Vector2& uv = m->uv()[c + k];
                const Vector3& nor = m->normals()[c + k];
                f.insert(f.end(),
                         {p.x, p.y, p.z, col.r, col.g, col.b, col.a, uv.x, uv.y, nor.x, nor.y, nor.z});
            }
            out.push_back(f);
        }
    }
    return out;
}

const engine::Mesh* MeshOf(const CChunk* record) {
    return record && record->mf && record->mf->sharedMesh ? record->mf->sharedMesh.get() : nullptr;
}

std::vector<Face> RegionFaces() {
    std::vector<Face> all;
    for (CChunk* record : StaticGlassCache::Records(*VoxelMap::StaticGlassChunk)) {
        auto faces = FacesOf(MeshOf(record));
        all.insert(all.end(), faces.begin(), faces.end());
    }
    // Sorted by value, so neither the order of regions nor that of faces matters, while a face
    // that is missing or present twice still shows.
    std::sort(all.begin(), all.end());
    return all;
}

std::vector<Face> ReferenceFaces() {
    auto faces = FacesOf(SweepWholeWorld().get());
    std::sort(faces.begin(), faces.end());
    return faces;
}

// Deterministic edits in a box: static glass of two colours (mostly), air, a standard block or
// dynamic glass.
struct Edits {
    uint32_t h = 99;
    int x0, y0, z0, x1, y1, z1;
    void Apply(int count) {
        for (int i = 0; i < count; ++i) {
            // The state carries over between calls, so Apply(1) twelve times makes the same edits
            // as Apply(12). Upper bounds are exclusive. With h = 99 and the box of the first test,
            // the first step gives h = 1178692198, which picks x 28, y 6, z 22 and case 4, so that
            // cell becomes air.
            h = h * 1664525u + 1013904223u;
            const int x = x0 + static_cast<int>((h >> 4) % static_cast<uint32_t>(x1 - x0));
            const int y = y0 + static_cast<int>((h >> 12) % static_cast<uint32_t>(y1 - y0));
            const int z = z0 + static_cast<int>((h >> 20) % static_cast<uint32_t>(z1 - z0));
            switch ((h >> 28) % 8) {
                case 0:
                case 1:
                case 2:
                    VoxelMap::SetBlock(x, y, z, kBlue, kStatic);
                    break;
                case 3:
                    VoxelMap::SetBlock(x, y, z, kRed, kStatic);
                    break;
                case 4:
                case 5:
                    VoxelMap::SetBlock(x, y, z, kWhite, 0);
                    break;
                case 6:
                    VoxelMap::SetBlock(x, y, z, kWhite, 1);
                    break;
                default:
                    VoxelMap::SetBlock(x, y, z, kRed, kDynamic);
                    break;
            }
        }
    }
};

class StaticGlassCacheTest : public ChunkMeshTest {};

}  // namespace

TEST_F(StaticGlassCacheTest, EditsGiveTheFacesOfAWholeWorldSweepAcrossRegions) {
    GameObject::Create("Map");
    NewWorld(10, 2, 10);  // 160 x 32 x 160 blocks: regions of 32 x 16 x 32
    // Panes and slabs across the region borders at x 32, y 16 and z 32, in two colours.
    Fill(20, 8, 30, 44, 20, 30, kBlue, kStatic);
    Fill(30, 14, 20, 30, 18, 40, kBlue, kStatic);
    Fill(26, 15, 26, 38, 16, 38, kRed, kStatic);
    Fill(60, 2, 60, 100, 2, 100, kBlue, kStatic);
    VoxelMap::RenderAll();
    ASSERT_GT(StaticGlassCache::Records(*VoxelMap::StaticGlassChunk).size(), 1u);
    ASSERT_EQ(RegionFaces(), ReferenceFaces());

    // The box spans x and z 18 to 45 and y 6 to 23, so edits fall on both sides of the region
    // borders on all three axes.
    Edits edits{99, 18, 6, 18, 46, 24, 46};
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // One edit at a time, then several before one rebuild.
        for (int i = 0; i < 12; ++i) {
            edits.Apply(1);
            VoxelMap::TryRenderGlass();
        }
        edits.Apply(30);
        VoxelMap::TryRenderGlass();
        ASSERT_EQ(RegionFaces(), ReferenceFaces());
    }

    // Emptying a region's glass releases its object; the others keep theirs.
    auto objects = [] {
        int n = 0;
        for (CChunk* r : StaticGlassCache::Records(*VoxelMap::StaticGlassChunk)) n += r->go ? 1 : 0;
        return n;
    };
    const int before = objects();
    // The floor reaches regions the edit box never touches, so clearing it empties those, while
    // the panes and edits keep others alive.
    Fill(60, 2, 60, 100, 2, 100, kWhite, 0);
    VoxelMap::TryRenderGlass();
    EXPECT_EQ(RegionFaces(), ReferenceFaces());
    EXPECT_LT(objects(), before) << "the regions that only held the floor's faces";
    EXPECT_GT(objects(), 0);
}

TEST_F(StaticGlassCacheTest, AWorldOfOneRegionKeepsTheSweepsOrderAndOnlyChangedRegionsAreRebuilt) {
    NewWorld(4, 1, 4);  // 64 x 16 x 64 blocks: one region
    Fill(5, 2, 5, 20, 9, 5, kBlue, kStatic);
    Fill(5, 2, 6, 5, 9, 20, kRed, kStatic);
    VoxelMap::RenderAll();
    Edits edits{7, 3, 1, 3, 23, 12, 23};
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        edits.Apply(round == 0 ? 1 : 9);
        VoxelMap::TryRenderGlass();
        ASSERT_EQ(StaticGlassCache::Records(*VoxelMap::StaticGlassChunk).size(), 1u);
        const auto want = SweepWholeWorld();
        const engine::Mesh* got = MeshOf(VoxelMap::StaticGlassChunk.get());
        // Presence is compared first, since edits may leave no glass. The arrays are then compared
        // unsorted, which also checks their order.
        ASSERT_EQ(!want, !got);
        if (!want) continue;
        EXPECT_EQ(got->vertices(), want->vertices());
        EXPECT_EQ(got->colors(), want->colors());
        EXPECT_EQ(got->GetTriangles(0), want->GetTriangles(0));
    }

    // In a world of several regions, an edit far from a region leaves its mesh as it was.
    NewWorld(10, 1, 10);
    Fill(2, 2, 2, 6, 4, 2, kBlue, kStatic);
    Fill(120, 2, 120, 124, 4, 120, kBlue, kStatic);
    VoxelMap::RenderAll();
    const engine::Mesh* first = MeshOf(VoxelMap::StaticGlassChunk.get());
    ASSERT_TRUE(first);
    // Red goes on top of a blue pane at x 120 to 124 and y 2 to 4, so the far region changes. The
    // pointer comparison below asks for the same mesh object, not just equal contents.
    VoxelMap::SetBlock(122, 5, 120, kRed, kStatic);
    VoxelMap::TryRenderGlass();
    EXPECT_EQ(MeshOf(VoxelMap::StaticGlassChunk.get()), first);
    EXPECT_EQ(RegionFaces(), ReferenceFaces());
}

TEST_F(StaticGlassCacheTest, AWorldWithoutCellsOrWithoutAGridBuildsNoGlass) {
    NewWorld(0, 0, 0);
    VoxelMap::RenderAll();
    EXPECT_FALSE(VoxelMap::StaticGlassChunk->go);
    VoxelMap::Clear();
    // The flag is raised by hand after Clear. It has to drop even though nothing is built, or the
    // request would stay pending.
    VoxelMap::m_NeedRenderStaticGlass = true;
    VoxelMap::TryRenderGlass();
    EXPECT_FALSE(VoxelMap::StaticGlassChunk->go);
    EXPECT_FALSE(VoxelMap::m_NeedRenderStaticGlass);
}
