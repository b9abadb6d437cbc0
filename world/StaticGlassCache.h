// The static glass of the world as merged rectangles, kept between rebuilds, and its meshes cut into
// regions. The rectangles are those of the whole-world sweep: per face direction and slice of the
// world, equal visible faces merged greedily (row by row, widest first) across chunk borders. An
// edit re-merges only the runs of equal faces it touches, and only the regions whose rectangles
// changed get a new mesh; each rectangle belongs to the region of its first cell. Region (0, 0, 0)
// is drawn by the caller's glass record (VoxelMap::StaticGlassChunk), so a world of one region has
// one static glass mesh, face for face and in the order of the whole-world sweep.
// Main thread only; uses the shared mesh builder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/EngineNames.h"

class CChunk;

class StaticGlassCache {
public:
    StaticGlassCache() = delete;

    // Region edges in blocks. A world no larger than kOneRegion along every axis is one region: its
    // glass mesh is cheap to rebuild whole and keeps every face in one object.
    static constexpr int kRegionX = 32;
    static constexpr int kRegionY = 16;
    static constexpr int kRegionZ = 32;
    static constexpr int kOneRegionX = 128;
    static constexpr int kOneRegionY = 64;
    static constexpr int kOneRegionZ = 128;
    // More pending edits than this are swept again as a whole.
    static constexpr size_t kMaxPendingEdits = 512;

    // One merged face: rows r .. r + h - 1 and columns c .. c + w - 1 of its slice.
    struct Rect {
        int r = 0, c = 0, w = 0, h = 0;
        int type = 0;
        Color color;
    };

    // Back to the state before start-up (for tests that start the engine again); destroys nothing.
    static void ResetStatic();
    // Forgets the rectangles: the next rebuild sweeps the whole world.
    static void Invalidate();
    // The same, and releases the objects and records of every region but the first.
    static void Release();
    // A static glass cell changed (SetBlock says so).
    static void NoteEdit(int x, int y, int z);
    // Brings the rectangles up to date with the world and rebuilds the meshes that changed;
    // region (0, 0, 0) uses `first`, whose object the caller made. Releases the object of a region
    // left without faces.
    static void Render(CChunk& first);

    // The records of every region (the first is the caller's), for the tests and tools.
    static std::vector<CChunk*> Records(CChunk& first);
    // The rectangles of one face direction and slice; empty before the first sweep.
    static const std::vector<Rect>& Slice(int face, int slice);

private:
    static void SweepAll();
    static void ApplyEdits();
    static void UpdateSlice(int face, int slice, const std::vector<int>& cells);
    static void MarkOwner(int face, int slice, const Rect& rect);
    static void BuildRegion(size_t region, CChunk& record);
};
