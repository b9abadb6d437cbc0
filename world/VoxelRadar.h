// The map overview of the voxel world: a top-down texture with one pixel per block column (the
// colour of the column's highest block, a little transparent; empty columns fully transparent) on
// a flat quad scaled to the map's footprint, which the in-match radar takes as its map picture and
// reads for the map size. Static state; main thread only.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

class VoxelRadar : public Component {
public:
    VoxelRadar();

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool show;
    static std::shared_ptr<engine::Texture2D> tRadar;
    // Colour of a column without blocks.
    static Color no;
    static Ref<GameObject> goRadar;

    std::shared_ptr<engine::Texture2D> tBlack;
    Color a{1, 1, 1, 0.2f};
    engine::Rect rRadar;

    // Draws the overview texture (BLOCK_SIZE_X x BLOCK_SIZE_Z; the texture of the last world when
    // it has that size) and makes its object again.
    static void GenerateRadar();
    // The overview colour of column (x, z): the effect colour of its highest block with alpha lowered
    // by 0.25, or `no` for an empty column.
    static Color GetHighBlock(int x, int z);
    // Destroys the overview object, if any.
    static void Clear();
    static void SetActive(bool val);
};
