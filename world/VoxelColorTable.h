// The colours the world's cells hold, each kept once: a chunk stores a 2-byte index into this table
// per cell instead of a float colour. Colours are kept exactly (bit for bit), so what a cell gives
// back is what was set. Index 0 is transparent black, the colour of a cell never set.
//
// The table only grows while chunks are alive. When it is full, the colours no live chunk uses any
// more are dropped and the indices of every live chunk are renumbered. Should a world hold more
// distinct colours at once than an index can tell apart, a further colour takes the nearest held
// one. Static state; single-threaded like the rest of the world.
#pragma once

#include <cstdint>
#include <vector>

#include "core/EngineNames.h"

class CChunk;

class VoxelColorTable {
public:
    static constexpr size_t kCapacity = 65536;

    // The index of a colour, added to the table if new.
    static uint16_t Intern(const Color& c);
    // The colour of an index; an index past the end reads as transparent black.
    static Color Get(uint16_t i) { return i < s_colors.size() ? s_colors[i] : Color(); }
    // The table itself, for loops that read many cells; valid until the next Intern.
    static const Color* Data() { return s_colors.data(); }
    static size_t Size() { return s_colors.size(); }

    // For the palette as it is now: the index of palette byte b is the result plus b, for every byte
    // 0..255 (bytes past the palette read as its first colour, as VoxelPalette::GetColor does). The
    // table keeps the 256 colours in one run for this, so a colour may also be held elsewhere;
    // readers compare colours, never indices. Valid until the next Intern. False when a table full
    // of colours in use has no room for the run.
    static bool PaletteBase(uint16_t& base);

    // A chunk's cells refer to the table from construction to destruction.
    static void Attach(CChunk* chunk);
    static void Detach(CChunk* chunk);
    static size_t LiveChunks() { return s_liveCount; }

    // Drops colours no live chunk uses and renumbers the live chunks' cells; the colours they read
    // stay the same.
    static void Compact();

    // With no chunk alive: back to the table of transparent black alone. With chunks alive, the
    // table is compacted instead.
    static void ResetStatic();

private:
    static std::vector<Color> s_colors;
    static size_t s_liveCount;
    static CChunk* s_live;
};
