#include "core/EngineSettings.h"

#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"

bool EngineSettings::Battleroyale = false;
bool EngineSettings::BuildOptimizedWeaponMesh = true;
bool EngineSettings::BuildWeaponWithVerticesOffset = false;
float EngineSettings::BuildWeaponVerticesOffset = 0.0065f;

void EngineSettings::ResetStatic() {
    Battleroyale = false;
    BuildOptimizedWeaponMesh = true;
    BuildWeaponWithVerticesOffset = false;
    BuildWeaponVerticesOffset = 0.0065f;
}

void EngineSettings::ApplyEngineMode(EngineMode mode) {
    struct Row {
        int chunkSize;
        bool meshOptimization, tiledSideMode, glassSupport, battleroyale;
    };
    static constexpr Row kRows[] = {
        {8, false, false, false, false},  // Classic
        {8, true, true, false, false},    // ClassicWithOptimization
        {8, true, true, true, false},     // ClassicWithOptimizationAndGlass
        {16, true, true, false, true},    // Battleroyale
    };
    int index = static_cast<int>(mode);
    if (index < 0 || index > 3) return;
    const Row& r = kRows[index];
    VoxelMap::CHUNK_SIZE = r.chunkSize;
    VoxelMap::MeshOptimization = r.meshOptimization;
    VoxelAtlas::TiledSideMode = r.tiledSideMode;
    VoxelMap::GlassSupport = r.glassSupport;
    Battleroyale = r.battleroyale;
}
