// Face emitters on top of _MeshBuilder: the unit-cube face tables, merged voxel faces with corner
// occlusion and the brighter-diagonal split, glass faces, the one-block path that samples the world
// for its own occlusion, free blocks against the texture-build grid, and coloured boxes. Every face
// adds its indices first, then four positions, normals, texture coordinates and colours, always to
// the one mesh the builder has open. Static state, main thread only.
//
// The same class holds the model emitters that turn a side-view texture into a voxel slab: the
// three-layer occupancy grid of a texture build, box lines, textured box faces and the greedily
// merged silhouette layers (_BlockBuilderTex.cpp).
//
// Face numbers everywhere: 0 forward (+z), 1 back (-z), 2 right (+x), 3 left (-x), 4 up (+y),
// 5 down (-y). Corners 0 to 3 of a face run bottom-right, top-right, top-left, bottom-left as seen
// from outside, which is the order of the atlas coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/EngineNames.h"
#include "world/VoxelAtlas.h"

namespace engine {
class Texture2D;
}

class _BlockBuilder {
public:
    _BlockBuilder() = delete;

    using Quad = std::array<Vector3, 4>;
    using QuadUV = std::array<Vector2, 4>;

    // Occupancy by texel [x, y, z]; cells outside its own size read as empty.
    class Grid {
    public:
        Grid(int sizeX, int sizeY, int sizeZ);
        int sizeX() const { return m_sizeX; }
        int sizeY() const { return m_sizeY; }
        int sizeZ() const { return m_sizeZ; }
        bool Get(int x, int y, int z) const;
        // Ignored outside the grid.
        void Set(int x, int y, int z, bool filled);

    private:
        bool Contains(int x, int y, int z) const {
            return x >= 0 && y >= 0 && z >= 0 && x < m_sizeX && y < m_sizeY && z < m_sizeZ;
        }
        int m_sizeX;
        int m_sizeY;
        int m_sizeZ;
        std::vector<uint8_t> m_cells;
    };

    // A side view by texel [x, y]: filled or not. Cells outside its size read as empty.
    class Pattern {
    public:
        Pattern() = default;
        Pattern(int sizeX, int sizeY);
        int sizeX() const { return m_sizeX; }
        int sizeY() const { return m_sizeY; }
        bool Get(int x, int y) const {
            return Contains(x, y) && m_cells[static_cast<size_t>(x) * m_sizeY + y] != 0;
        }
        // Ignored outside the pattern.
        void Set(int x, int y, bool filled) {
            if (Contains(x, y)) m_cells[static_cast<size_t>(x) * m_sizeY + y] = filled ? 1 : 0;
        }
        bool operator==(const Pattern& o) const = default;

    private:
        bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_sizeX && y < m_sizeY; }
        int m_sizeX = 0;
        int m_sizeY = 0;
        std::vector<uint8_t> m_cells;
    };

    // --- tables
    static constexpr float SCALE = 1.0f;
    // Offset of the far side of a cell.
    static constexpr float so = SCALE;
    static const std::array<Vector3, 6> directions;
    // The corners of each unit face, times SCALE.
    static const std::array<Quad, 6> vertices;
    static const std::array<Quad, 6> normals;
    static const QuadUV FullUV;
    // Per face, three cells per corner in corner order (side, diagonal, side) of the layer in front
    // of the face, relative to the block's cell.
    static const std::array<std::array<Vector3, 12>, 6> ao;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // --- shared settings; they keep their last values between meshes
    // Subtracted from box positions.
    static Vector3 pivot;
    // Sub-mesh of textured model faces.
    static int matidx;
    // Texture size and grid depth.
    static int width;
    static int height;
    static int depth;
    // Filled by a texture build; none until then.
    static std::optional<Grid> array;

    // --- merged voxel faces
    // One quad over countU x countV cells of a face plane at localpos, corner factors ao[0..3].
    static void BuildFaceAO_NewVoxel(int blockId, int face, const Vector3& localpos, const Color& color,
                                     const engine::Vector4& ao, int countU, int countV);
    // Occlusion of one corner from three occupancy values 0 or 1: 0 when both sides are occupied,
    // else (3 - side1 - side2 - corner) / 3.
    static float VertexAO_NewVoxel(int side1, int side2, int corner);
    // 1 when nearpos lies inside the world and holds a block of that category, else 0.
    static int IsNearBlockFaceVisible_NewVoxel(const Vector3& nearpos, BlockCategory blockCategory);

    // --- glass: static glass gets the merged rectangle, dynamic glass always a unit face
    static void BuildFaceGlass_NewVoxel(int blockId, int face, const Vector3& localpos, const Color& color,
                                        int countU, int countV, int submeshIndex);

    // --- one block at a time
    // Every face of a block of type flag at world cell worldpos whose neighbour is empty (or outside
    // the world), placed at localpos, with occlusion sampled from the world.
    static void Build(int flag, const Vector3& localpos, const Vector3& worldpos, const Color& color);
    // True when nearpos is inside the world and holds any block.
    static bool IsFaceVisible(const Vector3& nearpos);

    // --- free blocks, boxes, single faces
    // The faces of a block at cell pos whose neighbour in the texture-build grid is empty.
    static void BuildFree(int flag, const Vector3& pos, const Color& color);
    // The grid cell; false outside [0, width) x [0, height) x [0, depth) and outside the grid.
    static bool IsFaceVisibleTex(int x, int y, int z);
    static void SetPivot(const Vector3& pos) { pivot = pos; }
    static void SetTexCoord(int m, int w, int h) {
        matidx = m;
        width = w;
        height = h;
    }
    // One face of a box of that size at localpos - pivot. Its texture coordinates use the integer
    // quotients 1 / width and 1 / height: the whole texture when the size is 1, a point otherwise.
    static void BuildFaceBlock(int flag, int face, const Vector3& localpos, const Color& color, float sizex,
                               float sizey, float sizez);
    // All six faces of a box: from pos - pivot to pos - pivot + size.
    static void BuildBox(const Vector3& pos, float sizex, float sizey, float sizez, const Color& c);
    static void BuildGrass(int, const Vector3&, const Vector3&) {}

    // --- model emitters
    // Sets width and height to the texture's size and depth to 3, and fills a new grid: layer 1 where
    // the texture's texel is not transparent, layers 0 and 2 where the mask's is (a mask smaller than
    // the texture is empty beyond its edge).
    static void BeginTexBuild(const engine::Texture2D& tex, const engine::Texture2D& mask);
    // A white box one texel high, w texels wide and d voxels deep at pos (minus the pivot).
    static void BuildLine(const Vector3& pos, int w, int d);
    // One face of such a box. The front and back show the texels of the row the box covers; the
    // four walls are black at the texture's corner (the integer quotients 1 / width, 1 / height).
    static void BuildFaceLine(int flag, int face, const Vector3& localpos, const Color& color, float sizex,
                              float sizez);
    // One face of a box of that size at localpos - pivot, showing the texel rectangle (x0, y0, w, h)
    // counted from the top row, in sub-mesh matidx; rotate turns the coordinates by one corner.
    static void BuildFaceBlockTex(int face, const Vector3& localpos, const Color& color, float sizex,
                                  float sizey, float sizez, int x0, int y0, int w, int h, bool rotate);
    // Every face of one silhouette layer, 2 * level + 1 voxels deep around the texture's plane: front
    // and back over greedily merged rectangles, walls only where the neighbouring texel is empty,
    // merged along rows and columns. The walls show the border texel.
    static void RenderOptimizedWeaponMesh(const Pattern& weaponPattern, int level, const int& borderPixelX,
                                          const int& borderPixelY);
    // One merged face of a silhouette layer at texel localpos, countU x countV texels; localpos is
    // moved by the pivot and the layer's depth on the way.
    static void BuildWeaponFace(int level, int face, Vector3& localpos, const Color& color, int countU,
                                int countV);

    // Silhouette state of the last layer; scratch between the calls of one build.
    static float m_UStep;
    static float m_VStep;
    static QuadUV m_WeaponBorderUV;
    static Pattern m_IgnoreFaces;
    static Vector3 m_WorldPosition;
    static Color m_QuadColor;

private:
    // A unit face with the four corner factors, the brighter diagonal shared.
    static void BuildFaceAO(int flag, int face, const Vector3& localpos, const Color& color, float a0,
                            float a1, float a2, float a3);
    // A unit face in one colour, alpha kept.
    static void BuildFace(int flag, int face, const Vector3& localpos, const Color& color);
    // Atlas coordinates of a unit face: the tiled atlas when faces are merged, else the plain one.
    static const VoxelAtlas::UV4& BlockUV(int flag, int face);
    static bool ValidFace(int face, const char* caller);
};
