// The registry of built-in solid-colour textures. Start-up calls Init before anything draws.
#pragma once

class TEX {
public:
    static void Init();
};
