// Impact and break effects.
#pragma once

class Misc {
public:
    // Loads the effect sounds and templates, each once.
    static void Init();
};
