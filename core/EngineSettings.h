// Build-wide settings of the world engine: the build kind, the mesh builder mode, the engine mode
// of a normal start, and the switches the engine mode sets for the voxel world (handed to the world
// floor, which keeps them).
#pragma once

#include "core/EngineNames.h"
#include "core/Hook.h"

enum class ProjectVersion { Mobile = 0, Classic = 1 };
enum class MeshBuilderToMesh { Array = 0, List = 1 };
enum class EngineMode {
    Classic = 0,
    ClassicWithOptimization = 1,
    ClassicWithOptimizationAndGlass = 2,
    Battleroyale = 3
};

class EngineSettings : public Component {
public:
    static constexpr ProjectVersion Version = ProjectVersion::Mobile;
    static constexpr MeshBuilderToMesh MeshBuilderMode = MeshBuilderToMesh::Array;
    static constexpr EngineMode MainEngineMode = EngineMode::ClassicWithOptimizationAndGlass;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool Battleroyale;
    static bool BuildOptimizedWeaponMesh;
    static bool BuildWeaponWithVerticesOffset;
    static float BuildWeaponVerticesOffset;

    // Sets the voxel world's chunk edge, mesher, atlas tiling and glass switches from the mode; a
    // value outside 0..3 changes nothing.
    static void ApplyEngineMode(EngineMode mode);
    static void ApplyEngineMode(int mode) { ApplyEngineMode(static_cast<EngineMode>(mode)); }

    // What an engine mode switches in the voxel world.
    struct WorldSwitches {
        int chunkSize = 8;
        bool meshOptimization = false, tiledSideMode = false, glassSupport = false;
    };
    // Seams to the floors above, set at start-up.
    static Hook<void(const WorldSwitches&)> applyWorldSwitches;  // the voxel world takes the mode's switches
};
