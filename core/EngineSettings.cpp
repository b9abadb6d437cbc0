/*
 * Keeps the engine's build switches as static values and turns an engine mode into voxel world
 * settings through a fixed table. The world's part goes out through the applyWorldSwitches hook;
 * the Battleroyale flag stays here.
 */
#include "core/EngineSettings.h"

Hook<void(const EngineSettings::WorldSwitches&)> EngineSettings::applyWorldSwitches;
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
    // The mode's number is the row index, so the rows must follow the enum's order. Mode 3, for
    // example, gives chunk size 16 and sets Battleroyale.
    int index = static_cast<int>(mode);
    if (index < 0 || index > 3) return;
    const Row& r = kRows[index];
    applyWorldSwitches({r.chunkSize, r.meshOptimization, r.tiledSideMode, r.glassSupport});
    Battleroyale = r.battleroyale;
}
