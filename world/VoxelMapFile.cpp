// Voxel map files and streamed cubes: the file reader and writer, the decoder of packed 16-block
// cubes in the file and network layouts, and the readers that place several map files into one
// battle world. Every size and count comes from outside: reads stop at the end of the data, each
// cube inflates into at most kCubeBytes, and the entity block into at most kMaxFileEntities records.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fstream>

#include "core/Console.h"
#include "core/EngineSettings.h"
#include "engine/io/Application.h"
#include "engine/net/Gzip.h"
#include "engine/resources/Resources.h"
#include "net/NET.h"
#include "world/CodecReadScope.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelBattleMap.h"
#include "world/VoxelMap.h"
#include "world/VoxelMapData.h"
#include "world/VoxelMapLight.h"
#include "world/VoxelPalette.h"

namespace {

constexpr int kCubeEdge = VoxelMap::SERVER_CHUNK_SIZE;
constexpr int kPlane = kCubeEdge * kCubeEdge * kCubeEdge;
constexpr int kPlayerClip = 52;
constexpr int kEntityRecord = 8;

// The cells of one line of 16 types in a row of a cube in the network layout that hold a block to
// set, as bits. Air never counts; player-clip blocks not when skipClip.
uint16_t OccupiedCells(const uint8_t* line, bool skipClip) {
#if defined(__SSE2__)
    const __m128i types = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
    __m128i skip = _mm_cmpeq_epi8(types, _mm_setzero_si128());
    if (skipClip) skip = _mm_or_si128(skip, _mm_cmpeq_epi8(types, _mm_set1_epi8(kPlayerClip)));
    return static_cast<uint16_t>(~_mm_movemask_epi8(skip));
#else
    unsigned bits = 0;
    for (int i = 0; i < kCubeEdge; ++i)
        bits |= static_cast<unsigned>(line[i] != 0 && !(skipClip && line[i] == kPlayerClip)) << i;
    return static_cast<uint16_t>(bits);
#endif
}

#if defined(__SSE2__)
// The skipped cells of n = 8 or 16 types (air, and player-clip blocks when skipClip) as a byte mask.
__m128i SkippedCells(__m128i types, bool skipClip) {
    __m128i skip = _mm_cmpeq_epi8(types, _mm_setzero_si128());
    if (skipClip) skip = _mm_or_si128(skip, _mm_cmpeq_epi8(types, _mm_set1_epi8(kPlayerClip)));
    return skip;
}

// n = 8 or 16 cells of a network-layout row stored into a chunk row that holds no block yet: the
// types of the cells to set (the others stay air), and the colour index base + byte of those cells
// (the others keep theirs).
void StoreFreshSegment(const uint8_t* types, const uint8_t* colours, int n, bool skipClip, uint16_t base,
                       uint8_t* outTypes, uint16_t* outColours) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i add = _mm_set1_epi16(static_cast<short>(base));
    auto blend = [&](__m128i bytes, __m128i skip16, uint16_t* out) {
        const __m128i index = _mm_add_epi16(bytes, add);
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_or_si128(_mm_andnot_si128(skip16, index), _mm_and_si128(skip16, old)));
    };
    if (n == 8) {
        const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(types));
        const __m128i skip = SkippedCells(t, skipClip);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(outTypes), _mm_andnot_si128(skip, t));
        const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(colours));
        blend(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(skip, skip), outColours);
        return;
    }
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(types));
    const __m128i skip = SkippedCells(t, skipClip);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(outTypes), _mm_andnot_si128(skip, t));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours));
    blend(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(skip, skip), outColours);
    blend(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(skip, skip), outColours + 8);
}
#endif

// A glass cell set by a cube, booked in the glass list after the store in the cube layout's order.
struct GlassCell {
    int order;
    CChunk* chunk;
    int x, y, z, previous, t;
    Color c;
};

#if defined(__SSE2__)
// 8x8 16-bit values transposed in place: lane j of r[i] becomes lane i of r[j].
inline void Transpose8x16(__m128i r[8]) {
    const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
    const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
    const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
    const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    r[0] = _mm_unpacklo_epi64(b0, b4);
    r[1] = _mm_unpackhi_epi64(b0, b4);
    r[2] = _mm_unpacklo_epi64(b1, b5);
    r[3] = _mm_unpackhi_epi64(b1, b5);
    r[4] = _mm_unpacklo_epi64(b2, b6);
    r[5] = _mm_unpackhi_epi64(b2, b6);
    r[6] = _mm_unpacklo_epi64(b3, b7);
    r[7] = _mm_unpackhi_epi64(b3, b7);
}

// The constants of a run store, held in registers across a cube.
struct RunConstants {
    __m128i zero, one, low, clip, base, glass[4];
    bool skipClip, glassOn;
};

// Eight cells along z, each value holding the type in its low byte and the colour byte above it,
// stored into a chunk that held no block there: the types of the cells to set (the others stay
// air) and colour index base + byte of those cells (the others keep theirs: a new chunk's zero, or
// what an emptied one held). Adds the cells set to `counted` per lane; gives the glass cells set as
// bits, two per lane.
[[gnu::always_inline]] inline unsigned StoreRun(__m128i v, uint8_t* types, uint16_t* colours,
                                                __m128i& counted, const RunConstants& k) {
    const __m128i t = _mm_and_si128(v, k.low);
    __m128i skip = _mm_cmpeq_epi16(t, k.zero);
    if (k.skipClip) skip = _mm_or_si128(skip, _mm_cmpeq_epi16(t, k.clip));
    const __m128i index = _mm_add_epi16(_mm_srli_epi16(v, 8), k.base);
    __m128i* out = reinterpret_cast<__m128i*>(colours);
    _mm_storeu_si128(out,
                     _mm_or_si128(_mm_andnot_si128(skip, index), _mm_and_si128(skip, _mm_loadu_si128(out))));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(types), _mm_packus_epi16(_mm_andnot_si128(skip, t), k.zero));
    counted = _mm_add_epi16(counted, _mm_add_epi16(skip, k.one));
    if (!k.glassOn) return 0;
    const __m128i hit = _mm_andnot_si128(
        skip, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(t, k.glass[0]), _mm_cmpeq_epi16(t, k.glass[1])),
                           _mm_or_si128(_mm_cmpeq_epi16(t, k.glass[2]), _mm_cmpeq_epi16(t, k.glass[3]))));
    return static_cast<unsigned>(_mm_movemask_epi8(hit)) & 0x5555u;
}

// A cube stored straight into the chunks it covers when it lies on the chunk grid, its chunks are
// 8 or 16 cells on a side and every one of them is missing or all air: each run of eight cells
// along z goes in with a few vector operations, the file layout transposed on the way in 8x8
// blocks at a time. The types of glass (at most four, repeated to fill) are given when glass is on;
// the glass cells set are added to `glass`. False, with nothing stored, for a cube that does not
// fit; the caller then stores it as usual.
// C is the chunk edge, fixed so that the loops have fixed bounds.
template <int C>
bool StoreOnChunkGridOf(const uint8_t* cube, int ox, int oy, int oz, bool netversion, bool skipClip,
                        uint16_t paletteBase, const uint8_t* glassValues, std::vector<GlassCell>& glass) {
    ChunkGrid* grid = VoxelMap::chunks.get();
    if (!grid || ox % C || oy % C || oz % C) return false;
    constexpr int n = kCubeEdge / C;
    const int first[3] = {ox / C, oy / C, oz / C};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                const CChunk* c = grid->Get(first[0] + i, first[1] + j, first[2] + k);
                if (c && (c->count != 0 || c->sizeX() != C || c->sizeY() != C || c->sizeZ() != C))
                    return false;
            }

    RunConstants k;
    k.zero = _mm_setzero_si128();
    k.one = _mm_set1_epi16(1);
    k.low = _mm_set1_epi16(0x00ff);
    k.clip = _mm_set1_epi16(kPlayerClip);
    k.base = _mm_set1_epi16(static_cast<short>(paletteBase));
    for (int g = 0; g < 4; ++g) k.glass[g] = _mm_set1_epi16(glassValues ? glassValues[g] : 0);
    k.skipClip = skipClip;
    k.glassOn = glassValues != nullptr;
    const Color* palette = VoxelPalette::p;

    // Per row (x, y) of the cube, whether it holds a cell to set: a chunk with none is not made.
    uint16_t rows[kCubeEdge];
    if (netversion)
        for (int x = 0; x < kCubeEdge; ++x) {
            unsigned bits = 0;
            for (int y = 0; y < kCubeEdge; ++y)
                bits |= (OccupiedCells(cube + (x * kCubeEdge + y) * kCubeEdge, skipClip) ? 1u : 0u) << y;
            rows[x] = static_cast<uint16_t>(bits);
        }

    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int kk = 0; kk < n; ++kk) {
                const int cx = first[0] + i, cy = first[1] + j, cz = first[2] + kk;
                const int bx = i * C, by = j * C, bz = kk * C;  // the chunk's corner in the cube
                // Nothing to set in this chunk: it is not made, as SetBlock would not make it.
                // The file layout by 8x8 blocks: eight columns along y, type and colour side by side,
                // of eight cells each. Block b of the chunk is at x, then y, then z in eights.
                constexpr int kEights = C / 8, kBlocks = C * kEights * kEights;
                auto loadBlock = [&](int b, __m128i r[8]) {
                    const int x = bx + b / (kEights * kEights), y0 = by + 8 * (b / kEights % kEights),
                              z0 = bz + 8 * (b % kEights);
                    __m128i types = k.zero;
#pragma GCC unroll 8
                    for (int q = 0; q < 8; ++q) {
                        r[q] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                            cube + 2 * ((x * kCubeEdge + z0 + q) * kCubeEdge + y0)));
                        types = _mm_or_si128(types, r[q]);
                    }
                    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(types, k.low), k.zero)) != 0xffff;
                };
                // The first block with a cell to set; none, and the chunk is not made.
                int firstBlock = 0;
                if (netversion) {
                    const unsigned yMask = ((1u << C) - 1) << by;
                    unsigned bits = 0;
                    for (int x = bx; x < bx + C; ++x) bits |= rows[x];
                    if (!(bits & yMask)) continue;
                } else {
                    __m128i r[8];
                    while (firstBlock < kBlocks && !loadBlock(firstBlock, r)) ++firstBlock;
                    if (firstBlock == kBlocks) continue;
                }
                CChunk* chunk = &grid->Make(cx, cy, cz);
                chunk->dirty = true;
                uint8_t* blocks = chunk->block.data();
                uint16_t* colours = chunk->color.indices();
                __m128i counted = k.zero;  // cells set, per lane
                unsigned hits = 0;         // whether any glass was set
                // No calls inside these loops: the vector values stay in registers.
                if (netversion) {
                    // The chunk's rows as they stand, in runs of eight along z.
                    for (int x = bx; x < bx + C; ++x)
                        for (int y = by; y < by + C; ++y)
                            for (int z = bz; z < bz + C; z += 8) {
                                const uint8_t* src = cube + (x * kCubeEdge + y) * kCubeEdge + z;
                                const __m128i v = _mm_unpacklo_epi8(
                                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)),
                                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + kPlane)));
                                const int line = ((x - bx) * C + (y - by)) * C + (z - bz);
                                hits |= StoreRun(v, blocks + line, colours + line, counted, k);
                            }
                } else {
                    // Each block transposed into eight runs along z; an all-air block is skipped.
                    for (int b = firstBlock; b < kBlocks; ++b) {
                        __m128i r[8];
                        if (!loadBlock(b, r)) continue;
                        Transpose8x16(r);
                        const int x = b / (kEights * kEights), y0 = 8 * (b / kEights % kEights),
                                  z0 = 8 * (b % kEights);
#pragma GCC unroll 8
                        for (int q = 0; q < 8; ++q) {
                            const int line = (x * C + y0 + q) * C + z0;
                            hits |= StoreRun(r[q], blocks + line, colours + line, counted, k);
                        }
                    }
                }
                // Lanes sum to at most C*C*C / 8 = 512 each, so 16 bits hold them.
                alignas(16) uint16_t lanes[8];
                _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counted);
                int total = 0;
                for (uint16_t l : lanes) total += l;
                chunk->count = total;
                if (!hits) continue;
                // The glass cells, booked in the layout's order: the chunk held no block before, so
                // every glass cell in it was set by this cube.
                for (int x = 0; x < C; ++x)
                    for (int y = 0; y < C; ++y)
                        for (int z = 0; z < C; ++z) {
                            const int at = (x * C + y) * C + z;
                            const int t = blocks[at];
                            if (t == 0 || (t != glassValues[0] && t != glassValues[1] &&
                                           t != glassValues[2] && t != glassValues[3]))
                                continue;
                            const int qx = bx + x, qy = by + y, qz = bz + z;
                            const int colour = (colours[at] - paletteBase) & 0xff;
                            const int order = netversion ? (qx * kCubeEdge + qy) * kCubeEdge + qz
                                                         : (qx * kCubeEdge + qz) * kCubeEdge + qy;
                            glass.push_back({order, chunk, ox + qx, oy + qy, oz + qz, 0, t,
                                             palette[colour < VoxelPalette::kColorCount ? colour : 0]});
                        }
            }
    return true;
}

bool StoreOnChunkGrid(const uint8_t* cube, int ox, int oy, int oz, bool netversion, bool skipClip,
                      uint16_t paletteBase, const uint8_t* glassValues, std::vector<GlassCell>& glass) {
    switch (VoxelMap::CHUNK_SIZE_X) {
        case 8:
            return StoreOnChunkGridOf<8>(cube, ox, oy, oz, netversion, skipClip, paletteBase, glassValues,
                                         glass);
        case 16:
            return StoreOnChunkGridOf<16>(cube, ox, oy, oz, netversion, skipClip, paletteBase, glassValues,
                                          glass);
        default:
            return false;
    }
}
#endif

int CountCells(unsigned bits) {
    bits = bits - ((bits >> 1) & 0x5555u);
    bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
    bits = (bits + (bits >> 4)) & 0x0f0fu;
    return static_cast<int>((bits + (bits >> 8)) & 0x1fu);
}

// A cube in the file layout (x, z, y with y fastest, type and colour interleaved) rewritten in the
// network layout (a plane of types then a plane of colours, x, y, z with z fastest).
void FileToNetworkLayout(const uint8_t* file, uint8_t* net) {
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi16(0x00ff);
    for (int x = 0; x < kCubeEdge; ++x) {
        // Rows z of 16 y each, types and colours apart.
        __m128i types[kCubeEdge], colours[kCubeEdge];
        for (int z = 0; z < kCubeEdge; ++z) {
            const uint8_t* line = file + 2 * (x * kCubeEdge + z) * kCubeEdge;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16));
            types[z] = _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low));
            colours[z] = _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
        }
        // Transposed by four rounds of interleaving; row i then holds y = i with its four bits
        // reversed.
        for (__m128i* r : {types, colours}) {
            __m128i t[kCubeEdge];
            for (int i = 0; i < 8; ++i) {
                t[i] = _mm_unpacklo_epi8(r[2 * i], r[2 * i + 1]);
                t[i + 8] = _mm_unpackhi_epi8(r[2 * i], r[2 * i + 1]);
            }
            for (int i = 0; i < 8; ++i) {
                r[i] = _mm_unpacklo_epi16(t[2 * i], t[2 * i + 1]);
                r[i + 8] = _mm_unpackhi_epi16(t[2 * i], t[2 * i + 1]);
            }
            for (int i = 0; i < 8; ++i) {
                t[i] = _mm_unpacklo_epi32(r[2 * i], r[2 * i + 1]);
                t[i + 8] = _mm_unpackhi_epi32(r[2 * i], r[2 * i + 1]);
            }
            for (int i = 0; i < 8; ++i) {
                r[i] = _mm_unpacklo_epi64(t[2 * i], t[2 * i + 1]);
                r[i + 8] = _mm_unpackhi_epi64(t[2 * i], t[2 * i + 1]);
            }
        }
        for (int i = 0; i < kCubeEdge; ++i) {
            const int y = ((i & 1) << 3) | ((i & 2) << 1) | ((i & 4) >> 1) | ((i & 8) >> 3);
            uint8_t* row = net + (x * kCubeEdge + y) * kCubeEdge;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row), types[i]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + kPlane), colours[i]);
        }
    }
#else
    for (int x = 0; x < kCubeEdge; ++x)
        for (int z = 0; z < kCubeEdge; ++z)
            for (int y = 0; y < kCubeEdge; ++y) {
                const int o = 2 * ((x * kCubeEdge + z) * kCubeEdge + y),
                          n = (x * kCubeEdge + y) * kCubeEdge + z;
                net[n] = file[o];
                net[n + kPlane] = file[o + 1];
            }
#endif
}

// The bytes of the built-in map, else the caller's (clamped to their real size).
struct MapBytes {
    std::vector<uint8_t> own;
    const std::vector<uint8_t>* data = nullptr;
    int len = 0;
};

MapBytes FindMap(const std::string& mapname, const std::vector<uint8_t>* mapdata, int maplen,
                 bool logLoaded) {
    MapBytes m;
    if (auto res = Resources::LoadBytes("Maps/" + mapname)) {
        m.own = std::move(*res);
        m.data = &m.own;
        m.len = static_cast<int>(std::min<size_t>(m.own.size(), INT32_MAX));
        if (logLoaded) Console::LogMessage("map loaded: " + mapname);
        return m;
    }
    Console::LogMessage("error load map: " + mapname);
    m.data = mapdata;
    m.len =
        mapdata ? std::clamp(maplen, 0, static_cast<int>(std::min<size_t>(mapdata->size(), INT32_MAX))) : 0;
    return m;
}

}  // namespace

bool VoxelMap::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// --- reading

bool VoxelMap::ReadFileHeader(int maplen, FileHeader& h) {
    const int m0 = NET::READ_BYTE();
    const int m1 = NET::READ_BYTE();
    if (m0 != 10 || m1 != 11) return false;
    const int headerlen = NET::READ_SHORT();
    if (maplen < headerlen + 4) return false;
    NET::READ_BYTE();
    NET::READ_LONG();
    h.sx = NET::READ_BYTE();
    h.sy = NET::READ_BYTE();
    h.sz = NET::READ_BYTE();
    for (int i = 0; i < 3; ++i) NET::READ_BYTE();
    h.chunkcount = NET::READ_LONG();
    h.entcount = NET::READ_LONG();
    NET::READ_BYTE();
    NET::READ_FLOAT();
    NET::READ_FLOAT();
    for (int i = 0; i < 6; ++i) NET::READ_BYTE();
    // A longer header has fields this reader does not know; a shorter one was read as 34 bytes.
    if (NET::READ_POS() < 4 + headerlen) NET::READ_POS_SET(4 + headerlen);
    return true;
}

void VoxelMap::ReadFileChunks(int maplen, int count, int ox, int oy, int oz) {
    for (int n = 0; n < count; ++n) {
        if (NET::READ_POS() + 5 > maplen) {
            Debug::LogWarningf("VoxelMap: map data ends after {} of {} chunk records", n, count);
            return;
        }
        const int x = NET::READ_BYTE();
        const int y = NET::READ_BYTE();
        const int z = NET::READ_BYTE();
        const int len = NET::READ_SHORT();
        const int pos = NET::READ_POS();
        const int avail = std::min(len, maplen - pos);
        NET::READ_POS_SET(pos + avail);
        UncompressAndSetBlock(NET::readbuffer.subspan(static_cast<size_t>(pos), static_cast<size_t>(avail)),
                              ox + kCubeEdge * x, oy + kCubeEdge * y, oz + kCubeEdge * z, false);
        if (avail < len) {
            Debug::LogWarningf("VoxelMap: chunk record {} of {} is cut short ({} of {} bytes)", n, count,
                               avail, len);
            return;
        }
    }
}

void VoxelMap::LoadBin(const std::string& mapname, std::string_view containerName,
                       engine::Vector3Int position, const std::vector<uint8_t>* mapdata, int maplen) {
    MapBytes m = FindMap(mapname, mapdata, maplen, true);
    if (m.len < 4) {
        Debug::Log("LoadBin.ERROR maplen==0");
        return;
    }
    Clear();
    // The file is read through the codec's cursor; the cursor is given back as it was before the
    // bytes go away.
    CodecReadScope codecScope;
    NET::BEGIN_READ(*m.data, m.len, 0);
    FileHeader h;
    if (!ReadFileHeader(m.len, h)) return;
    Debug::Log("[ > ] loading map " + mapname);
    Debug::Logf("mapsize {} {} {}", h.sx, h.sy, h.sz);
    Debug::Logf("chunkcount {}", h.chunkcount);
    if (h.sx > kMaxFileUnitsXZ || h.sy > kMaxFileUnitsY || h.sz > kMaxFileUnitsXZ) {
        Debug::LogErrorf("VoxelMap: map size {},{},{} refused (at most {},{},{})", h.sx, h.sy, h.sz,
                         kMaxFileUnitsXZ, kMaxFileUnitsY, kMaxFileUnitsXZ);
        return;
    }

    Create(h.sx, h.sy, h.sz, containerName, position);
    if (!chunks) return;  // Create said why
    if (EngineSettings::Battleroyale && goMap) {
        auto* item = goMap->GetComponent<VoxelMapSceneItem>();
        if (!item) item = goMap->AddComponent<VoxelMapSceneItem>();
        item->MapName = mapname;
    }
    if (GlassSupport) CreateGlass();
    ReadFileChunks(m.len, h.chunkcount, 0, 0, 0);

    const int entlen = NET::READ_SHORT();
    const int entpos = NET::READ_POS();
    const int entavail = std::clamp(m.len - entpos, 0, entlen);
    if (entlen > 0 && h.entcount > 0) {
        const int wanted = std::min(h.entcount, kMaxFileEntities);
        if (h.entcount > kMaxFileEntities)
            Debug::LogWarningf("VoxelMap: map asks for {} entities, reading {}", h.entcount, wanted);
        std::vector<uint8_t> ents;
        engine::Gzip::Decompress(std::span<const uint8_t>(m.data->data() + entpos, entavail),
                                 static_cast<size_t>(wanted) * kEntityRecord, ents);
        const int got = static_cast<int>(ents.size()) / kEntityRecord;
        if (got < wanted) Debug::LogWarningf("VoxelMap: entity block holds {} of {} records", got, wanted);
        for (int i = 0; i < got; ++i) {
            const int o = i * kEntityRecord;
            const int type = ents[o];
            const int x = NET::DecodeShort(ents, o + 1);
            const int y = NET::DecodeShort(ents, o + 3);
            const int z = NET::DecodeShort(ents, o + 5);
            SetEnt(x, y, z, 90 * ents[o + 7], type);
        }
    }

    VoxelMapLight::GenerateLight();
    RenderAll();
    if (!EngineSettings::Battleroyale) LoadBackground();
}

void VoxelMap::UncompressAndSetBlock(int ox, int oy, int oz, bool netversion) {
    UncompressAndSetBlock(zs, ox, oy, oz, netversion);
}

void VoxelMap::UncompressAndSetBlock(std::span<const uint8_t> packed, int ox, int oy, int oz,
                                     bool netversion) {
    static std::array<uint8_t, kCubeBytes> cube;
    size_t got = 0;
    engine::Gzip::Decompress(packed, cube, got);
    if (got < static_cast<size_t>(kCubeBytes)) {
        Debug::LogWarningf("VoxelMap: packed chunk at {},{},{} gave {} of {} bytes; left as air", ox, oy, oz,
                           got, kCubeBytes);
        return;
    }
    StoreCube(cube.data(), ox, oy, oz, netversion);
}

void VoxelMap::StoreCube(const uint8_t* cube, int ox, int oy, int oz, bool netversion) {
    // Both layouts are stored from the network layout: rows along z match the chunk's arrays.
    // The file layout is rewritten only when a path below needs it; the chunk-grid path reads it as
    // it stands.
    static std::array<uint8_t, kCubeBytes> rewritten;
    const uint8_t* net = netversion ? cube : rewritten.data();
    bool rewrote = netversion;
    auto rewrite = [&] {
        if (!rewrote) FileToNetworkLayout(cube, rewritten.data());
        rewrote = true;
    };
    const bool skipClip = netversion && skipplayerclip;
    auto skip = [skipClip](int t) { return t == 0 || (skipClip && t == kPlayerClip); };
    auto at = [](int x, int y, int z) { return (x * kCubeEdge + y) * kCubeEdge + z; };
    // Blocks are set, and booked in the glass list, in the order of the layout they came in: file
    // x, z, y; network x, y, z.
    auto order = [netversion](int x, int y, int z) {
        return netversion ? (x * kCubeEdge + y) * kCubeEdge + z : (x * kCubeEdge + z) * kCubeEdge + y;
    };
    // Every cell through SetBlock, in that order.
    auto cellByCell = [&] {
        rewrite();
        for (int x = 0; x < kCubeEdge; ++x)
            for (int a = 0; a < kCubeEdge; ++a)
                for (int b = 0; b < kCubeEdge; ++b) {
                    const int y = netversion ? a : b, z = netversion ? b : a;
                    const int o = at(x, y, z);
                    if (skip(net[o])) continue;
                    SetBlock(ox + x, oy + y, oz + z, VoxelPalette::GetColor(net[o + kPlane]), net[o]);
                }
    };

    const int C = CHUNK_SIZE_X;
    const bool inside = chunks && C >= 1 && CHUNK_SIZE_Y == C && CHUNK_SIZE_Z == C && ox >= 0 && oy >= 0 &&
                        oz >= 0 && ox + kCubeEdge <= BLOCK_SIZE_X && oy + kCubeEdge <= BLOCK_SIZE_Y &&
                        oz + kCubeEdge <= BLOCK_SIZE_Z;
    // Partly outside the world (a placed map near the edge): SetBlock sorts out each cell.
    if (!inside) return cellByCell();
    // The chunks the cube covers along each axis; a world of tiny chunks goes cell by cell.
    const int origin[3] = {ox, oy, oz};
    int first[3], count[3];
    for (int a = 0; a < 3; ++a) {
        first[a] = origin[a] / C;
        count[a] = (origin[a] + kCubeEdge - 1) / C - first[a] + 1;
    }
    if (count[0] * count[1] * count[2] > 64) return cellByCell();

    // Which types are glass (none without glass support), worked out again only when the block
    // categories change. Glass categories are 2 and 3.
    static_assert(static_cast<int>(BlockCategory::GlassStatic) == 2 &&
                  static_cast<int>(BlockCategory::GlassDynamic) == 3);
    static struct {
        bool valid = false, on = false;
        BlockCategory categories[256];
        uint8_t type[256];
        // Up to four glass types, repeated to fill, for the row test; kinds counts them all.
        uint8_t values[4];
        int kinds = 0;
    } glassOf;
    if (!glassOf.valid || glassOf.on != GlassSupport ||
        std::memcmp(glassOf.categories, VoxelAtlas::BlockCategories, sizeof(glassOf.categories)) != 0) {
        glassOf.valid = true;
        glassOf.on = GlassSupport;
        std::memcpy(glassOf.categories, VoxelAtlas::BlockCategories, sizeof(glassOf.categories));
        glassOf.kinds = 0;
        for (int t = 0; t < 256; ++t) {
            const bool g = GlassSupport && (static_cast<uint8_t>(glassOf.categories[t]) & 0xfe) == 2;
            glassOf.type[t] = g ? 1 : 0;
            if (g && glassOf.kinds < 4) glassOf.values[glassOf.kinds] = static_cast<uint8_t>(t);
            glassOf.kinds += g ? 1 : 0;
        }
        for (int k = std::max(glassOf.kinds, 1); k < 4; ++k) glassOf.values[k] = glassOf.values[0];
    }
    const uint8_t* glassType = glassOf.type;
    const int glassKinds = glassOf.kinds;
    // The cells of a 16-cell row that hold a glass type, as bits.
    auto glassCells = [&](const uint8_t* line) -> unsigned {
        unsigned bits = 0;
        for (int z = 0; z < kCubeEdge; ++z) bits |= static_cast<unsigned>(glassType[line[z]]) << z;
        return bits;
    };
    const Color* palette = VoxelPalette::p;
    uint16_t paletteBase = 0;
    // A world already full of colours: SetBlock finds the nearest for each.
    if (!VoxelColorTable::PaletteBase(paletteBase)) return cellByCell();

    // Glass cells are booked after the store, in the layout's order (the dynamic glass list keeps
    // the order blocks were set in); every cell is set at most once per cube, so the booking sees
    // the same before and after as SetBlock per cell would.
    static std::vector<GlassCell> glass;
    glass.clear();

#if defined(__SSE2__)
    if (glassKinds <= 4 && StoreOnChunkGrid(cube, ox, oy, oz, netversion, skipClip, paletteBase,
                                            glassKinds > 0 ? glassOf.values : nullptr, glass)) {
        std::sort(glass.begin(), glass.end(),
                  [](const GlassCell& a, const GlassCell& b) { return a.order < b.order; });
        for (const GlassCell& g : glass) UpdateGlass(*g.chunk, g.x, g.y, g.z, g.previous, g.t, g.c);
        return;
    }
#endif
    rewrite();

    // Per row (x, y), the cells along z that hold a block to set: the loops visit only those.
    uint16_t rows[kCubeEdge][kCubeEdge];
    for (int x = 0; x < kCubeEdge; ++x)
        for (int y = 0; y < kCubeEdge; ++y) rows[x][y] = OccupiedCells(net + at(x, y, 0), skipClip);
    // And those of them that set glass.
    uint16_t glassRows[kCubeEdge][kCubeEdge] = {};
    if (glassKinds > 4) {
        for (int x = 0; x < kCubeEdge; ++x)
            for (int y = 0; y < kCubeEdge; ++y)
                glassRows[x][y] = static_cast<uint16_t>(glassCells(net + at(x, y, 0)) & rows[x][y]);
    } else if (glassKinds > 0) {
#if defined(__SSE2__)
        __m128i g[4];
        for (int k = 0; k < 4; ++k) g[k] = _mm_set1_epi8(static_cast<char>(glassOf.values[k]));
        for (int x = 0; x < kCubeEdge; ++x)
            for (int y = 0; y < kCubeEdge; ++y) {
                const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(net + at(x, y, 0)));
                const __m128i hit =
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(t, g[0]), _mm_cmpeq_epi8(t, g[1])),
                                 _mm_or_si128(_mm_cmpeq_epi8(t, g[2]), _mm_cmpeq_epi8(t, g[3])));
                glassRows[x][y] =
                    static_cast<uint16_t>(static_cast<unsigned>(_mm_movemask_epi8(hit)) & rows[x][y]);
            }
#else
        for (int x = 0; x < kCubeEdge; ++x)
            for (int y = 0; y < kCubeEdge; ++y)
                glassRows[x][y] = static_cast<uint16_t>(glassCells(net + at(x, y, 0)) & rows[x][y]);
#endif
    }

    // Chunk by chunk, each in the order of its arrays.
    for (int i = 0; i < count[0]; ++i)
        for (int j = 0; j < count[1]; ++j)
            for (int k = 0; k < count[2]; ++k) {
                const int cx = first[0] + i, cy = first[1] + j, cz = first[2] + k;
                // The part of the cube in this chunk, and the cube's origin in the chunk.
                const int x0 = std::max(0, cx * C - ox), x1 = std::min(kCubeEdge, (cx + 1) * C - ox);
                const int y0 = std::max(0, cy * C - oy), y1 = std::min(kCubeEdge, (cy + 1) * C - oy);
                const int z0 = std::max(0, cz * C - oz), z1 = std::min(kCubeEdge, (cz + 1) * C - oz);
                const int lx0 = ox - cx * C, ly0 = oy - cy * C, lz0 = oz - cz * C;
                const unsigned zMask = ((1u << z1) - 1) & ~((1u << z0) - 1);
                CChunk* chunk = nullptr;
                bool looked = false;
                // The chunk's arrays and count in locals: the byte stores would otherwise make the
                // compiler reload them for every cell.
                uint8_t* blocks = nullptr;
                uint16_t* colours = nullptr;
                int blockCount = 0;
                // A chunk that held no block when the cube reached it: every cell it sets was air.
                bool fresh = false;
                for (int x = x0; x < x1; ++x)
                    for (int y = y0; y < y1; ++y) {
                        unsigned cells = rows[x][y] & zMask;
                        if (!cells) continue;
                        if (!looked) {
                            // Made on its first block, as SetBlock makes it.
                            looked = true;
                            CChunk* cell = &chunks->Make(cx, cy, cz);
                            if (cell->sizeX() == C && cell->sizeY() == C && cell->sizeZ() == C) {
                                chunk = cell;
                                chunk->dirty = true;
                                blocks = chunk->block.data();
                                colours = chunk->color.indices();
                                blockCount = chunk->count;
                                fresh = blockCount == 0;
                            }
                        }
                        const int line = ((lx0 + x) * C + (ly0 + y)) * C + lz0;
                        const uint8_t* src = net + at(x, y, 0);
                        if (fresh) {
                            // Nothing to read back: the previous type is 0 in every cell.
                            blockCount += CountCells(cells);
                            const int n = z1 - z0;
#if defined(__SSE2__)
                            if (n == 8 || n == 16) {
                                StoreFreshSegment(src + z0, src + kPlane + z0, n, skipClip, paletteBase,
                                                  blocks + line + z0, colours + line + z0);
                            } else
#endif
                            {
                                for (unsigned m = cells; m; m &= m - 1) {
                                    const int z = std::countr_zero(m);
                                    blocks[line + z] = src[z];
                                    colours[line + z] = static_cast<uint16_t>(paletteBase + src[z + kPlane]);
                                }
                            }
                            for (unsigned m = glassRows[x][y] & cells; m; m &= m - 1) {
                                const int z = std::countr_zero(m);
                                const int colour = src[z + kPlane];
                                glass.push_back({order(x, y, z), chunk, ox + x, oy + y, oz + z, 0, src[z],
                                                 palette[colour < VoxelPalette::kColorCount ? colour : 0]});
                            }
                            continue;
                        }
                        for (; cells; cells &= cells - 1) {
                            const int z = std::countr_zero(cells);
                            const int t = src[z];
                            const int colour = src[z + kPlane];
                            const Color& c = palette[colour < VoxelPalette::kColorCount ? colour : 0];
                            if (!chunk) {
                                SetBlock(ox + x, oy + y, oz + z, c, t);
                                continue;
                            }
                            const int cellAt = line + z;
                            const int previous = blocks[cellAt];
                            blocks[cellAt] = static_cast<uint8_t>(t);
                            colours[cellAt] = static_cast<uint16_t>(paletteBase + colour);
                            blockCount += previous == 0;
                            if ((glassType[previous] | glassType[t]) != 0) [[unlikely]]
                                glass.push_back(
                                    {order(x, y, z), chunk, ox + x, oy + y, oz + z, previous, t, c});
                        }
                    }
                if (chunk) chunk->count = blockCount;
            }

    if (glass.empty()) return;
    std::sort(glass.begin(), glass.end(),
              [](const GlassCell& a, const GlassCell& b) { return a.order < b.order; });
    for (const GlassCell& g : glass) UpdateGlass(*g.chunk, g.x, g.y, g.z, g.previous, g.t, g.c);
}

void VoxelMap::UncompressAndSetBlockCustom(int ox, int oy, int oz) {
    std::vector<uint8_t> cube(kCubeBytes, 0);
    size_t out = 0;
    const size_t n = zs.size();
    for (size_t i = 0; i < n && out < cube.size();) {
        if (zs[i] == 255 && i + 2 < n) {
            const uint8_t v = zs[i + 1];
            const size_t count = std::min<size_t>(zs[i + 2], cube.size() - out);
            std::fill_n(cube.begin() + static_cast<std::ptrdiff_t>(out), count, v);
            out += count;
            i += 3;
        } else {
            cube[out++] = zs[i++];
        }
    }
    int o = 0;
    for (int x = 0; x < kCubeEdge; ++x)
        for (int y = 0; y < kCubeEdge; ++y)
            for (int z = 0; z < kCubeEdge; ++z, ++o)
                if (cube[o] != 0)
                    SetBlock(ox + x, oy + y, oz + z, VoxelPalette::GetColor(cube[o + kPlane]), cube[o]);
    TryRenderGlass();
}

// --- writing

std::optional<std::vector<uint8_t>> VoxelMap::PackChunk(int cx, int cy, int cz) {
    std::vector<uint8_t> cube(kCubeBytes);
    bool any = false;
    size_t o = 0;
    for (int x = kCubeEdge * cx; x < kCubeEdge * cx + kCubeEdge; ++x)
        for (int z = kCubeEdge * cz; z < kCubeEdge * cz + kCubeEdge; ++z)
            for (int y = kCubeEdge * cy; y < kCubeEdge * cy + kCubeEdge; ++y) {
                const int t = GetBlock(x, y, z);
                if (t > 0) any = true;
                cube[o++] = static_cast<uint8_t>(std::max(t, 0));
                cube[o++] = static_cast<uint8_t>(VoxelPalette::GetColor(GetLastColor()));
            }
    if (!any) return std::nullopt;
    return engine::Gzip::Compress(cube);
}

int VoxelMap::BuildChunks(std::vector<CZChunk>& list, int& count, int sx, int sy, int sz) {
    int total = 0;
    for (int cx = 0; cx < sx; ++cx)
        for (int cy = 0; cy < sy; ++cy)
            for (int cz = 0; cz < sz; ++cz) {
                auto body = PackChunk(cx, cy, cz);
                if (!body) continue;
                total += static_cast<int>(body->size());
                list.push_back(CZChunk{cx, cy, cz, std::move(*body)});
                ++count;
            }
    return total;
}

int VoxelMap::BuildHeader(std::vector<uint8_t>& header, int entcount, Vector3 sun, int chunkcount, int sx,
                          int sy, int sz) {
    if (header.size() < static_cast<size_t>(kHeaderLength)) header.resize(kHeaderLength);
    NET::_BEGIN_WRITE(header, 0);
    NET::_WRITE_BYTE(0);
    NET::_WRITE_LONG(0);
    NET::_WRITE_BYTE(sx);
    NET::_WRITE_BYTE(sy);
    NET::_WRITE_BYTE(sz);
    NET::_WRITE_BYTE(sx);
    NET::_WRITE_BYTE(sy);
    NET::_WRITE_BYTE(sz);
    NET::_WRITE_LONG(chunkcount);
    NET::_WRITE_LONG(entcount);
    NET::_WRITE_BYTE(0);
    NET::_WRITE_FLOAT(sun.x);
    NET::_WRITE_FLOAT(sun.y);
    for (int i = 0; i < 6; ++i) NET::_WRITE_BYTE(0);
    const int len = NET::_WRITE_LEN();
    Debug::Logf("header len = {}", len);
    return len;
}

int VoxelMap::BuildEntData(std::vector<uint8_t>& data) {
    std::vector<uint8_t> raw(mapent.size() * kEntityRecord);
    NET::_BEGIN_WRITE(raw, 0);
    for (const auto& e : mapent) {
        NET::_WRITE_BYTE(e->type);
        NET::_WRITE_SHORT(e->x);
        NET::_WRITE_SHORT(e->y);
        NET::_WRITE_SHORT(e->z);
        NET::_WRITE_BYTE(e->ry / 90);
    }
    data = engine::Gzip::Compress(raw);
    return static_cast<int>(data.size());
}

std::vector<uint8_t> VoxelMap::CopyData(int bodytotal, int chunkcount, const std::vector<uint8_t>& header,
                                        int headerlen, const std::vector<CZChunk>& list,
                                        const std::vector<uint8_t>& entdata) {
    std::vector<uint8_t> file(static_cast<size_t>(bodytotal) + 5 * static_cast<size_t>(chunkcount) +
                              headerlen + entdata.size() + 6);
    NET::_BEGIN_WRITE(file, 0);
    NET::_WRITE_BYTE(10);
    NET::_WRITE_BYTE(11);
    NET::_WRITE_SHORT(headerlen);
    for (int i = 0; i < headerlen; ++i) NET::_WRITE_BYTE(header[i]);
    for (const auto& c : list) {
        NET::_WRITE_BYTE(c.x);
        NET::_WRITE_BYTE(c.y);
        NET::_WRITE_BYTE(c.z);
        NET::_WRITE_SHORT(static_cast<int>(c.data.size()));
        for (uint8_t b : c.data) NET::_WRITE_BYTE(b);
    }
    NET::_WRITE_SHORT(static_cast<int>(entdata.size()));
    for (uint8_t b : entdata) NET::_WRITE_BYTE(b);
    file.resize(static_cast<size_t>(NET::_WRITE_LEN()));
    return file;
}

bool VoxelMap::SaveBin(const std::string& mapname) {
    if (!IsPlainFileName(mapname)) {
        Debug::LogErrorf("VoxelMap.SaveBin: '{}' is not a plain file name", mapname);
        return false;
    }
    if (!chunks) {
        Debug::LogError("VoxelMap.SaveBin: there is no world to save");
        return false;
    }
    const int sx = BLOCK_SIZE_X / kCubeEdge, sy = BLOCK_SIZE_Y / kCubeEdge, sz = BLOCK_SIZE_Z / kCubeEdge;
    // The file keeps each size in one byte.
    if (sx > 255 || sy > 255 || sz > 255) {
        Debug::LogErrorf("VoxelMap.SaveBin: a world of {},{},{} units does not fit a map file", sx, sy, sz);
        return false;
    }
    Debug::Log("[ > ] SaveMap " + mapname);
    mapdata.clear();
    maplen = 0;

    std::vector<CZChunk> list;
    int count = 0;
    maplen = BuildChunks(list, count, sx, sy, sz);
    Debug::Logf("chunkcount {} maplen {}", count, maplen);
    std::vector<uint8_t> header(256);
    const int headerlen = BuildHeader(header, static_cast<int>(mapent.size()), sunpos, count, sx, sy, sz);
    std::vector<uint8_t> ents;
    const int entlen = BuildEntData(ents);
    // The entity block's length is 16 bits; a longer block would make the file unreadable.
    if (entlen > 0xFFFF) {
        Debug::LogErrorf("VoxelMap.SaveBin: {} entities do not fit a map file", mapent.size());
        maplen = 0;
        return false;
    }
    const std::vector<uint8_t> file = CopyData(maplen, count, header, headerlen, list, ents);
    mapdata.clear();
    maplen = 0;

    namespace fs = std::filesystem;
    const fs::path dir = engine::Application::persistentDataPath() / "Maps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path path = dir / mapname;
    const fs::path tmp = dir / (mapname + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        out.flush();
        if (!out) {
            Debug::LogErrorf("VoxelMap.SaveBin: cannot write {}", tmp.string());
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        Debug::LogErrorf("VoxelMap.SaveBin: cannot write {}: {}", path.string(), ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    Debug::Log("save map " + mapname + ".map complete");
    return true;
}

// --- battle maps

engine::Vector3Int VoxelMap::BattleWorldUnits{256, 8, 256};

void VoxelMap::LoadBinPrepare(const VoxelBattleMapData& data) {
    Clear();
    Debug::Log("Clear map. Prepare to loading '" + data.MapName + "'");
    Debug::Logf("Clear map. Prepare to loading. Map size {},{},{}", data.SizeX, data.SizeY, data.SizeZ);
    // The battle world has one fixed size, whatever the description says.
    Create(BattleWorldUnits.x, BattleWorldUnits.y, BattleWorldUnits.z, "Map", engine::Vector3Int(0, 0, 0));
    Debug::Logf("Map created {},{},{}", BLOCK_SIZE_X, BLOCK_SIZE_Y, BLOCK_SIZE_Z);
    if (GlassSupport) CreateGlass();
}

void VoxelMap::LoadBinAdditional(const VoxelMapData& item, const std::vector<uint8_t>* mapdata, int maplen) {
    if (!IsPlainFileName(item.MapName)) {
        Debug::LogErrorf("VoxelMap: placed map '{}' is not a plain file name", item.MapName);
        return;
    }
    // Offsets come from a description file; far beyond any world they would only overflow.
    constexpr int kFar = 1 << 20;
    auto far = [](int v) { return v < -kFar || v > kFar; };
    if (far(item.PositionX) || far(item.PositionY) || far(item.PositionZ)) {
        Debug::LogErrorf("VoxelMap: placed map '{}' has offset {},{},{} outside any world", item.MapName,
                         item.PositionX, item.PositionY, item.PositionZ);
        return;
    }
    MapBytes m = FindMap(item.MapName, mapdata, maplen, false);
    if (m.len < 4) {
        Debug::Log("LoadBin.ERROR maplen==0");
        return;
    }
    CodecReadScope codecScope;
    NET::BEGIN_READ(*m.data, m.len, 0);
    FileHeader h;
    if (!ReadFileHeader(m.len, h)) return;
    Debug::Log(fmt::format("[ > ] loading map {}, size {},{},{}, ", item.MapName, h.sx, h.sy, h.sz) +
               fmt::format("chunkcount {}, offset {},{},{}", h.chunkcount, item.PositionX, item.PositionY,
                           item.PositionZ));
    // No glass pass per cube here: the static glass mesh is swept over the whole battle world, which
    // takes far too long to repeat per cube. The glass flags stay set, so the next glass pass (the
    // first edit or re-mesh) builds the glass of every placed map at once.
    ReadFileChunks(m.len, h.chunkcount, item.PositionX, item.PositionY, item.PositionZ);
    // The entity block follows; placed maps bring no entities.
}

void VoxelMap::LoadBinComplete() {
    Debug::Log("Generate light");
    Debug::Logf("Generate light MS: {}", 0);
    Debug::Logf("Render all. Map size {},{},{}", MAP_SIZE_X, MAP_SIZE_Y, MAP_SIZE_Z);
}
