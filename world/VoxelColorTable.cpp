/*
 * Keeps a shared table of distinct colours so that chunk cells can hold small indices. Intern
 * looks a colour up by its bits in g_index and appends it to s_colors when new; Compact walks the
 * list of live chunks, kept by Attach and Detach, to drop unused colours and rewrite the cells. A
 * generation counter, raised by Compact and ResetStatic, tells the one-colour cache and the
 * palette run that their indices are out of date. An index held outside a live chunk's cells may
 * be wrong after a call that compacts.
 */
#include "world/VoxelColorTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "world/CChunk.h"
#include "world/VoxelPalette.h"

std::vector<Color> VoxelColorTable::s_colors{Color()};
size_t VoxelColorTable::s_liveCount = 0;
CChunk* VoxelColorTable::s_live = nullptr;

namespace {

// A colour by its bits, so that every float value (signed zeros, NaNs) is kept as it was set.
using Key = std::array<uint32_t, 4>;
struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = (static_cast<uint64_t>(k[0]) << 32 | k[1]) * 0x9E3779B97F4A7C15ull;
        h ^= (static_cast<uint64_t>(k[2]) << 32 | k[3]) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};
Key KeyOf(const Color& c) {
    Key k;
    std::memcpy(k.data(), &c, sizeof(k));
    return k;
}
static_assert(sizeof(Color) == sizeof(Key));

std::unordered_map<Key, uint16_t, KeyHash> g_index{{KeyOf(Color()), 0}};
// Bumped whenever indices change meaning (a compaction, a reset); caches below check it.
uint64_t g_generation = 0;
// SetBlock runs tend to repeat one colour.
Key g_lastKey = KeyOf(Color());
uint16_t g_lastIndex = 0;
uint64_t g_lastGeneration = 0;
// A full table that compaction could not free: further colours take the nearest held one, and
// compaction is tried again only after this many of them.
constexpr int kRetryAfter = 4096;
int g_nearestUntilRetry = 0;
bool g_warned = false;

// Linear scan by squared distance over all four channels. Ties go to the lower index, and a colour
// with a NaN channel fails each comparison and gets index 0.
uint16_t Nearest(const std::vector<Color>& colors, const Color& c) {
    size_t best = 0;
    float bestDistance = INFINITY;
    for (size_t i = 0; i < colors.size(); ++i) {
        const Color& o = colors[i];
        const float d = (o.r - c.r) * (o.r - c.r) + (o.g - c.g) * (o.g - c.g) + (o.b - c.b) * (o.b - c.b) +
                        (o.a - c.a) * (o.a - c.a);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<uint16_t>(best);
}

}  // namespace

uint16_t VoxelColorTable::Intern(const Color& c) {
    const Key k = KeyOf(c);
    // The remembered index holds only while the generation is unchanged; after a compaction the
    // same number may mean another colour.
    if (k == g_lastKey && g_lastGeneration == g_generation) return g_lastIndex;
    auto it = g_index.find(k);
    uint16_t index = 0;
    if (it != g_index.end()) {
        index = it->second;
    } else {
        // Compacting visits each cell of each live chunk, so it is rationed: if more than 61440
        // colours (65536 - 4096) remain, the next 4096 new colours that find the table full take
        // the nearest one without another try.
        if (s_colors.size() >= kCapacity && g_nearestUntilRetry <= 0) {
            Compact();
            // Too little freed to be worth compacting again soon.
            if (s_colors.size() > kCapacity - kCapacity / 16) g_nearestUntilRetry = kRetryAfter;
        }
        if (s_colors.size() >= kCapacity) {
            --g_nearestUntilRetry;
            if (!g_warned) {
                g_warned = true;
                Debug::LogWarningf("VoxelMap: the world holds {} colours; further ones take the nearest",
                                   s_colors.size());
            }
            // Not remembered as the last colour: the table may free room later.
            return Nearest(s_colors, c);
        }
        index = static_cast<uint16_t>(s_colors.size());
        s_colors.push_back(c);
        g_index.emplace(k, index);
    }
    g_lastKey = k;
    g_lastIndex = index;
    g_lastGeneration = g_generation;
    return index;
}

bool VoxelColorTable::PaletteBase(uint16_t& out) {
    static Color built[VoxelPalette::kColorCount];
    // No generation reaches this value in practice, so the first call builds the run.
    static uint64_t builtGeneration = ~0ull;
    static uint16_t base = 0;
    // A changed palette gets a new run at the end of the table; the old run stays, since cells may
    // still refer to it.
    if (builtGeneration != g_generation || std::memcmp(built, VoxelPalette::p, sizeof(built)) != 0) {
        constexpr size_t kRun = 256;
        if (s_colors.size() + kRun > kCapacity) Compact();
        if (s_colors.size() + kRun > kCapacity) return false;
        std::memcpy(built, VoxelPalette::p, sizeof(built));
        base = static_cast<uint16_t>(s_colors.size());
        for (size_t b = 0; b < kRun; ++b) {
            const Color& c = built[b < static_cast<size_t>(VoxelPalette::kColorCount) ? b : 0];
            // emplace leaves an existing entry alone, so Intern keeps returning the first index of
            // a colour while the run holds a second copy.
            g_index.emplace(KeyOf(c), static_cast<uint16_t>(s_colors.size()));
            s_colors.push_back(c);
        }
        builtGeneration = g_generation;
    }
    out = base;
    return true;
}

void VoxelColorTable::Attach(CChunk* chunk) {
    chunk->m_prevLive = nullptr;
    chunk->m_nextLive = s_live;
    if (s_live) s_live->m_prevLive = chunk;
    s_live = chunk;
    ++s_liveCount;
}

// The chunk must be in the list: a null m_prevLive is taken to mean that it is the head.
void VoxelColorTable::Detach(CChunk* chunk) {
    if (chunk->m_prevLive)
        chunk->m_prevLive->m_nextLive = chunk->m_nextLive;
    else
        s_live = chunk->m_nextLive;
    if (chunk->m_nextLive) chunk->m_nextLive->m_prevLive = chunk->m_prevLive;
    chunk->m_prevLive = chunk->m_nextLive = nullptr;
    --s_liveCount;
}

void VoxelColorTable::Compact() {
    std::vector<uint8_t> used(s_colors.size(), 0);
    used[0] = 1;
    for (CChunk* c = s_live; c; c = c->m_nextLive)
        for (uint16_t i : c->color.m_index) used[i] = 1;
    // Kept colours keep their order, so index 0 stays transparent black.
    std::vector<uint16_t> renumber(s_colors.size(), 0);
    std::vector<Color> kept;
    kept.reserve(s_colors.size());
    g_index.clear();
    for (size_t i = 0; i < s_colors.size(); ++i) {
        if (!used[i]) continue;
        renumber[i] = static_cast<uint16_t>(kept.size());
        g_index.emplace(KeyOf(s_colors[i]), static_cast<uint16_t>(kept.size()));
        kept.push_back(s_colors[i]);
    }
    // Each index found in a cell was marked above, so renumber holds its new place: with only 0
    // and 5 used, index 5 becomes 1.
    for (CChunk* c = s_live; c; c = c->m_nextLive)
        for (uint16_t& i : c->color.m_index) i = renumber[i];
    s_colors = std::move(kept);
    ++g_generation;
}

void VoxelColorTable::ResetStatic() {
    g_nearestUntilRetry = 0;
    g_warned = false;
    if (s_liveCount > 0) {
        Compact();
        return;
    }
    s_colors.assign(1, Color());
    g_index.clear();
    g_index.emplace(KeyOf(Color()), 0);
    ++g_generation;
}
