/*
 * Emits block faces, glass panes and boxes as quads into the open mesh, choosing for each path
 * which faces to draw and what their corners carry. Build asks the world through IsFaceVisible
 * which neighbours are occupied, turns further samples into corner factors with VertexAO_NewVoxel
 * and passes both on to BuildFaceAO. BuildFree asks the texture-build grid instead and sends open
 * faces to BuildFace, while BuildBox runs six faces through BuildFaceBlock. The pivot, the sizes
 * and the grid are static and outlive a call, so they have to be set before the faces that depend
 * on them.
 */
#include "world/_BlockBuilder.h"

#include "world/VoxelMap.h"
#include "world/_MeshBuilder.h"

namespace {

using V = Vector3;

// Truncation toward zero; false for values no int holds (and NaN).
bool TruncToInt(float f, int& out) {
    // The negated form makes NaN fail, since every comparison with it is false. The test must come
    // before the cast, because converting a float outside the range of int is undefined.
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return false;
    out = static_cast<int>(f);
    return true;
}

// Inside the world's blocks; NaN counts as outside.
bool InsideWorld(const Vector3& p) {
    // The comparison is made in floats, without rounding to a cell first: -0.5 is outside,
    // although truncation would turn it into cell 0.
    return p.x >= 0 && p.x < static_cast<float>(VoxelMap::BLOCK_SIZE_X) && p.y >= 0 &&
           p.y < static_cast<float>(VoxelMap::BLOCK_SIZE_Y) && p.z >= 0 &&
           p.z < static_cast<float>(VoxelMap::BLOCK_SIZE_Z);
}

// Per face, what the unit corners are multiplied by for a face of u x v cells: U runs along x on
// faces 0, 1, 4, 5 and along z on 2, 3; V along y on faces 0 to 3 and along z on 4, 5.
[[gnu::always_inline]] inline Vector3 MergedSize(int face, float u, float v) {
    // The factor s goes to the axis along the normal, where all four corners share one coordinate,
    // so the face keeps its plane. For face 2 with u = 3 and v = 2 the factors are (1, 2, 3), and
    // corner (1, 1, 1) lands on (1, 2, 3).
    constexpr float s = _BlockBuilder::so;
    switch (face) {
        case 0:
        case 1:
            return {u, v, s};
        case 2:
        case 3:
            return {s, v, u};
        default:
            return {u, s, v};
    }
}

// The corners of a merged face at localpos.
[[gnu::always_inline]] inline void AddMergedCorners(int face, const Vector3& localpos, int countU,
                                                    int countV) {
    // The face must already be checked: it indexes the corner table here, and MergedSize treats
    // any number above 3 as an up or down face.
    Vector3 size = MergedSize(face, static_cast<float>(countU) * _BlockBuilder::SCALE,
                              static_cast<float>(countV) * _BlockBuilder::SCALE);
    _MeshBuilder::AddFaceVertices_NewVoxel(localpos, _BlockBuilder::vertices[static_cast<size_t>(face)],
                                           size);
}

// Indexed by face number. Being constexpr, it can feed FaceNormals at compile time as well as the
// public directions table.
constexpr std::array<Vector3, 6> kDirections = {V(0, 0, 1),  V(0, 0, -1), V(1, 0, 0),
                                                V(-1, 0, 0), V(0, 1, 0),  V(0, -1, 0)};

// All four corners of a face get the same normal, which keeps the shading flat across it.
constexpr std::array<_BlockBuilder::Quad, 6> FaceNormals() {
    std::array<_BlockBuilder::Quad, 6> n{};
    for (size_t f = 0; f < 6; ++f) n[f].fill(kDirections[f]);
    return n;
}

}  // namespace

// --- tables (constant-initialised, so usable from any static initialiser)

const std::array<Vector3, 6> _BlockBuilder::directions = kDirections;

// Each coordinate is 0 or SCALE, so multiplying a corner by a box size gives the corner of a box
// whose low corner is the origin. The corner order has to stay in step with FullUV and with the
// triples in ao.
const std::array<_BlockBuilder::Quad, 6> _BlockBuilder::vertices = {{
    {V(0, 0, 1) * SCALE, V(0, 1, 1) * SCALE, V(1, 1, 1) * SCALE, V(1, 0, 1) * SCALE},
    {V(1, 0, 0) * SCALE, V(1, 1, 0) * SCALE, V(0, 1, 0) * SCALE, V(0, 0, 0) * SCALE},
    {V(1, 0, 1) * SCALE, V(1, 1, 1) * SCALE, V(1, 1, 0) * SCALE, V(1, 0, 0) * SCALE},
    {V(0, 0, 0) * SCALE, V(0, 1, 0) * SCALE, V(0, 1, 1) * SCALE, V(0, 0, 1) * SCALE},
    {V(1, 1, 0) * SCALE, V(1, 1, 1) * SCALE, V(0, 1, 1) * SCALE, V(0, 1, 0) * SCALE},
    {V(0, 0, 0) * SCALE, V(0, 0, 1) * SCALE, V(1, 0, 1) * SCALE, V(1, 0, 0) * SCALE},
}};

const std::array<_BlockBuilder::Quad, 6> _BlockBuilder::normals = FaceNormals();

const _BlockBuilder::QuadUV _BlockBuilder::FullUV = {Vector2(1, 0), Vector2(1, 1), Vector2(0, 1),
                                                     Vector2(0, 0)};

// Corner 0 and 1 on the first line of a face, 2 and 3 on the second.
// clang-format off
const std::array<std::array<Vector3, 12>, 6> _BlockBuilder::ao = {{
    {V(-1, 0, 1), V(-1, -1, 1), V(0, -1, 1),      V(0, 1, 1), V(-1, 1, 1), V(-1, 0, 1),
     V(1, 0, 1), V(1, 1, 1), V(0, 1, 1),          V(1, 0, 1), V(1, -1, 1), V(0, -1, 1)},
    {V(1, 0, -1), V(1, -1, -1), V(0, -1, -1),     V(1, 0, -1), V(1, 1, -1), V(0, 1, -1),
     V(0, 1, -1), V(-1, 1, -1), V(-1, 0, -1),     V(-1, 0, -1), V(-1, -1, -1), V(0, -1, -1)},
    {V(1, 0, 1), V(1, -1, 1), V(1, -1, 0),        V(1, 1, 0), V(1, 1, 1), V(1, 0, 1),
     V(1, 1, 0), V(1, 1, -1), V(1, 0, -1),        V(1, -1, 0), V(1, -1, -1), V(1, 0, -1)},
    {V(-1, -1, 0), V(-1, -1, -1), V(-1, 0, -1),   V(-1, 1, 0), V(-1, 1, -1), V(-1, 0, -1),
     V(-1, 1, 0), V(-1, 1, 1), V(-1, 0, 1),       V(-1, 0, 1), V(-1, -1, 1), V(-1, -1, 0)},
    {V(1, 1, 0), V(1, 1, -1), V(0, 1, -1),        V(1, 1, 0), V(1, 1, 1), V(0, 1, 1),
     V(0, 1, 1), V(-1, 1, 1), V(-1, 1, 0),        V(-1, 1, 0), V(-1, 1, -1), V(0, 1, -1)},
    {V(-1, -1, 0), V(-1, -1, -1), V(0, -1, -1),   V(0, -1, 1), V(-1, -1, 1), V(-1, -1, 0),
     V(1, -1, 0), V(1, -1, 1), V(0, -1, 1),       V(1, -1, 0), V(1, -1, -1), V(0, -1, -1)},
}};
// clang-format on

Vector3 _BlockBuilder::pivot;
int _BlockBuilder::matidx = 0;
// Also a divisor for texture coordinates; the code that divides by it handles 0 separately.
int _BlockBuilder::width = 0;
int _BlockBuilder::height = 0;
int _BlockBuilder::depth = 0;
// While this is empty IsFaceVisibleTex returns false for each cell, so BuildFree draws all six
// faces.
std::optional<_BlockBuilder::Grid> _BlockBuilder::array;

void _BlockBuilder::ResetStatic() {
    pivot = Vector3();
    matidx = width = height = depth = 0;
    array.reset();
    // The silhouette scratch values belong to the same static state and are cleared along with the
    // shared settings.
    m_UStep = m_VStep = 0.0f;
    m_WeaponBorderUV = {};
    m_IgnoreFaces = {};
    m_WorldPosition = Vector3();
    m_QuadColor = Color::white();
}

// --- the texture-build grid

_BlockBuilder::Grid::Grid(int sizeX, int sizeY, int sizeZ)
    : m_sizeX(sizeX > 0 ? sizeX : 0),
      m_sizeY(sizeY > 0 ? sizeY : 0),
      m_sizeZ(sizeZ > 0 ? sizeZ : 0),
      m_cells(static_cast<size_t>(m_sizeX) * m_sizeY * m_sizeZ, 0) {}

// Cells are stored with z running fastest, then y, then x: in a 4 x 3 x 3 grid cell (1, 2, 0) is
// at (1 * 3 + 2) * 3 + 0 = 15. The bounds test comes first because a negative x would wrap to a
// huge index in the cast.
bool _BlockBuilder::Grid::Get(int x, int y, int z) const {
    if (!Contains(x, y, z)) return false;
    return m_cells[(static_cast<size_t>(x) * m_sizeY + y) * m_sizeZ + z] != 0;
}

void _BlockBuilder::Grid::Set(int x, int y, int z, bool filled) {
    if (Contains(x, y, z)) m_cells[(static_cast<size_t>(x) * m_sizeY + y) * m_sizeZ + z] = filled ? 1 : 0;
}

// --- helpers

bool _BlockBuilder::ValidFace(int face, const char* caller) {
    // Callers test this before they append anything, so a bad face number leaves no half-written
    // quad in the mesh.
    if (face >= 0 && face < 6) return true;
    Debug::LogErrorf("_BlockBuilder.{}: face {} does not exist", caller, face);
    return false;
}

const VoxelAtlas::UV4& _BlockBuilder::BlockUV(int flag, int face) {
    // The two lookups take their arguments in opposite order, face first in one and flag first in
    // the other. The counts 1, 1 ask for a single cell.
    return VoxelMap::MeshOptimization ? VoxelAtlas::GetUV_NewVoxel(face, flag, 1, 1)
                                      : VoxelAtlas::GetUV(flag, face);
}

// --- merged voxel faces

void _BlockBuilder::BuildFaceAO_NewVoxel(int blockId, int face, const Vector3& localpos, const Color& color,
                                         const engine::Vector4& ao, int countU, int countV) {
    // The cast folds both bounds into one comparison, as -1 becomes 4294967295. ValidFace is then
    // called just for its error message.
    if (static_cast<unsigned>(face) >= 6u) {
        ValidFace(face, "BuildFaceAO_NewVoxel");
        return;
    }
    // Looked up first, so that the appends below run with no call between them.
    const VoxelAtlas::UV4& uv = VoxelAtlas::GetUV_NewVoxel(face, blockId, countU, countV);
    // The brighter diagonal becomes the shared edge; equal sums keep the plain split.
    if (ao.x + ao.z < ao.y + ao.w)
        _MeshBuilder::AddFaceIndices_flipped(0);
    else
        _MeshBuilder::AddFaceIndices(0);
    AddMergedCorners(face, localpos, countU, countV);
    _MeshBuilder::AddNormals_NewVoxel(normals[static_cast<size_t>(face)]);
    _MeshBuilder::AddTexCoords_NewVoxel(uv);
    _MeshBuilder::AddFaceColorAO_NewVoxel(color, ao);
}

float _BlockBuilder::VertexAO_NewVoxel(int side1, int side2, int corner) {
    // Two occupied sides close the corner off whatever the diagonal cell holds. Without this case
    // (1, 1, 0) would give 1/3 instead of 0; one side plus the diagonal also gives 1/3, and three
    // empty cells give 1.
    if (side1 + side2 == 2) return 0.0f;
    return static_cast<float>(3 - side1 - side2 - corner) / 3.0f;
}

int _BlockBuilder::IsNearBlockFaceVisible_NewVoxel(const Vector3& nearpos, BlockCategory blockCategory) {
    if (!InsideWorld(nearpos)) return 0;
    int t = VoxelMap::GetBlock_NewVoxel(nearpos);
    // The range test guards the table index, so an id outside 0 to 255 counts as no match.
    return t >= 0 && t <= 255 && VoxelAtlas::BlockCategories[t] == blockCategory ? 1 : 0;
}

// --- glass

void _BlockBuilder::BuildFaceGlass_NewVoxel(int blockId, int face, const Vector3& localpos,
                                            const Color& color, int countU, int countV, int submeshIndex) {
    if (!ValidFace(face, "BuildFaceGlass_NewVoxel")) return;
    _MeshBuilder::AddFaceIndices(submeshIndex);
    // An id outside the category table is not looked up and takes the unit-face branch below.
    bool staticGlass =
        blockId >= 0 && blockId <= 255 && VoxelAtlas::BlockCategories[blockId] == BlockCategory::GlassStatic;
    if (staticGlass) {
        AddMergedCorners(face, localpos, countU, countV);
    } else {
        // countU and countV have no effect in this branch: the quad covers one cell however many
        // were passed.
        for (const Vector3& corner : vertices[static_cast<size_t>(face)])
            _MeshBuilder::AddVertices_NewVoxel(localpos, corner.x, corner.y, corner.z);
    }
    _MeshBuilder::AddNormals_NewVoxel(normals[static_cast<size_t>(face)]);
    // The coordinates run from 0 to 1 once over the whole quad, so on a merged 3 x 2 pane they are
    // stretched rather than repeated per cell.
    _MeshBuilder::AddTexCoords_NewVoxel(FullUV);
    _MeshBuilder::AddFaceColor_NewVoxel(color);
}

// --- one block at a time

bool _BlockBuilder::IsFaceVisible(const Vector3& nearpos) {
    // True means occupied: Build drops a face on it and darkens corners with it. The bounds test
    // runs first, so GetBlock is asked only about cells inside the world.
    return InsideWorld(nearpos) && VoxelMap::GetBlock(nearpos) != 0;
}

void _BlockBuilder::Build(int flag, const Vector3& localpos, const Vector3& worldpos, const Color& color) {
    for (int face = 0; face < 6; ++face) {
        size_t f = static_cast<size_t>(face);
        // Cells outside the world count as empty, so blocks on its border keep their outer faces.
        if (IsFaceVisible(worldpos + directions[f])) continue;
        float a[4];
        // Each corner owns three consecutive entries of ao: corner 2 reads entries 6, 7 and 8. The
        // diagonal is the middle entry but the last argument of VertexAO_NewVoxel.
        for (size_t p = 0; p < 4; ++p) {
            size_t v = p * 3;
            int side1 = IsFaceVisible(worldpos + ao[f][v]) ? 1 : 0;
            int corner = IsFaceVisible(worldpos + ao[f][v + 1]) ? 1 : 0;
            int side2 = IsFaceVisible(worldpos + ao[f][v + 2]) ? 1 : 0;
            a[p] = VertexAO_NewVoxel(side1, side2, corner);
        }
        BuildFaceAO(flag, face, localpos, color, a[0], a[1], a[2], a[3]);
    }
}

void _BlockBuilder::BuildFaceAO(int flag, int face, const Vector3& localpos, const Color& color, float a0,
                                float a1, float a2, float a3) {
    // With factors 0, 1, 1, 1 the sums are 1 and 2, so the quad is split between corners 1 and 3
    // and the dark corner stays within one triangle.
    if (a0 + a2 < a1 + a3)
        _MeshBuilder::AddFaceIndices_flipped(0);
    else
        _MeshBuilder::AddFaceIndices(0);
    _MeshBuilder::AddVertices(vertices[static_cast<size_t>(face)], localpos);
    _MeshBuilder::AddNormals(normals[static_cast<size_t>(face)]);
    _MeshBuilder::AddTexCoords(BlockUV(flag, face));
    _MeshBuilder::AddFaceColor(color, a0, a1, a2, a3);
}

// --- free blocks, boxes, single faces

void _BlockBuilder::BuildFace(int flag, int face, const Vector3& localpos, const Color& color) {
    // The face number is not checked here; it comes from the loop in BuildFree. The pivot is not
    // applied either, unlike for boxes.
    _MeshBuilder::AddFaceIndices(0);
    _MeshBuilder::AddVertices(vertices[static_cast<size_t>(face)], localpos);
    _MeshBuilder::AddNormals(normals[static_cast<size_t>(face)]);
    _MeshBuilder::AddTexCoords(BlockUV(flag, face));
    _MeshBuilder::AddFaceColor(color);
}

bool _BlockBuilder::IsFaceVisibleTex(int x, int y, int z) {
    // The limits are the shared sizes, not those of the grid. SetTexCoord can change width and
    // height after the grid was filled, and cells past the new limits then read as empty.
    if (x < 0 || y < 0 || z < 0 || x >= width || y >= height || z >= depth) return false;
    // The sizes may have been set after the grid was made; cells beyond it are empty.
    return array && array->Get(x, y, z);
}

void _BlockBuilder::BuildFree(int flag, const Vector3& pos, const Color& color) {
    for (int face = 0; face < 6; ++face) {
        Vector3 n = pos + directions[static_cast<size_t>(face)];
        int x, y, z;
        // The conversions short-circuit, so x, y and z are read only once all three are set. A
        // coordinate that no conversion accepts counts as empty and its face is drawn.
        bool filled =
            TruncToInt(n.x, x) && TruncToInt(n.y, y) && TruncToInt(n.z, z) && IsFaceVisibleTex(x, y, z);
        if (!filled) BuildFace(flag, face, pos * SCALE, color);
    }
}

void _BlockBuilder::BuildFaceBlock(int, int face, const Vector3& localpos, const Color& color, float sizex,
                                   float sizey, float sizez) {
    if (!ValidFace(face, "BuildFaceBlock")) return;
    const Vector3 size(sizex, sizey, sizez);
    Quad corners;
    // With a size of (2, 1, 3) the corner (1, 1, 1) becomes (2, 1, 3), while coordinates of 0 stay
    // on the low side of the box.
    for (size_t k = 0; k < 4; ++k) corners[k] = Vector3::Scale(vertices[static_cast<size_t>(face)][k], size);
    _MeshBuilder::AddFaceIndices(0);
    _MeshBuilder::AddVertices(corners, localpos - pivot);
    _MeshBuilder::AddNormals(normals[static_cast<size_t>(face)]);
    // Integer quotients on purpose: 1 for a size of 1, 0 for any larger one (and for 0).
    const float u = static_cast<float>(width != 0 ? 1 / width : 0);
    const float v = static_cast<float>(height != 0 ? 1 / height : 0);
    // Same corner order as FullUV, with u and v in place of 1. For a 64 x 64 texture both are 0
    // and all four corners read the point (0, 0).
    const QuadUV uvs = {Vector2(u, 0), Vector2(u, v), Vector2(0, v), Vector2(0, 0)};
    _MeshBuilder::AddTexCoords(uvs);
    _MeshBuilder::AddFaceColor(color);
}

void _BlockBuilder::BuildBox(const Vector3& pos, float sizex, float sizey, float sizez, const Color& c) {
    // BuildFaceBlock ignores its first argument, so the 0 selects nothing.
    for (int face = 0; face < 6; ++face) BuildFaceBlock(0, face, pos, c, sizex, sizey, sizez);
}
