// Run-time navigation meshes of the current map: the mesh is built from the map's level collision
// and kept on the map's geometry group (its parent when it has one), so a map is built once.
#pragma once

class NavUtil {
public:
    // Agent values of the bots' mesh; the others are the navigation system's defaults.
    static constexpr float kAgentHeight = 1.95f;
    static constexpr float kAgentClimb = 0.75f;

    // Builds the navigation mesh of the current map once; nothing without "solid_group_world".
    static void Generate();
};
