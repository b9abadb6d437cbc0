// The registry of built-in solid-colour textures. Start-up calls Init before anything draws.
#pragma once

#include <memory>

#include "engine/Texture2D.h"

class TEX {
public:
    static void Init();

    // "gray": the fallback of textures that failed to load.
    static std::shared_ptr<engine::Texture2D> tGray;
};
