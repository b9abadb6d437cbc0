/*
 * Holds the voxel world as static state: its grid of chunks, its sizes, its entities and its
 * glass. Create derives the sizes and allocates the grid and the work buffers; SetBlock then
 * writes cells, makes chunks on demand and keeps block counts and glass lists in step; Clear drops
 * the grid so that Create can run again. A block change only sets dirty marks and render flags,
 * and neighbours need SetBlockNearDirtyUpdate as well. The readers share cx, cy and cz, and
 * GetBlock leaves its cell in lastFlag and lastColor for GetLastColorFixed.
 */
#include "world/VoxelMap.h"

#include <cmath>

#include "core/EngineSettings.h"
#include "world/StaticGlassCache.h"
#include "world/VoxelAtlas.h"

bool VoxelMap::MeshOptimization = false;
bool VoxelMap::GlassSupport = false;

int VoxelMap::CHUNK_SIZE = 8;
int VoxelMap::CHUNK_SIZE_X = 8;
int VoxelMap::CHUNK_SIZE_Y = 8;
int VoxelMap::CHUNK_SIZE_Z = 8;
int VoxelMap::CHUNK_SIZE_ALL = 512;
int VoxelMap::MAP_SIZE_X = 16;
int VoxelMap::MAP_SIZE_Y = 4;
int VoxelMap::MAP_SIZE_Z = 16;
int VoxelMap::BLOCK_SIZE_X = 128;
int VoxelMap::BLOCK_SIZE_Y = 32;
int VoxelMap::BLOCK_SIZE_Z = 128;

std::vector<uint8_t> VoxelMap::m_IgnoreFaces;
std::vector<engine::Vector4> VoxelMap::m_FacesAO;
float VoxelMap::WATER_LEVEL = 0.0f;
std::unique_ptr<ChunkGrid> VoxelMap::chunks;
std::unique_ptr<CChunk> VoxelMap::StaticGlassChunk;
std::unique_ptr<CChunk> VoxelMap::DynamicGlassChunk;
std::vector<VoxelMap::GlassBlock> VoxelMap::DynamicGlassBlocks;
std::vector<uint8_t> VoxelMap::mapdata;
int VoxelMap::maplen = 0;
Ref<GameObject> VoxelMap::goMap;
int VoxelMap::lastFlag = 0;
Color VoxelMap::lastColor;
Vector3 VoxelMap::sunpos;
Vector3 VoxelMap::clip[2];
Ref<GameObject> VoxelMap::goEnt[2];
std::vector<std::unique_ptr<CMapEnt>> VoxelMap::mapent;
std::vector<uint8_t> VoxelMap::zs;
bool VoxelMap::skipplayerclip = false;
bool VoxelMap::m_NeedRenderDynamicGlass = false;
bool VoxelMap::m_NeedRenderStaticGlass = false;
int VoxelMap::cx = 0;
int VoxelMap::cy = 0;
int VoxelMap::cz = 0;
Ref<GameObject> VoxelMap::goMapWater;
Ref<GameObject> VoxelMap::goMapPlatform;

// Repeats the initial values above, so a changed default has to be changed in both places.
// References to scene objects are dropped here without Object::Destroy, which Clear calls for the
// water and the platform.
void VoxelMap::ResetStatic() {
    MeshOptimization = false;
    GlassSupport = false;
    CHUNK_SIZE = CHUNK_SIZE_X = CHUNK_SIZE_Y = CHUNK_SIZE_Z = 8;
    CHUNK_SIZE_ALL = 512;
    MAP_SIZE_X = 16;
    MAP_SIZE_Y = 4;
    MAP_SIZE_Z = 16;
    BLOCK_SIZE_X = 128;
    BLOCK_SIZE_Y = 32;
    BLOCK_SIZE_Z = 128;
    m_IgnoreFaces.clear();
    m_FacesAO.clear();
    m_SolidCells.clear();
    WATER_LEVEL = 0.0f;
    chunks.reset();
    StaticGlassChunk.reset();
    DynamicGlassChunk.reset();
    DynamicGlassBlocks.clear();
    mapdata.clear();
    maplen = 0;
    goMap.reset();
    lastFlag = 0;
    lastColor = Color();
    sunpos = Vector3();
    clip[0] = clip[1] = Vector3();
    goEnt[0].reset();
    goEnt[1].reset();
    mapent.clear();
    zs.clear();
    skipplayerclip = false;
    m_NeedRenderDynamicGlass = m_NeedRenderStaticGlass = false;
    cx = cy = cz = 0;
    goMapWater.reset();
    goMapPlatform.reset();
    trMapPlatform.reset();
    m_StaticGlassIgnoreFaces.clear();
    m_DynamicGlassIgnoreFaces.clear();
    std::fill(std::begin(m_GlobalArraySizeProxy), std::end(m_GlobalArraySizeProxy), 0);
    StaticGlassCache::ResetStatic();
}

static engine::ComponentType<VoxelMap> kVoxelMapType("VoxelMap");

namespace {

// Truncation toward zero of a float coordinate; false for values no int can hold (and NaN).
bool TruncToInt(float f, int& out) {
    // Both bounds are exact as floats, and the upper one is excluded because the largest int is
    // 2147483647. The test is negated so that NaN, which fails each comparison, is refused too.
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return false;
    out = static_cast<int>(f);
    return true;
}

BlockCategory CategoryOf(int type) {
    return type >= 0 && type <= 255 ? VoxelAtlas::BlockCategories[type] : BlockCategory::Air;
}

void DestroyObject(Ref<GameObject>& ref) {
    if (GameObject* obj = ref.get()) Object::Destroy(obj);
    ref.reset();
}

}  // namespace

VoxelMap::VoxelMap() {
    AnswerMessage("LoadEnd", [] {});
}

// --- the world's life

void VoxelMap::Create(int x, int y, int z, std::string_view containerName, engine::Vector3Int position) {
    if (chunks) return;

    int edge = CHUNK_SIZE;
    if (edge < 1 || edge > kMaxChunkSize) {
        Debug::LogErrorf("VoxelMap.Create: chunk size {} is not usable", edge);
        return;
    }
    if (x < 0 || y < 0 || z < 0) {
        Debug::LogErrorf("VoxelMap.Create: bad world size {},{},{}", x, y, z);
        return;
    }
    // Per axis: whole chunks of the requested units.
    auto chunksOf = [edge](int units) { return static_cast<int64_t>(units) * SERVER_CHUNK_SIZE / edge; };
    int64_t mx = chunksOf(x), my = chunksOf(y), mz = chunksOf(z);
    if (mx * my * mz > kMaxGridCells) {
        Debug::LogErrorf("VoxelMap.Create: world of {},{},{} units ({} chunks) is too large", x, y, z,
                         mx * my * mz);
        return;
    }

    // In this mode the caller names the container, which is found or made and then moved to
    // position. Otherwise the Map object is looked up and kept.
    if (EngineSettings::Battleroyale) {
        if (containerName.empty()) {
            goMap.reset();
        } else {
            GameObject* container = GameObject::Find(containerName);
            if (!container) container = GameObject::Create(std::string(containerName));
            container->transform()->SetPosition(Vector3(static_cast<float>(position.x),
                                                        static_cast<float>(position.y),
                                                        static_cast<float>(position.z)));
            goMap = container;
        }
    } else if (!goMap) {
        goMap = GameObject::Find("Map");
    }

    // Nothing above this line changes the sizes, so a refused request leaves the old ones in
    // force.
    CHUNK_SIZE_X = CHUNK_SIZE_Y = CHUNK_SIZE_Z = edge;
    CHUNK_SIZE_ALL = CHUNK_SIZE_X * CHUNK_SIZE_Y * CHUNK_SIZE_Z;
    MAP_SIZE_X = static_cast<int>(mx);
    MAP_SIZE_Y = static_cast<int>(my);
    MAP_SIZE_Z = static_cast<int>(mz);
    BLOCK_SIZE_X = MAP_SIZE_X * CHUNK_SIZE_X;
    BLOCK_SIZE_Y = MAP_SIZE_Y * CHUNK_SIZE_Y;
    BLOCK_SIZE_Z = MAP_SIZE_Z * CHUNK_SIZE_Z;

    chunks = std::make_unique<ChunkGrid>(MAP_SIZE_X, MAP_SIZE_Y, MAP_SIZE_Z);
    m_IgnoreFaces.assign(static_cast<size_t>(edge) * edge, 0);
    m_FacesAO.assign(static_cast<size_t>(edge) * edge, engine::Vector4());
    // Two more cells per axis than the chunk has: for an edge of 8, 10 x 10 x 10 = 1000 cells,
    // against 64 entries in each of the two face buffers.
    m_SolidCells.assign(static_cast<size_t>(edge + 2) * (edge + 2) * (edge + 2), 0);

    GenerateEntPrefab();
    ReleaseEntities();

    clip[0] = Vector3(0, 0, 0);
    clip[1] = Vector3(static_cast<float>(BLOCK_SIZE_X), static_cast<float>(BLOCK_SIZE_Y),
                      static_cast<float>(BLOCK_SIZE_Z));
    m_NeedRenderDynamicGlass = false;
    m_NeedRenderStaticGlass = false;
    DropRenderQueue();
    StaticGlassCache::Invalidate();
    // The glass chunks are made only here, so GlassSupport has to be decided before Create.
    if (GlassSupport) CreateGlass();
}

void VoxelMap::Clear() {
    DestroyObject(goMapWater);
    DestroyObject(goMapPlatform);

    if (chunks) {
        // The scene objects go first: once RemoveAll has dropped the chunks, this loop could not
        // reach them.
        chunks->ForEach([](CChunk& chunk) { chunk.ReleaseObject(); });
        chunks->RemoveAll();
        chunks.reset();
    }

    if (StaticGlassChunk) StaticGlassChunk->ReleaseObject();
    StaticGlassCache::Release();
    if (DynamicGlassChunk) DynamicGlassChunk->ReleaseObject();
    DynamicGlassBlocks.clear();
    // The static glass pass keeps its face grid between edits; a new world may be smaller.
    std::vector<uint8_t>().swap(m_StaticGlassIgnoreFaces);

    ReleaseEntities();
    DropRenderQueue();
}

// Empties the grid but keeps it, with its sizes, so blocks inside read as 0 and SetBlock can fill
// it again. Unlike Clear, it does not call ReleaseObject.
void VoxelMap::UnlinkChunk() {
    StaticGlassCache::Invalidate();
    if (chunks) chunks->RemoveAll();
}

void VoxelMap::ReleaseEntities() {
    for (auto& ent : mapent) DestroyObject(ent->go);
    mapent.clear();
    CMapEnt::entindex = 0;
}

// --- blocks

int VoxelMap::GetBlock(int x, int y, int z) {
    if (x < 0 || y < 0 || z < 0) return -1;
    // Negative values are refused first because division truncates: -1 / 8 is 0 and would pick
    // chunk 0. With an edge of 8, x = 21 gives chunk 2 and cell 5.
    cx = x / CHUNK_SIZE_X;
    cy = y / CHUNK_SIZE_Y;
    cz = z / CHUNK_SIZE_Z;
    if (cx >= MAP_SIZE_X || cy >= MAP_SIZE_Y || cz >= MAP_SIZE_Z) return -1;
    if (!chunks) return 0;
    CChunk* chunk = chunks->Get(cx, cy, cz);
    if (!chunk) return 0;
    int i = chunk->Index(x % CHUNK_SIZE_X, y % CHUNK_SIZE_Y, z % CHUNK_SIZE_Z);
    if (i < 0) return 0;
    lastFlag = chunk->block[i];
    lastColor = chunk->color[i];
    return lastFlag;
}

int VoxelMap::GetBlock(const Vector3& position) {
    int x, y, z;
    if (!TruncToInt(position.x, x) || !TruncToInt(position.y, y) || !TruncToInt(position.z, z)) return -1;
    return GetBlock(x, y, z);
}

int VoxelMap::GetBlock_NewVoxel(const Vector3& position) {
    Color unused;
    return GetBlock_NewVoxel(position, unused);
}

// Tells more cases apart than GetBlock: -1 outside, 0 with no grid, -2 where no chunk was made.
// The colour comes back through the parameter, black if no cell was read, and lastFlag and
// lastColor are left alone.
int VoxelMap::GetBlock_NewVoxel(const Vector3& position, Color& color) {
    color = Color::black();
    // Written so that NaN counts as outside.
    if (!(position.x >= 0 && position.x < static_cast<float>(BLOCK_SIZE_X))) return -1;
    if (!(position.y >= 0 && position.y < static_cast<float>(BLOCK_SIZE_Y))) return -1;
    if (!(position.z >= 0 && position.z < static_cast<float>(BLOCK_SIZE_Z))) return -1;
    if (!chunks) return 0;
    int x = static_cast<int>(position.x), y = static_cast<int>(position.y), z = static_cast<int>(position.z);
    cx = x / CHUNK_SIZE_X;
    cy = y / CHUNK_SIZE_Y;
    cz = z / CHUNK_SIZE_Z;
    CChunk* chunk = chunks->Get(cx, cy, cz);
    if (!chunk) return -2;
    int i = chunk->Index(x % CHUNK_SIZE_X, y % CHUNK_SIZE_Y, z % CHUNK_SIZE_Z);
    if (i < 0) return -2;
    color = chunk->color[i];
    return chunk->block[i];
}

CChunk* VoxelMap::GetChunkByBlock(int x, int y, int z) {
    if (x < 0 || y < 0 || z < 0) return nullptr;
    cx = x / CHUNK_SIZE_X;
    cy = y / CHUNK_SIZE_Y;
    cz = z / CHUNK_SIZE_Z;
    if (cx >= MAP_SIZE_X || cy >= MAP_SIZE_Y || cz >= MAP_SIZE_Z) return nullptr;
    if (!chunks) return nullptr;
    return chunks->Get(cx, cy, cz);
}

// Depends on the last GetBlock that read a cell. Types 1 to 7 and 9 have a fixed colour; the rest,
// 8 included, give the colour stored in the cell.
Color VoxelMap::GetLastColorFixed() {
    switch (lastFlag) {
        case 1:
            return {143.0f / 255.0f, 210.0f / 255.0f, 87.0f / 255.0f, 1.0f};
        case 2:
            return {0.24f, 0.54f, 0.0f, 1.0f};
        case 3:
            return {0.73f, 0.84f, 0.0f, 1.0f};
        case 4:
            return {0.89f, 0.97f, 1.0f, 1.0f};
        case 5:
        case 6:
        case 7:
            return {0.5f, 0.5f, 0.5f, 1.0f};
        case 9:
            return {160.0f / 255.0f, 100.0f / 255.0f, 0.0f, 1.0f};
        default:
            return lastColor;
    }
}

bool VoxelMap::SetBlock(int x, int y, int z, Color c, int flag) {
    // A block type is one byte in files and on the wire; the category table has 256 entries.
    if (flag < 0 || flag > 255) return false;
    if (x < 0 || y < 0 || z < 0 || !chunks) return false;
    int ccx = x / CHUNK_SIZE_X, ccy = y / CHUNK_SIZE_Y, ccz = z / CHUNK_SIZE_Z;
    if (!chunks->Contains(ccx, ccy, ccz)) return false;

    // Runs for flag 0 too, so clearing a cell where no chunk exists yet also makes one.
    CChunk& chunk = chunks->Make(ccx, ccy, ccz);
    int i = chunk.Index(x % CHUNK_SIZE_X, y % CHUNK_SIZE_Y, z % CHUNK_SIZE_Z);
    if (i < 0) return false;

    int previous = chunk.block[i];
    chunk.block[i] = static_cast<uint8_t>(flag);
    chunk.color.Set(static_cast<size_t>(i), c);
    chunk.dirty = true;

    // count and StaticGlassCount follow the cells, so they reach 0 only when the chunk (or its
    // static glass) is really empty; the mesher drops a chunk's mesh and collider at 0.
    if (previous == 0 && flag != 0) ++chunk.count;
    // Replacing type 1 by 3 leaves the count as it is; 0 to 5 adds one and 5 to 0 takes one away.
    if (previous != 0 && flag == 0) --chunk.count;

    if (GlassSupport) UpdateGlass(chunk, x, y, z, previous, flag, c);
    return true;
}

// Runs after the cell is written, once per edit. A change from static to dynamic glass goes
// through both halves: the count drops by one, and an entry is added to the list.
void VoxelMap::UpdateGlass(CChunk& chunk, int x, int y, int z, int previous, int flag, const Color& c) {
    BlockCategory before = CategoryOf(previous), after = CategoryOf(flag);

    bool staticBefore = before == BlockCategory::GlassStatic,
         staticAfter = after == BlockCategory::GlassStatic;
    if (staticAfter && !staticBefore) ++chunk.StaticGlassCount;
    if (staticBefore && !staticAfter) --chunk.StaticGlassCount;
    if (staticBefore || staticAfter) {
        m_NeedRenderStaticGlass = true;
        StaticGlassCache::NoteEdit(x, y, z);
    }

    // The list holds exactly one entry per dynamic glass cell, with the cell's current colour.
    bool dynamicBefore = before == BlockCategory::GlassDynamic,
         dynamicAfter = after == BlockCategory::GlassDynamic;
    if (dynamicBefore && dynamicAfter) {
        bool found = false;
        for (auto& g : DynamicGlassBlocks)
            if (g.X == x && g.Y == y && g.Z == z) {
                g.Id = flag;
                g.Color = c;
                found = true;
                break;
            }
        if (!found) AddDynamicGlass(x, y, z, c, flag);
    } else if (dynamicBefore) {
        RemoveDynamicGlass(x, y, z);
    } else if (dynamicAfter) {
        AddDynamicGlass(x, y, z, c, flag);
    }
    if (dynamicBefore || dynamicAfter) m_NeedRenderDynamicGlass = true;
}

bool VoxelMap::SetBlock(float x, float y, float z, Color c, int flag) {
    int ix, iy, iz;
    if (!TruncToInt(x, ix) || !TruncToInt(y, iy) || !TruncToInt(z, iz)) return false;
    return SetBlock(ix, iy, iz, c, flag);
}

// Takes chunk coordinates, not block coordinates. At the world's edge they may be -1 or one past
// the last chunk, and Get has to give null for those.
void VoxelMap::SetDirty(int x, int y, int z) {
    if (!chunks) return;
    if (CChunk* chunk = chunks->Get(x, y, z)) chunk->dirty = true;
}

// Marks the chunks that touch the block across a face, not the block's own chunk, which SetBlock
// marks. With an edge of 8, x = 16 is cell 0 of chunk 2 and marks chunk 1; x = 15 is cell 7 of
// chunk 1 and marks chunk 2.
void VoxelMap::SetBlockNearDirtyUpdate(int x, int y, int z) {
    if (x < 0 || y < 0 || z < 0) return;
    int ccx = x / CHUNK_SIZE_X, ccy = y / CHUNK_SIZE_Y, ccz = z / CHUNK_SIZE_Z;
    if (ccx >= MAP_SIZE_X || ccy >= MAP_SIZE_Y || ccz >= MAP_SIZE_Z) return;
    int lx = x % CHUNK_SIZE_X, ly = y % CHUNK_SIZE_Y, lz = z % CHUNK_SIZE_Z;
    if (lx == 0) SetDirty(ccx - 1, ccy, ccz);
    if (ly == 0) SetDirty(ccx, ccy - 1, ccz);
    if (lz == 0) SetDirty(ccx, ccy, ccz - 1);
    // Not an else branch: with an edge of 1 the cell is both first and last, and both neighbours
    // are marked.
    if (lx == CHUNK_SIZE_X - 1) SetDirty(ccx + 1, ccy, ccz);
    if (ly == CHUNK_SIZE_Y - 1) SetDirty(ccx, ccy + 1, ccz);
    if (lz == CHUNK_SIZE_Z - 1) SetDirty(ccx, ccy, ccz + 1);
}

// --- entities

void VoxelMap::SetEnt(int x, int y, int z, int ry, int type) {
    mapent.push_back(std::make_unique<CMapEnt>(x, y, z, ry, type));
}

// Gives the position in the list, the first match if several share a cell, or -1. The position is
// good until DelEnt removes an earlier record, which shifts the later ones down.
int VoxelMap::GetEnt(int x, int y, int z) {
    for (size_t i = 0; i < mapent.size(); ++i)
        if (mapent[i]->x == x && mapent[i]->y == y && mapent[i]->z == z) return static_cast<int>(i);
    return -1;
}

CMapEnt* VoxelMap::GetEnt(int type) {
    for (auto& ent : mapent)
        if (ent->type == type) return ent.get();
    return nullptr;
}

void VoxelMap::DelEnt(int i) {
    if (i < 0 || static_cast<size_t>(i) >= mapent.size()) return;
    DestroyObject(mapent[i]->go);
    mapent.erase(mapent.begin() + i);
}

void VoxelMap::DelEnt(const CMapEnt& ent) {
    // ent may be the list's own record, which the erase frees.
    int index = ent.index;
    // A record's index field is not its list position: after a deletion the positions shift and
    // index stays, hence the search.
    for (size_t i = 0; i < mapent.size(); ++i)
        if (mapent[i]->index == index) {
            DelEnt(static_cast<int>(i));
            return;
        }
}

// --- glass bookkeeping

void VoxelMap::CreateGlass() {
    if (!StaticGlassChunk) StaticGlassChunk = std::make_unique<CChunk>(0, 0, 0);
    if (!DynamicGlassChunk) DynamicGlassChunk = std::make_unique<CChunk>(0, 0, 0);
    DynamicGlassBlocks.clear();
}

// Does not look for an entry of the same cell; UpdateGlass calls it only when there is none.
void VoxelMap::AddDynamicGlass(int x, int y, int z, Color c, int flag) {
    DynamicGlassBlocks.emplace_back(flag, x, y, z, c);
}

// Stops after one erase: a cell has at most one entry, and the erase makes the iterator invalid. A
// cell without an entry is no error.
void VoxelMap::RemoveDynamicGlass(int x, int y, int z) {
    for (auto it = DynamicGlassBlocks.begin(); it != DynamicGlassBlocks.end(); ++it)
        if (it->X == x && it->Y == y && it->Z == z) {
            DynamicGlassBlocks.erase(it);
            return;
        }
}
