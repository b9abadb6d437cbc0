// Layer numbers shared by physics and rendering, and the one mask the game uses by name.
#pragma once

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int PostProcessing = 8;
    static constexpr int LevelCollision = 9;
    static constexpr int Ragdoll = 10;
    static constexpr int Deathcam = 11;
    static constexpr int Clip = 12;
    static constexpr int LocalPlayer = 13;
    static constexpr int Destr = 14;
    static constexpr int Hidden = 15;
    // A mask, not a layer: rays against level collision only.
    static constexpr int CastLevelCollision = 1 << LevelCollision;
};
