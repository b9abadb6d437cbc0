// Grenades.
#pragma once

class Grenade {
public:
    // Loads the grenade sounds and explosion templates, each once.
    static void Init();
};
