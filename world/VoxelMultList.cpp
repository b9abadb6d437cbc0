#include "world/VoxelMultList.h"

#include <cstddef>
#include <cstdint>

#include "world/VoxelMap.h"

std::vector<ChunkMultRender> VoxelMultList::rlist;

static engine::ComponentType<VoxelMultList> kVoxelMultListType("VoxelMultList");

namespace {

// One mark per chunk of the grid beside the list, so that a large destruction (millions of blocks)
// checks "listed already" in constant time. The marks describe the list as last left by this file;
// when the list was changed from outside or the grid was made anew, they are rebuilt from the list.
std::vector<uint8_t> s_listed;
size_t s_listedCount = 0;
int s_markDims[3] = {0, 0, 0};

size_t GridCells() {
    if (VoxelMap::MAP_SIZE_X <= 0 || VoxelMap::MAP_SIZE_Y <= 0 || VoxelMap::MAP_SIZE_Z <= 0) return 0;
    return static_cast<size_t>(VoxelMap::MAP_SIZE_X) * static_cast<size_t>(VoxelMap::MAP_SIZE_Y) *
           static_cast<size_t>(VoxelMap::MAP_SIZE_Z);
}

bool InGrid(int cx, int cy, int cz) {
    return cx >= 0 && cy >= 0 && cz >= 0 && cx < VoxelMap::MAP_SIZE_X && cy < VoxelMap::MAP_SIZE_Y &&
           cz < VoxelMap::MAP_SIZE_Z;
}

size_t MarkIndex(int cx, int cy, int cz) {
    return (static_cast<size_t>(cx) * static_cast<size_t>(VoxelMap::MAP_SIZE_Y) + static_cast<size_t>(cy)) *
               static_cast<size_t>(VoxelMap::MAP_SIZE_Z) +
           static_cast<size_t>(cz);
}

bool MarksInStep() {
    return s_markDims[0] == VoxelMap::MAP_SIZE_X && s_markDims[1] == VoxelMap::MAP_SIZE_Y &&
           s_markDims[2] == VoxelMap::MAP_SIZE_Z && s_listed.size() == GridCells() &&
           s_listedCount == VoxelMultList::rlist.size();
}

void ResetMarks() {
    s_listed.assign(GridCells(), 0);
    s_markDims[0] = VoxelMap::MAP_SIZE_X;
    s_markDims[1] = VoxelMap::MAP_SIZE_Y;
    s_markDims[2] = VoxelMap::MAP_SIZE_Z;
}

void SyncMarks() {
    if (MarksInStep()) return;
    ResetMarks();
    for (const ChunkMultRender& c : VoxelMultList::rlist)
        if (InGrid(c.cx, c.cy, c.cz)) s_listed[MarkIndex(c.cx, c.cy, c.cz)] = 1;
    s_listedCount = VoxelMultList::rlist.size();
}

// Empties the list and its marks; only the listed marks are cleared, so a small edit stays cheap.
void ClearList() {
    if (MarksInStep()) {
        for (const ChunkMultRender& c : VoxelMultList::rlist)
            if (InGrid(c.cx, c.cy, c.cz)) s_listed[MarkIndex(c.cx, c.cy, c.cz)] = 0;
    } else {
        ResetMarks();
    }
    VoxelMultList::rlist.clear();
    s_listedCount = 0;
}

}  // namespace

void VoxelMultList::Begin() {
    ClearList();
}

void VoxelMultList::Add(int x, int y, int z) {
    // Division truncates toward zero, so a negative coordinate would land in chunk 0.
    if (x < 0 || y < 0 || z < 0) return;
    const int sx = VoxelMap::CHUNK_SIZE_X, sy = VoxelMap::CHUNK_SIZE_Y, sz = VoxelMap::CHUNK_SIZE_Z;
    if (sx < 1 || sy < 1 || sz < 1) return;
    const int cx = x / sx, cy = y / sy, cz = z / sz;
    AddToList(cx, cy, cz);
    const int lx = x % sx, ly = y % sy, lz = z % sz;
    if (lx == 0) AddToList(cx - 1, cy, cz);
    if (ly == 0) AddToList(cx, cy - 1, cz);
    if (lz == 0) AddToList(cx, cy, cz - 1);
    if (lx == sx - 1) AddToList(cx + 1, cy, cz);
    if (ly == sy - 1) AddToList(cx, cy + 1, cz);
    if (lz == sz - 1) AddToList(cx, cy, cz + 1);
}

void VoxelMultList::AddToList(int cx, int cy, int cz) {
    if (!InGrid(cx, cy, cz)) return;
    SyncMarks();
    uint8_t& mark = s_listed[MarkIndex(cx, cy, cz)];
    if (mark) return;
    mark = 1;
    rlist.push_back({cx, cy, cz});
    ++s_listedCount;
}

void VoxelMultList::End() {
    for (const ChunkMultRender& c : rlist) VoxelMap::SetDirty(c.cx, c.cy, c.cz);
    ClearList();
}
