// Impact and break effects.
#pragma once

#include "core/EngineNames.h"

class Misc {
public:
    // Loads the effect sounds and templates, each once.
    static void Init();
    // Block-break and glass-break particles in the colour at the centre of the cell, for 2 s.
    static void CreateBlockFX(int x, int y, int z, const Color& color);
    static void CreateGlassFX(int x, int y, int z, const Color& color);
    // Returns the bullet holes on a cell, and on a box of cells, to the pool.
    static void DeleteHoles(int x, int y, int z);
    static void DeleteHoles(engine::Vector3Int position, engine::Vector3Int size);
};
