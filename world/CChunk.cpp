/*
 * Sets up a chunk's storage and its place in the colour table's list of live chunks, and empties
 * the grid that owns the chunks.
 */
#include "world/CChunk.h"

#include "world/VoxelMap.h"

CChunk::CChunk(int x_, int y_, int z_)
    : x(x_),
      y(y_),
      z(z_),
      m_sizeX(VoxelMap::CHUNK_SIZE_X),
      m_sizeY(VoxelMap::CHUNK_SIZE_Y),
      m_sizeZ(VoxelMap::CHUNK_SIZE_Z) {
    // One uint16_t per cell for the colour index, then one byte per cell for the type, rounded up
    // to whole elements: 5 cells take 5 + 3 = 8.
    size_t cells = static_cast<size_t>(m_sizeX) * m_sizeY * m_sizeZ;
    // All air with colour index 0, zeroed in one go.
    m_cells = std::make_unique<uint16_t[]>(cells + (cells + 1) / 2);
    color.m_index.m_data = m_cells.get();
    color.m_index.m_size = cells;
    block.m_data = reinterpret_cast<uint8_t*>(m_cells.get() + cells);
    block.m_size = cells;
    // Attached last, once the spans point at their storage.
    VoxelColorTable::Attach(this);
}

CChunk::~CChunk() {
    VoxelColorTable::Detach(this);
}

void CChunk::ReleaseObject() {
    if (GameObject* obj = go.get()) Object::Destroy(obj);
    go.reset();
    mf.reset();
    mr.reset();
    mc.reset();
}

ChunkGrid::ChunkGrid(int sizeX, int sizeY, int sizeZ)
    : m_sizeX(sizeX),
      m_sizeY(sizeY),
      m_sizeZ(sizeZ),
      m_cells(static_cast<size_t>(sizeX) * sizeY * sizeZ),
      m_rowCount(static_cast<size_t>(sizeX) * sizeY) {}

void ChunkGrid::RemoveAll() {
    for (int cx = 0; cx < m_sizeX; ++cx)
        for (int cy = 0; cy < m_sizeY; ++cy) {
            // The count covers the whole z row, so a zero skips it without reading its cells.
            uint32_t& count = m_rowCount[static_cast<size_t>(cx) * m_sizeY + cy];
            if (!count) continue;
            count = 0;
            const size_t row = Index(cx, cy, 0);
            for (int cz = 0; cz < m_sizeZ; ++cz) {
                delete m_cells[row + cz];
                m_cells[row + cz] = nullptr;
            }
        }
}
