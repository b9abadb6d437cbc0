// The voxel world: a grid of chunks of blocks (type and colour per cell), the dynamic glass list,
// the map entities and the sizes of the world, all static state. The component itself only holds
// that state in a scene. Main thread only; meshing, glass meshes and the scenery around the map
// read this state and are called by the edit paths after SetBlock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "world/CChunk.h"
#include "world/CMapEnt.h"

struct VoxelBattleMapData;
struct VoxelMapData;

class VoxelMap : public Component {
public:
    VoxelMap();

    // One dynamic glass block of the world.
    struct GlassBlock {
        GlassBlock() = default;
        GlassBlock(int id, int x, int y, int z, engine::Color c) : Id(id), X(x), Y(y), Z(z), Color(c) {}
        int Id = 0;
        int X = 0;
        int Y = 0;
        int Z = 0;
        engine::Color Color;
    };

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // --- engine-mode switches
    static bool MeshOptimization;
    static bool GlassSupport;

    // --- sizes
    // Map files and game messages give sizes in units of this many blocks.
    static constexpr int SERVER_CHUNK_SIZE = 16;
    // Edge of an in-memory chunk in blocks (8, or 16 in the battle-royale engine mode).
    static int CHUNK_SIZE;
    // The chunk edges of the current world, copied from CHUNK_SIZE by Create.
    static int CHUNK_SIZE_X;
    static int CHUNK_SIZE_Y;
    static int CHUNK_SIZE_Z;
    static int CHUNK_SIZE_ALL;
    // Grid size in chunks.
    static int MAP_SIZE_X;
    static int MAP_SIZE_Y;
    static int MAP_SIZE_Z;
    // World size in blocks.
    static int BLOCK_SIZE_X;
    static int BLOCK_SIZE_Y;
    static int BLOCK_SIZE_Z;
    // Create refuses a world whose grid would have more cells than this: the largest world the game
    // builds (a 4096 x 128 x 4096 battle map at 8-block chunks). Each cell costs a pointer even when
    // empty, so a size from the wire alone must not be able to ask for gigabytes.
    static constexpr int64_t kMaxGridCells = 512LL * 16 * 512;
    // Chunk edges Create accepts.
    static constexpr int kMaxChunkSize = 64;

    // --- mesher work state, made once and reused by every chunk so that meshing allocates nothing
    // Per cell of the slice being swept, [width + height * CHUNK_SIZE]: no face to emit (or already
    // covered by a rectangle), and the four corner occlusion values of a visible face. Made by Create.
    static std::vector<uint8_t> m_IgnoreFaces;
    static std::vector<engine::Vector4> m_FacesAO;
    // Whether each cell of the chunk being meshed and of the one-cell layer around it holds a
    // solid (standard) block, [(x + 1) * (C + 2) + (y + 1)] * (C + 2) + (z + 1) for an edge C: every
    // visibility and occlusion probe of a chunk reads it instead of the world.
    static std::vector<uint8_t> m_SolidCells;

    static float WATER_LEVEL;

    // --- the world; none until Create
    static std::unique_ptr<ChunkGrid> chunks;

    // --- glass: records used for their object fields, and the dynamic glass blocks in the order set
    static std::unique_ptr<CChunk> StaticGlassChunk;
    static std::unique_ptr<CChunk> DynamicGlassChunk;
    static std::vector<GlassBlock> DynamicGlassBlocks;

    // --- map file being written
    static std::vector<uint8_t> mapdata;
    static int maplen;

    // Container of the chunk objects.
    static Ref<GameObject> goMap;

    // Type and colour of the block read by the last GetBlock that found one.
    static int lastFlag;
    static Color lastColor;

    static Vector3 sunpos;
    // The world's corners, set by Create.
    static Vector3 clip[2];
    // Entity marker templates: index 0 for type 1, 1 for type 2.
    static Ref<GameObject> goEnt[2];
    static std::vector<std::unique_ptr<CMapEnt>> mapent;

    // Packed chunk being decoded, and whether player-clip blocks are left out of it.
    static std::vector<uint8_t> zs;
    static bool skipplayerclip;

    // Per face direction, the (slice, height, width) axes of the mesher's loops as indices into its
    // cell position (0 = y, 1 = z, 2 = x).
    static constexpr int m_ArrayDirections[6][3] = {{1, 0, 2}, {1, 0, 2}, {2, 0, 1},
                                                    {2, 0, 1}, {0, 1, 2}, {0, 1, 2}};

    // A glass mesh rebuild is due.
    static bool m_NeedRenderDynamicGlass;
    static bool m_NeedRenderStaticGlass;

    // Chunk coordinates computed by the last GetBlock, GetBlock_NewVoxel or GetChunkByBlock.
    static int cx;
    static int cy;
    static int cz;

    // --- background under the map
    static Ref<GameObject> goMapWater;
    static Ref<GameObject> goMapPlatform;
    static Ref<Transform> trMapPlatform;

    // --- glass mesh work state
    // Face marks of the static glass sweep, [width + height * M] for the largest world size M.
    static std::vector<uint8_t> m_StaticGlassIgnoreFaces;
    // Per dynamic glass block: no face in the current direction.
    static std::vector<uint8_t> m_DynamicGlassIgnoreFaces;
    // Loop bound of each axis of the static sweep (0 = y, 1 = z, 2 = x).
    static int m_GlobalArraySizeProxy[3];

    // --- the world's life
    // An empty world of x * y * z 16-block units; nothing when a world exists. Refuses (with an
    // error line) negative sizes, a bad CHUNK_SIZE and grids over kMaxGridCells.
    static void Create(int x, int y, int z, std::string_view containerName, engine::Vector3Int position);
    // Destroys the world's scene objects and forgets the grid, the dynamic glass list and the
    // entities. Sizes, container and work grids stay.
    static void Clear();
    // Empties every grid cell without destroying any scene object.
    static void UnlinkChunk();

    // --- blocks
    // The type at a block cell: -1 outside the world, 0 for air, no world or no chunk; a block found
    // is also remembered in lastFlag/lastColor.
    static int GetBlock(int x, int y, int z);
    // The same on coordinates truncated toward zero (-0.5 reads cell 0).
    static int GetBlock(const Vector3& position);
    // -1 when a coordinate is below 0 or not below the world size, 0 without a world, -2 for a
    // missing chunk, else the type. Leaves lastFlag/lastColor alone.
    static int GetBlock_NewVoxel(const Vector3& position);
    // The same, with the stored colour (black whenever no block of an existing chunk was read).
    static int GetBlock_NewVoxel(const Vector3& position, Color& color);
    // The chunk holding a block cell; none outside the world or without a world (and for a cell
    // whose chunk does not exist yet).
    static CChunk* GetChunkByBlock(int x, int y, int z);
    static Color GetLastColor() { return lastColor; }
    // The effect colour of the last block read (fixed colours for some types, else its own).
    static Color GetLastColorFixed();

    // Sets one block; false (and nothing changes) outside the world, without a world or for a type
    // outside 0..255. Marks the chunk dirty; never re-meshes.
    static bool SetBlock(int x, int y, int z, Color c, int flag);
    static bool SetBlock(float x, float y, float z, Color c, int flag);
    // Marks a chunk dirty; ignores coordinates outside the grid, no world and missing chunks.
    static void SetDirty(int cx, int cy, int cz);
    // Marks dirty the neighbour chunks across every chunk face the block touches.
    static void SetBlockNearDirtyUpdate(int x, int y, int z);

    // --- chunk meshes
    // Rebuilds the chunk's mesh (merged faces with occlusion, or one block at a time without
    // MeshOptimization) and hands it to the chunk's object; destroys the object when no face comes
    // out. A chunk without an object only has its mesh built and dropped.
    static void RenderMesh(CChunk& chunk);
    // The chunk object's collider takes the object's current mesh; nothing without an object.
    static void RenderCollider(CChunk& chunk);
    // Makes the object of the chunk in that grid cell ("chunk_cx_cy_cz", layer 9, under goMap),
    // then RenderMesh and RenderCollider; nothing without a grid or a chunk there. An object the
    // chunk still has is released first.
    static void Render(int cx, int cy, int cz);
    // Re-meshes every dirty chunk of the grid and clears the flags.
    static void RenderDirty();
    // After an edit of that block, when its chunk is dirty: re-meshes it and clears the flag, then
    // re-meshes the neighbour chunks across the chunk faces the block touches. Ignores cells
    // outside the world.
    static void RenderBlock(int x, int y, int z);
    // Re-meshes one chunk whatever its dirty flag (left as it is); ignores coordinates outside the
    // grid and empty cells.
    static void RenderBlockNear(int cx, int cy, int cz);
    // Whether chunks of the world still wait for their mesh or collider.
    static bool BuildsPending();
    // Destroys the objects of every chunk of the column (cx, all cy, cz).
    static void ClearChunksMeshes(int cx, int cz);
    // For every chunk of the column: shows it (making and meshing its object when it has none) or
    // hides it; a hidden object keeps its mesh.
    static void SetActiveChunks(int cx, int cz, bool active);

    // --- entities
    static void SetEnt(int x, int y, int z, int ry, int type);
    // List position of the first entity at that cell, or -1.
    static int GetEnt(int x, int y, int z);
    // The first entity of that type, or none.
    static CMapEnt* GetEnt(int type);
    // Destroys the marker of the entity at list position i and removes it; ignores a bad position.
    static void DelEnt(int i);
    // Removes the first entity with the same index as ent.
    static void DelEnt(const CMapEnt& ent);

    // --- glass bookkeeping
    // Makes the two glass records when missing and always a new, empty dynamic glass list.
    static void CreateGlass();
    static void AddDynamicGlass(int x, int y, int z, Color c, int flag);
    // Removes the first dynamic glass entry at that cell; nothing when there is none.
    static void RemoveDynamicGlass(int x, int y, int z);

    // --- glass meshes (glass support only): one map-wide object per kind
    // Rebuilds the static glass mesh, then the dynamic one, each only when its flag is set.
    static void TryRenderGlass();
    // Makes the kind's object ("glasschunk_" + type) when missing, rebuilds the mesh of that kind
    // ("static" or "dynamic") and hands it to the collider. Nothing for a missing record.
    static void RenderGlass(CChunk* glassChunk, std::string_view type);
    // Static glass of the whole world, equal faces merged across chunks; a new sub-mesh (and
    // material) every 16,251 faces of a mesh. Only the faces around the cells changed since the last
    // rebuild are merged again, and only the regions whose faces changed get a new mesh (see
    // StaticGlassCache); glassChunk draws the first region. Destroys an object left without faces.
    static void RenderStaticGlassMesh(CChunk& glassChunk);
    // Makes a glass object (layer 9, surviving scene loads, under goMap at the origin, the glass
    // material) and stores it and its parts in the record.
    static void MakeGlassObject(CChunk& glassChunk, const std::string& name);
    // Hands the mesh builder's static glass mesh to the record, one glass material per sub-mesh;
    // releases the record's object when the mesh has no face.
    static void TakeStaticGlassMesh(CChunk& glassChunk);
    // One unit face per visible side of each listed dynamic glass block. Destroys the object when
    // no face comes out.
    static void RenderDynamicGlassMesh(CChunk& glassChunk);

    // --- the whole map and its scenery
    // Meshes every chunk of a freshly filled world, then both glass kinds. A world of more than
    // kChunksPerFrame chunks is meshed over this and the following frames, kChunksPerFrame chunks
    // at the end of each, in the same order, and the glass after the last chunk: the world is there
    // (drawn and solid) chunk by chunk instead of after one long frame. BuildsPending tells when
    // it is done.
    static void RenderAll();
    static constexpr int kChunksPerFrame = 64;
    // Water level and background colour from the block at (0, 0, 0), then GenerateBackground.
    static void LoadBackground();
    // The water plane at height y (kept only above 0) and the ground platform at 0, both 640 x 640
    // blocks and centred under the map.
    static void GenerateBackground(float y, Color c);
    // Makes the entity marker templates that are missing.
    static void GenerateEntPrefab();
    // Makes an entity's marker object (types 1 and 2 only).
    static void RenderEnt(CMapEnt& ent);

    // --- map files and streamed chunks (VoxelMapFile.cpp)
    // Bytes of one 16-block cube, inflated, in either layout.
    static constexpr int kCubeBytes = 2 * 16 * 16 * 16;
    // The header length the writer uses.
    static constexpr int kHeaderLength = 34;
    // Most entity records a file may ask to be inflated.
    static constexpr int kMaxFileEntities = 4096;
    // Largest world a map file may name, in 16-block units: the bound of the server's map message.
    static constexpr int kMaxFileUnitsXZ = 256;
    static constexpr int kMaxFileUnitsY = 8;
    // Replaces the world with a map file: the built-in resource "Maps/" + mapname when it exists,
    // else the given bytes. Reads are bounded by the data; a record cut short ends the read.
    static void LoadBin(const std::string& mapname, std::string_view containerName,
                        engine::Vector3Int position, const std::vector<uint8_t>* mapdata, int maplen);
    // Inflates `zs` (at most kCubeBytes) and sets the cube's non-air cells at the block offset; a
    // stream that is damaged or gives fewer bytes adds nothing (with a log line).
    static void UncompressAndSetBlock(int ox, int oy, int oz, bool netversion);
    // The same for packed bytes given directly (`zs` is left alone).
    static void UncompressAndSetBlock(std::span<const uint8_t> packed, int ox, int oy, int oz,
                                      bool netversion);
    // The same for a run-length coded cube of the network layout, then the glass meshes.
    static void UncompressAndSetBlockCustom(int ox, int oy, int oz);
    // Writes the world as a map file to "Maps/" + mapname under the data folder; false (with a
    // log line) for a name that is not a plain file name, without a world or when writing fails.
    static bool SaveBin(const std::string& mapname);
    static int BuildChunks(std::vector<CZChunk>& list, int& count, int sx, int sy, int sz);
    // One cube in the file layout, gzip compressed; none when it holds no block.
    static std::optional<std::vector<uint8_t>> PackChunk(int cx, int cy, int cz);
    static int BuildHeader(std::vector<uint8_t>& header, int entcount, Vector3 sun, int chunkcount, int sx,
                           int sy, int sz);
    static int BuildEntData(std::vector<uint8_t>& data);
    static std::vector<uint8_t> CopyData(int bodytotal, int chunkcount, const std::vector<uint8_t>& header,
                                         int headerlen, const std::vector<CZChunk>& list,
                                         const std::vector<uint8_t>& entdata);
    // Battle maps: an empty fixed-size world, one placed map file added into it, the closing lines.
    static void LoadBinPrepare(const VoxelBattleMapData& data);
    // Size of that world in 16-block units. The game never changes it; targets that load battle maps
    // many times over use a small world, as the full one costs millions of grid cells per load.
    static engine::Vector3Int BattleWorldUnits;
    static void LoadBinAdditional(const VoxelMapData& item, const std::vector<uint8_t>* mapdata, int maplen);
    static void LoadBinComplete();
    // A name that may follow "Maps/": not empty, no path separator, NUL, "." or "..".
    static bool IsPlainFileName(std::string_view name);

    // The magic and header of the file in the codec's read cursor; false when the file is not read
    // past its header. The chunk records that follow are placed at the block offset, stopping at
    // the end of the data.
    struct FileHeader {
        int sx = 0, sy = 0, sz = 0, chunkcount = 0, entcount = 0;
    };
    static bool ReadFileHeader(int maplen, FileHeader& h);
    static void ReadFileChunks(int maplen, int count, int ox, int oy, int oz);

private:
    static void ReleaseEntities();
    // A chunk with blocks is meshed (made by Render when it has no object); an empty chunk loses
    // its object.
    static void ReMesh(CChunk& chunk);
    // The next `budget` cells of RenderAll's queue (cells holding no chunk, or a chunk meshed by an
    // edit meanwhile, are passed over), then the glass once the queue is empty.
    static void RenderQueued(int budget);
    static void EnsureRenderHook();
    static void DropRenderQueue();
    static std::vector<engine::Vector3Int> m_RenderQueue;
    static size_t m_RenderQueueNext;
    static bool m_RenderQueueGlass;
    static bool m_RenderQueueSpread;  // over frames: chunks meshed meanwhile are passed over
    // Set while a run of chunks is made, after one look for the "Map" container for all of them.
    static bool m_MapLookedUp;
    static void RenderMeshMerged(CChunk& chunk);
    static void RenderMeshBlocks(CChunk& chunk);
    // The glass bookkeeping of one SetBlock that put flag where previous was.
    static void UpdateGlass(CChunk& chunk, int x, int y, int z, int previous, int flag, const Color& c);
    // Sets the non-air cells of an inflated cube at the block offset, as SetBlock per cell in the
    // layout's order would.
    static void StoreCube(const uint8_t* cube, int ox, int oy, int oz, bool netversion);
    // Fills m_SolidCells for the chunk; false when the chunk's arrays do not have the world's edge.
    static bool FillSolidCells(const CChunk& chunk, int edge);
};
