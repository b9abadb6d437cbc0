// Textures loaded from the built-in resources by path, kept for the run. A missing resource is
// answered with the red built-in texture, and that answer is kept under its path too, so each path
// is looked up once. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/Texture2DCache.h"
#include "engine/render/Texture2D.h"

class Tex2DCache {
public:
    static std::vector<GameClass::Texture2DCache> iconcache;  // in insertion order

    // Never none (once TEX is set up).
    static std::shared_ptr<engine::Texture2D> Load(std::string_view texname);
    // Forgets the entries; the textures stay with the engine.
    static void Clear();
};
