/*
 * Keeps the block atlas, the materials that show it and the tables that give each block type its
 * category and texture corners. Init fills them once: categories, picture, material copies, the
 * plain tile grid, and then the separate top and bottom tiles copied out of that grid. In tiled
 * side mode it also swaps the picture for one where each tile is repeated over a chunk-sized
 * group, so that a large face can show many blocks with one quad. GetUV answers from the plain
 * grid, GetUV_NewVoxel from the groups. All state is static and stays until ResetStatic clears it.
 */
#include "world/VoxelAtlas.h"

#include <algorithm>
#include <cstring>

#include "core/Main.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "world/MapAutoload.h"
#include "world/VoxelMap.h"

bool VoxelAtlas::TiledSideMode = false;
BlockCategory VoxelAtlas::BlockCategories[256] = {};
bool VoxelAtlas::loaded = false;
std::shared_ptr<engine::Material> VoxelAtlas::mat;
std::shared_ptr<engine::Material> VoxelAtlas::glass;
std::shared_ptr<engine::Material> VoxelAtlas::grass;
std::shared_ptr<engine::Material> VoxelAtlas::stone;
std::shared_ptr<engine::Texture2D> VoxelAtlas::tex;
std::shared_ptr<engine::Texture2D> VoxelAtlas::texs;
std::shared_ptr<engine::Texture2D> VoxelAtlas::newtex;
std::shared_ptr<engine::Texture2D> VoxelAtlas::newtexs;
VoxelAtlas::UV4 VoxelAtlas::blockuv[tilemax];
VoxelAtlas::UV6 VoxelAtlas::blockuvhard[tilemax];
engine::Rect VoxelAtlas::blocktx[tilemax];
// An empty entry means that the face uses the type's ordinary tile from blockuv.
std::optional<VoxelAtlas::UV4> VoxelAtlas::blockuv_top[tilemax];
std::optional<VoxelAtlas::UV4> VoxelAtlas::blockuv_bottom[tilemax];
int VoxelAtlas::m_AtlasSizeInTiledGroups = 0;
int VoxelAtlas::m_MaxAtlasTiledGroups = 0;
// Six group numbers per block type, at (type - 1) * 6 + face.
std::vector<uint8_t> VoxelAtlas::m_BlockSideTiles;
VoxelAtlas::UV4 VoxelAtlas::m_ResultUV;

// Clearing loaded lets Init run again. TiledSideMode goes back to false too, so it has to be set
// between this call and Init. A static added to the class needs a line here, or its old value
// carries over.
void VoxelAtlas::ResetStatic() {
    TiledSideMode = false;
    std::fill(std::begin(BlockCategories), std::end(BlockCategories), BlockCategory{});
    loaded = false;
    mat.reset();
    glass.reset();
    grass.reset();
    stone.reset();
    tex.reset();
    texs.reset();
    newtex.reset();
    newtexs.reset();
    std::fill(std::begin(blockuv), std::end(blockuv), UV4{});
    std::fill(std::begin(blockuvhard), std::end(blockuvhard), UV6{});
    std::fill(std::begin(blocktx), std::end(blocktx), engine::Rect{});
    std::fill(std::begin(blockuv_top), std::end(blockuv_top), std::nullopt);
    std::fill(std::begin(blockuv_bottom), std::end(blockuv_bottom), std::nullopt);
    m_AtlasSizeInTiledGroups = 0;
    m_MaxAtlasTiledGroups = 0;
    m_BlockSideTiles.clear();
    m_ResultUV = {};
}

static engine::ComponentType<VoxelAtlas> kVoxelAtlasType("VoxelAtlas");

namespace {

// Has static storage because the lookups return references and spans to it.
const VoxelAtlas::UV4 kNoUV{};
constexpr const char* kMetallicGlossMap = "_MetallicGlossMap";

// A copy of a built-in material, so changes stay with the voxel world; none (the loader logs) when
// it is missing.
std::shared_ptr<engine::Material> CopyOf(std::string_view path) {
    auto source = engine::Material::Load(path);
    return source ? engine::Material::Create(*source) : nullptr;
}

}  // namespace

void VoxelAtlas::Init() {
    // Leaving here does not set loaded, so a call made too early can be repeated later.
    if (loaded || !Main::voxelKind()) return;

    SetBlocksCategories(BlockCategory::Air, 0, 0);
    // The glass types lie within this range, so their categories have to be written after it.
    SetBlocksCategories(BlockCategory::Standard, 1, 255);
    if (VoxelMap::GlassSupport) {
        SetBlocksCategories(BlockCategory::GlassDynamic, FlagGlassDynamic, FlagGlassDynamic);
        SetBlocksCategories(BlockCategory::GlassStatic, FlagGlassStatic, FlagGlassStatic);
    }

    tex = engine::Texture2D::Load("Textures/atlas");
    if (!tex) Debug::LogError("VoxelAtlas: no atlas picture \"Textures/atlas\"; blocks are drawn untextured");
    mat = CopyOf("Materials/atlas");
    if (VoxelMap::GlassSupport) glass = CopyOf("Materials/glass");
    // Tiled mode puts off binding the picture to the material until tex has been replaced by the
    // tiled one, further down.
    if (!TiledSideMode) SetFilter(false);

    // Has to come before the AddCustomUV calls, which copy corners out of the table filled here.
    BuildUVTables();
    // Types 1 to 4 share the bottom tile 8; 5 to 8 use their top as bottom.
    AddCustomUV(0, 255, 8);
    AddCustomUV(1, 254, 8);
    AddCustomUV(2, 253, 8);
    AddCustomUV(3, 252, 8);
    AddCustomUV(4, 251, 251);
    AddCustomUV(5, 250, 250);
    AddCustomUV(6, 249, 249);
    AddCustomUV(7, 248, 248);

    if (TiledSideMode) {
        BuildBlockSideTiles();
        if (tex) tex = BuildTiledAtlas(*tex);
    }
    MapAutoload::SetAtlasPreview(tex);
    if (TiledSideMode) SetFilter(false);
    loaded = true;
}

// False binds the loaded pictures and drops the resized copies; true binds point-filtered copies
// at atlas resolution, made on first use. The copies are reused until a call with false, so that
// call is also needed after tex changes.
void VoxelAtlas::SetFilter(bool val) {
    if (!val) {
        if (mat) {
            mat->SetMainTexture(tex);
            mat->SetTexture(kMetallicGlossMap, texs);
        }
        newtex.reset();
        newtexs.reset();
        return;
    }
    auto pointCopy =
        [](const std::shared_ptr<engine::Texture2D>& source) -> std::shared_ptr<engine::Texture2D> {
        if (!source) return nullptr;
        auto copy = Resize(*source, m_AtlasResolution, m_AtlasResolution);
        copy->SetFilterMode(engine::FilterMode::Point);
        return copy;
    };
    if (!newtex) newtex = pointCopy(tex);
    if (!newtexs) newtexs = pointCopy(texs);
    if (mat) {
        mat->SetMainTexture(newtex);
        mat->SetTexture(kMetallicGlossMap, newtexs);
    }
}

std::shared_ptr<engine::Texture2D> VoxelAtlas::Resize(engine::Texture2D& source, int newWidth,
                                                      int newHeight) {
    auto target = engine::RenderTexture::GetTemporary(newWidth, newHeight);
    // Sizes the target had to clamp are the sizes of the picture too.
    newWidth = target->width();
    newHeight = target->height();
    engine::FilterMode sourceFilter = source.filterMode();
    // Point sampling keeps the colours of neighbouring tiles from mixing while the picture is
    // scaled. The source's own filter is put back at the end.
    source.SetFilterMode(engine::FilterMode::Point);

    engine::RenderTexture* previous = engine::RenderTexture::active();
    // ReadPixels reads from the active render target, so the temporary one is made active for the
    // blit and the read, and the previous one is restored before it is released.
    engine::RenderTexture::SetActive(target.get());
    engine::Graphics::Blit(&source, target.get());
    auto result = engine::Texture2D::Create(newWidth, newHeight);
    result->ReadPixels(engine::Rect(0, 0, static_cast<float>(newWidth), static_cast<float>(newHeight)), 0, 0);
    result->Apply();
    engine::RenderTexture::SetActive(previous);
    engine::RenderTexture::ReleaseTemporary(target);
    source.SetFilterMode(sourceFilter);
    return result;
}

void VoxelAtlas::SetBlocksCategories(BlockCategory category, int from, int to) {
    // Clamped to the 256-entry table; a range whose start lies above its end changes nothing.
    from = std::max(from, 0);
    to = std::min(to, 255);
    for (int t = from; t <= to; ++t) BlockCategories[t] = category;
}

// All three arguments are zero-based tiles, and org is the block type minus one: (0, 255, 8) gives
// type 1 tile 255 on top, tile 8 below and tile 0 on its sides. An index outside the table is
// ignored. The corners are copied, so later changes to blockuv do not reach them.
void VoxelAtlas::AddCustomUV(int org, int top, int bottom) {
    if (org < 0 || org >= tilemax || top < 0 || top >= tilemax || bottom < 0 || bottom >= tilemax) return;
    blockuv_top[org] = blockuv[top];
    blockuv_bottom[org] = blockuv[bottom];
}

const VoxelAtlas::UV4& VoxelAtlas::GetUV(int flag, int face) {
    // Types count from 1 and tiles from 0, so type 0, air, falls out of range and gets zero
    // corners. Face 4 is the top and face 5 the bottom.
    int i = flag - 1;
    if (i < 0 || i >= tilemax) return kNoUV;
    if (face == 4 && blockuv_top[i]) return *blockuv_top[i];
    if (face == 5 && blockuv_bottom[i]) return *blockuv_bottom[i];
    return blockuv[i];
}

// Gives six corners for separate triangles when hard, otherwise four, without the top and bottom
// tiles. The argument's type picks the overload: a bool comes here, an int is taken as a face.
std::span<const Vector2> VoxelAtlas::GetUV(int flag, bool hard) {
    int i = flag - 1;
    if (i < 0 || i >= tilemax) return kNoUV;
    if (hard) return blockuvhard[i];
    return blockuv[i];
}

// The result lies in one shared static that the next call overwrites, so callers have to copy the
// corners before asking again, and two threads may not call this at once.
const VoxelAtlas::UV4& VoxelAtlas::GetUV_NewVoxel(int face, int blockId, int countX, int countY) {
    int n = m_AtlasSizeInTiledGroups;
    // Without the tables from BuildBlockSideTiles the group count is worked out here, and group 0
    // is used for every block.
    if (n <= 0) n = std::max(1, m_AtlasResolution / (std::max(1, VoxelMap::CHUNK_SIZE) * m_BlockResolution));

    int row = blockId - 1;
    int g = 0;
    if (row >= 0 && row < m_MaxAtlasTiledGroups && face >= 0 && face < 6 &&
        static_cast<size_t>(row) * 6 + face < m_BlockSideTiles.size())
        g = m_BlockSideTiles[static_cast<size_t>(row) * 6 + face];

    // The picture is treated as 128 blocks wide. With a chunk of 16 and n = 8, group 10 is column
    // 2 in the second row from the top, so x = 0.25 and y = 0.125 * 6 = 0.75.
    float unit = static_cast<float>(VoxelMap::CHUNK_SIZE) / 128.0f;
    float x = unit * static_cast<float>(g % n);
    float y = unit * static_cast<float>(n - 1 - g / n);
    // Small faces start two blocks into the group.
    if (countX < 5 && countY < 5) {
        x += 1.0f / 64.0f;
        y += 1.0f / 64.0f;
    }
    float w = static_cast<float>(countX) / 128.0f, h = static_cast<float>(countY) / 128.0f;
    m_ResultUV = {Vector2(x + w, y), Vector2(x + w, y + h), Vector2(x, y + h), Vector2(x, y)};
    return m_ResultUV;
}

// Finds a tile's lower left pixel, counting tiles from the top left. In a 256-pixel picture with
// 16-pixel tiles, tile 17 has offset 272, so x = 16 and y = (16 - 1 - 1) * 16 = 224.
engine::Vector2Int VoxelAtlas::GetTexPos(int blockId, int textureSize, int blockSize) {
    if (textureSize <= 0 || blockSize <= 0) return {0, 0};
    int64_t offset = static_cast<int64_t>(blockId) * blockSize;
    int x = static_cast<int>(offset % textureSize);
    int y = static_cast<int>((textureSize / blockSize - 1 - offset / textureSize) * blockSize);
    return {x, y};
}

void VoxelAtlas::BuildUVTables() {
    constexpr float step = 1.0f / 16.0f;
    for (int row = 0; row < ah; ++row)
        for (int column = 0; column < aw; ++column) {
            int t = row * aw + column;
            float uL = static_cast<float>(column) * step, uR = uL + step;
            // Tile rows count from the top but V grows upwards, so row 0 gets the highest band,
            // 15/16 to 1.
            float vB = static_cast<float>(15 - row) * step, vT = vB + step;
            blockuv[t] = {Vector2(uR, vB), Vector2(uR, vT), Vector2(uL, vT), Vector2(uL, vB)};
            // Two triangles that share the diagonal from lower right to upper left; the first
            // three corners match the order in blockuv.
            blockuvhard[t] = {Vector2(uR, vB), Vector2(uR, vT), Vector2(uL, vT),
                              Vector2(uL, vB), Vector2(uR, vB), Vector2(uL, vT)};
            blocktx[t] = engine::Rect(uL, vB, step, step);
        }
}

void VoxelAtlas::BuildBlockSideTiles() {
    int group = std::clamp(VoxelMap::CHUNK_SIZE, 1, 128) * m_BlockResolution;
    int n = std::max(1, m_AtlasResolution / group);
    m_AtlasSizeInTiledGroups = n;
    m_MaxAtlasTiledGroups = n * n;
    // Entries are bytes, so group numbers have to stay below 256.
    m_BlockSideTiles.assign(static_cast<size_t>(n) * n * 6, 0);
    for (int e = 0; e < tilecount && e < m_MaxAtlasTiledGroups; ++e)
        for (int f = 0; f < 6; ++f)
            m_BlockSideTiles[static_cast<size_t>(e) * 6 + f] = static_cast<uint8_t>(e);
    // Runs after the first loop to replace only the top and bottom entries, with groups taken from
    // the end. With 64 groups, type 1 keeps group 0 on its sides and gets group 63 on top and
    // bottom. BuildTiledAtlasPixels has to fill the same groups.
    for (int f = 0; f < m_TreesTilesCount && f < m_MaxAtlasTiledGroups; ++f) {
        int g = m_MaxAtlasTiledGroups - 1 - f;
        m_BlockSideTiles[static_cast<size_t>(f) * 6 + 4] = static_cast<uint8_t>(g);
        m_BlockSideTiles[static_cast<size_t>(f) * 6 + 5] = static_cast<uint8_t>(g);
    }
}

Rgba8Image VoxelAtlas::BuildTiledAtlasPixels(const Rgba8Image& atlas) {
    Rgba8Image out(m_AtlasResolution, m_AtlasResolution);
    int repeat = std::clamp(VoxelMap::CHUNK_SIZE, 1, 128);
    int group = repeat * m_BlockResolution;
    // If one group is wider than the picture, n and groups are 0; both copy loops then do nothing
    // and the division by n in copyTile is never reached.
    int n = m_AtlasResolution / group;
    int groups = n * n;
    if (!atlas.Valid()) return out;

    auto copyTile = [&](int tile, int g) {
        engine::Vector2Int src = GetTexPos(tile, atlas.width, m_BlockResolution);
        // Column g mod n, row g div n from the top (the same as offsets of g * group along the rows
        // when the groups fill the picture exactly, and never past its edge when they do not).
        int gx = (g % n) * group;
        int gy = (n - 1 - g / n) * group;
        for (int j = 0; j < m_BlockResolution; ++j) {
            // Starts zeroed, so pixels that fall outside the source stay transparent black.
            uint8_t row[m_BlockResolution * 4] = {};
            for (int i = 0; i < m_BlockResolution; ++i)
                if (atlas.Contains(src.x + i, src.y + j))
                    std::memcpy(row + i * 4, atlas.At(src.x + i, src.y + j), 4);
            // Each source row is written repeat * repeat times; a repeat of 16 makes 256 copies of
            // the tile per group.
            for (int ry = 0; ry < repeat; ++ry)
                for (int rx = 0; rx < repeat; ++rx)
                    std::memcpy(out.At(gx + rx * m_BlockResolution, gy + ry * m_BlockResolution + j), row,
                                sizeof(row));
        }
    };
    for (int e = 0; e < tilecount && e < groups; ++e) copyTile(e, e);
    // The tiles from the end of the atlas go to the groups from the end, the ones
    // BuildBlockSideTiles assigns to tops and bottoms.
    for (int f = 0; f < m_TreesTilesCount && f < groups; ++f) copyTile(tilemax - 1 - f, groups - 1 - f);
    return out;
}

// Leaves the source atlas unchanged and returns a new texture, which Init then puts in its place.
std::shared_ptr<engine::Texture2D> VoxelAtlas::BuildTiledAtlas(const engine::Texture2D& atlas) {
    auto tiled =
        engine::Texture2D::Create(m_AtlasResolution, m_AtlasResolution, engine::TextureFormat::RGBA32, true);
    tiled->name = "atlas_tiled";
    tiled->SetFilterMode(engine::FilterMode::Point);
    CopyToTexture(BuildTiledAtlasPixels(ToRgba8Image(atlas)), *tiled);
    tiled->Apply(true);
    return tiled;
}
