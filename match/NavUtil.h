// Run-time navigation meshes of the current map.
#pragma once

class NavUtil {
public:
    // Builds the navigation mesh of the current map (agent height 1.95, climb 0.75); counted until
    // the builder exists.
    static void Generate() { ++generated; }
    static int generated;
};
