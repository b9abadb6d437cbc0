// Records of the voxel world: one in-memory chunk of blocks (CChunk), the grid of chunk cells the
// world keeps (ChunkGrid), and one packed chunk of the map writer (CZChunk).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/EngineNames.h"
#include "world/VoxelColorTable.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
class MeshCollider;
}  // namespace engine

// One chunk: block types and colours by local [x, y, z], the flags the mesher reads, and the scene
// object the mesher makes for it. The arrays keep the size the world had when the chunk was made.
// A fixed run of cells inside a chunk's storage.
template <typename T>
class CellSpan {
public:
    size_t size() const { return m_size; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }

private:
    friend class CChunk;
    T* m_data = nullptr;
    size_t m_size = 0;
};

class CChunk {
public:
    // The cells' colours: color[i] reads the colour of cell i. Each cell keeps an index into the
    // world's colour table (VoxelColorTable), set through Set.
    class Colors {
    public:
        Color operator[](size_t i) const { return VoxelColorTable::Get(m_index[i]); }
        size_t size() const { return m_index.size(); }
        void Set(size_t i, const Color& c) { m_index[i] = VoxelColorTable::Intern(c); }
        // The table index per cell, for loops over many cells.
        uint16_t* indices() { return m_index.data(); }
        const uint16_t* indices() const { return m_index.data(); }

    private:
        friend class CChunk;
        friend class VoxelColorTable;
        CellSpan<uint16_t> m_index;
    };

    // A chunk of the current VoxelMap::CHUNK_SIZE_X/_Y/_Z, all air, at chunk coordinates (x, y, z).
    CChunk(int x, int y, int z);
    ~CChunk();
    // The colour table renumbers the cells of every live chunk, so a chunk stays where it was made.
    CChunk(const CChunk&) = delete;
    CChunk& operator=(const CChunk&) = delete;

    bool dirty = false;
    int x = 0;
    int y = 0;
    int z = 0;
    // Block types 0..255 (the world refuses others), 0 for air.
    CellSpan<uint8_t> block;
    Colors color;
    // Cells holding a block (type above 0), and cells holding static glass.
    int count = 0;
    int StaticGlassCount = 0;

    Ref<GameObject> go;
    Ref<engine::MeshFilter> mf;
    Ref<engine::MeshRenderer> mr;
    Ref<engine::MeshCollider> mc;
    Vector3 sp;

    int sizeX() const { return m_sizeX; }
    int sizeY() const { return m_sizeY; }
    int sizeZ() const { return m_sizeZ; }

    // Index into block/color, or -1 for a local position outside the chunk.
    int Index(int localX, int localY, int localZ) const {
        if (localX < 0 || localY < 0 || localZ < 0 || localX >= m_sizeX || localY >= m_sizeY ||
            localZ >= m_sizeZ)
            return -1;
        return (localX * m_sizeY + localY) * m_sizeZ + localZ;
    }
    // The type there; -1 outside the chunk.
    int GetBlock(int localX, int localY, int localZ) const {
        int i = Index(localX, localY, localZ);
        return i < 0 ? -1 : block[i];
    }
    // The colour there; transparent black outside the chunk.
    Color GetColor(int localX, int localY, int localZ) const {
        int i = Index(localX, localY, localZ);
        return i < 0 ? Color() : color[i];
    }

    // Destroys the chunk's scene object, if any, and forgets it and its parts.
    void ReleaseObject();

private:
    friend class VoxelColorTable;
    int m_sizeX;
    int m_sizeY;
    int m_sizeZ;
    CChunk* m_prevLive = nullptr;
    CChunk* m_nextLive = nullptr;
    // Colour indices, then types: one allocation per chunk.
    std::unique_ptr<uint16_t[]> m_cells;
};

// The world's grid of chunk cells, indexed [cx, cy, cz]; a cell stays empty until a block is set in
// it. Each row of cells along z counts its chunks, so that a walk over the chunks of a large, mostly
// empty world passes over its empty rows whole.
class ChunkGrid {
public:
    ChunkGrid(int sizeX, int sizeY, int sizeZ);
    ~ChunkGrid() { RemoveAll(); }
    ChunkGrid(const ChunkGrid&) = delete;
    ChunkGrid& operator=(const ChunkGrid&) = delete;

    int sizeX() const { return m_sizeX; }
    int sizeY() const { return m_sizeY; }
    int sizeZ() const { return m_sizeZ; }
    bool Contains(int cx, int cy, int cz) const {
        return cx >= 0 && cy >= 0 && cz >= 0 && cx < m_sizeX && cy < m_sizeY && cz < m_sizeZ;
    }
    // The chunk in that cell; none for an empty cell or coordinates outside the grid.
    CChunk* Get(int cx, int cy, int cz) const {
        return Contains(cx, cy, cz) ? m_cells[Index(cx, cy, cz)] : nullptr;
    }
    // The chunk in that cell, made all air at the current chunk size if the cell is empty;
    // coordinates must be inside the grid.
    CChunk& Make(int cx, int cy, int cz) {
        CChunk*& cell = m_cells[Index(cx, cy, cz)];
        if (!cell) {
            cell = new CChunk(cx, cy, cz);
            ++m_rowCount[static_cast<size_t>(cx) * m_sizeY + cy];
        }
        return *cell;
    }
    // Every cell emptied.
    void RemoveAll();
    // f(chunk) for every chunk, in the order of x, then y, then z.
    template <typename F>
    void ForEach(F&& f) const {
        for (int cx = 0; cx < m_sizeX; ++cx)
            for (int cy = 0; cy < m_sizeY; ++cy) {
                if (!m_rowCount[static_cast<size_t>(cx) * m_sizeY + cy]) continue;
                const size_t row = Index(cx, cy, 0);
                for (int cz = 0; cz < m_sizeZ; ++cz)
                    if (CChunk* c = m_cells[row + cz]) f(*c);
            }
    }

private:
    size_t Index(int cx, int cy, int cz) const {
        return (static_cast<size_t>(cx) * m_sizeY + cy) * m_sizeZ + cz;
    }
    int m_sizeX;
    int m_sizeY;
    int m_sizeZ;
    // Owned; plain pointers, so that dropping a large grid does not visit every cell.
    std::vector<CChunk*> m_cells;
    std::vector<uint32_t> m_rowCount;  // chunks per row along z, by [cx, cy]
};

// One packed chunk of the map writer: position in 16-block units and its gzip bytes.
struct CZChunk {
    int x = 0;
    int y = 0;
    int z = 0;
    std::vector<uint8_t> data;
};
