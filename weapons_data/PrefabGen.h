// The generated models of the world. So far the theme the voxel models are built in.
#pragma once

class PrefabGen {
public:
    static int theme;
    // Builds the themed models of theme > 0.
    static void SetTheme(int theme_) { theme = theme_; }
};
