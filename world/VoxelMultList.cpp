#include "world/VoxelMultList.h"

#include "world/VoxelMap.h"

std::vector<ChunkMultRender> VoxelMultList::rlist;
std::unordered_set<int64_t> VoxelMultList::listed;

static engine::ComponentType<VoxelMultList> kVoxelMultListType("VoxelMultList");

void VoxelMultList::Begin() {
    rlist.clear();
    listed.clear();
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
    if (cx < 0 || cy < 0 || cz < 0 || cx >= VoxelMap::MAP_SIZE_X || cy >= VoxelMap::MAP_SIZE_Y ||
        cz >= VoxelMap::MAP_SIZE_Z)
        return;
    if (rlist.empty()) listed.clear();  // the list was emptied from outside
    const int64_t index =
        (static_cast<int64_t>(cx) * VoxelMap::MAP_SIZE_Y + cy) * static_cast<int64_t>(VoxelMap::MAP_SIZE_Z) +
        cz;
    if (!listed.insert(index).second) return;
    rlist.push_back({cx, cy, cz});
}

void VoxelMultList::End() {
    for (const ChunkMultRender& c : rlist) VoxelMap::SetDirty(c.cx, c.cy, c.cz);
    rlist.clear();
    listed.clear();
}
