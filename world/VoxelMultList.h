// The chunks touched by a multi-block edit (a destruction), collected while its blocks are cleared
// and marked dirty together at the end, so that one re-mesh pass handles each chunk once. A scene
// component type holding only static state; main thread only.
#pragma once

#include <vector>

#include "core/EngineNames.h"

// One listed chunk, in chunk coordinates.
struct ChunkMultRender {
    int cx = 0;
    int cy = 0;
    int cz = 0;
};

class VoxelMultList : public Component {
public:
    // The chunks still to be marked dirty, each once, in the order first added.
    static std::vector<ChunkMultRender> rlist;

    // Starts a batch with an empty list.
    static void Begin();
    // The chunk of block (x, y, z) and the neighbour chunks across the chunk faces the block touches.
    static void Add(int x, int y, int z);
    // One chunk, unless it lies outside the grid or is listed already.
    static void AddToList(int cx, int cy, int cz);
    // Marks every listed chunk dirty, in list order, and empties the list.
    static void End();
};
