// Model generator of the block cursor and the match theme of the weapon effects.
#pragma once

class PrefabGen {
public:
    // The match theme's look of the weapon effects.
    static void SetTheme(int theme);
};
