// The block atlas: the category of every block type, and the texture coordinates of each block
// face in the 16 x 16-tile atlas picture or, when merged faces are meshed (tiled side mode), in the
// tiled atlas where every block tile fills a group of CHUNK_SIZE x CHUNK_SIZE tiles so one quad can
// repeat it. Static state, filled once by Init: categories, the atlas picture and the block
// materials, the UV tables and, in tiled mode, the tiled picture (made from the atlas pixels by
// BuildTiledAtlasPixels) that then replaces the atlas picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/EngineNames.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "world/Rgba8Image.h"

enum class BlockCategory : uint8_t { Air = 0, Standard = 1, GlassStatic = 2, GlassDynamic = 3 };

class VoxelAtlas : public Component {
public:
    using UV4 = std::array<Vector2, 4>;
    using UV6 = std::array<Vector2, 6>;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool TiledSideMode;
    static BlockCategory BlockCategories[256];
    static bool loaded;

    // The block material and the glass material (copies of the built-in ones; glass only with glass
    // support); grass and stone stay empty.
    static std::shared_ptr<engine::Material> mat;
    static std::shared_ptr<engine::Material> glass;
    static std::shared_ptr<engine::Material> grass;
    static std::shared_ptr<engine::Material> stone;
    // The atlas picture (the tiled atlas in tiled mode) and the picture of the material's
    // metallic-gloss slot, which nothing sets; none when the built-in atlas is missing.
    static std::shared_ptr<engine::Texture2D> tex;
    static std::shared_ptr<engine::Texture2D> texs;
    // Their resampled copies while SetFilter(true) shows them.
    static std::shared_ptr<engine::Texture2D> newtex;
    static std::shared_ptr<engine::Texture2D> newtexs;

    // Tiles per row and column, tiles, pixels per tile edge, pixels per tiled-atlas edge, tiles
    // copied into the tiled atlas, top tiles copied into it.
    static constexpr int aw = 16;
    static constexpr int ah = 16;
    static constexpr int tilemax = 256;
    static constexpr int m_BlockResolution = 16;
    static constexpr int m_AtlasResolution = 2048;
    static constexpr int tilecount = 52;
    static constexpr int m_TreesTilesCount = 8;

    static constexpr int FlagGlassDynamic = 34;
    static constexpr int FlagGlassStatic = 201;

    // By tile number: the four corners (uR,vB) (uR,vT) (uL,vT) (uL,vB); the same as two triangles
    // (those four, then (uR,vB) (uL,vT)); the tile's rectangle.
    static UV4 blockuv[tilemax];
    static UV6 blockuvhard[tilemax];
    static engine::Rect blocktx[tilemax];
    // By block type - 1: the top and bottom corners of the types that have their own (1 to 8).
    static std::optional<UV4> blockuv_top[tilemax];
    static std::optional<UV4> blockuv_bottom[tilemax];

    // Tiled atlas: n groups per row, n * n groups, and the group shown by face f of type t at
    // [(t - 1) * 6 + f].
    static int m_AtlasSizeInTiledGroups;
    static int m_MaxAtlasTiledGroups;
    static std::vector<uint8_t> m_BlockSideTiles;

    // Filled and returned by every GetUV_NewVoxel call.
    static UV4 m_ResultUV;

    // Once, in the voxel world only: categories, picture and materials, UV tables and, in tiled
    // mode, the tiled atlas; then hands the picture to the map loader's atlas preview.
    static void Init();
    // Both ends included; ends outside 0..255 are clipped.
    static void SetBlocksCategories(BlockCategory category, int from, int to);
    static void AddCustomUV(int org, int top, int bottom);

    // The corners of a block face: faces 4 (up) and 5 (down) use the type's own top or bottom tile
    // when it has one, every face otherwise the side tile (tile type - 1). All zero for a type
    // outside 1..256.
    static const UV4& GetUV(int flag, int face);
    static std::span<const Vector2> GetUV(int flag, bool hard);
    // Tiled-atlas corners of a face covering countX x countY blocks. Types without a row of the
    // group table show group 0.
    static const UV4& GetUV_NewVoxel(int face, int blockId, int countX, int countY);
    // Pixel origin (from the bottom left) of a tile in a square picture.
    static engine::Vector2Int GetTexPos(int blockId, int textureSize, int blockSize);

    // false: the material shows tex (and texs in its metallic-gloss slot) and the resampled copies
    // go; true: shows 2048 x 2048 point-filtered copies of both, made on the first call.
    static void SetFilter(bool val);
    // The source drawn, point filtered, into a temporary render target of the new size and read
    // back into a new picture. Without a renderer the picture reads black.
    static std::shared_ptr<engine::Texture2D> Resize(engine::Texture2D& source, int newWidth, int newHeight);

    // Fills blockuv, blockuvhard and blocktx for all 256 tiles.
    static void BuildUVTables();
    // Sizes the tiled atlas for the current CHUNK_SIZE and fills m_BlockSideTiles.
    static void BuildBlockSideTiles();
    // The tiled atlas picture (2048 x 2048) for the current CHUNK_SIZE from the atlas picture;
    // pixels outside the source read as transparent black.
    static Rgba8Image BuildTiledAtlasPixels(const Rgba8Image& atlas);
    // The tiled atlas texture (mip maps, point filtered, applied) made from the atlas picture.
    static std::shared_ptr<engine::Texture2D> BuildTiledAtlas(const engine::Texture2D& atlas);
};
