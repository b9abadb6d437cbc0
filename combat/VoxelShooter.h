// The voxel world's block placing: the "BLOCK" button's press and release and the per-frame step
// that holds the block item while the button is down and gives the previous weapon back after.
// Main thread only.
#pragma once

class VoxelShooter {
public:
    VoxelShooter() = delete;
    static void ResetStatic();

    static constexpr int kBlockItem = 70;
    static constexpr int kBlockSlot = 5;
    static constexpr float kHoldSeconds = 0.15f;

    // The "BLOCK" button is held.
    static bool bUpdateblockcursor;
    // Real time since start-up until which the block item may stay in hand after a release.
    static float tsetblock;

    static void OnPress() { bUpdateblockcursor = true; }
    // Places the block (offline) or asks the game server for it when the cursor is green; either
    // way the hand plays its attack, as if it had set a block down.
    static void OnRelease();
    // Run by the weapon every frame in the voxel world; acts only with a weapon in hand and the
    // block atlas loaded.
    static void Update();
};
