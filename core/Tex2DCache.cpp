/*
 * Answers texture requests from a list searched by exact path, loading and remembering a texture
 * on its first request.
 */
#include "core/Tex2DCache.h"

#include <string>

#include "core/TEX.h"

std::vector<GameClass::Texture2DCache> Tex2DCache::iconcache;

std::shared_ptr<engine::Texture2D> Tex2DCache::Load(std::string_view texname) {
    for (const auto& e : iconcache)
        if (e.path == texname) return e.tex;
    auto tex = engine::Texture2D::Load(texname);
    // TEX::Init must have run by now, because the fallback chosen here is what gets cached.
    if (!tex) tex = TEX::tRed;
    GameClass::Texture2DCache entry;
    entry.path = std::string(texname);
    entry.tex = tex;
    iconcache.push_back(std::move(entry));
    return tex;
}

void Tex2DCache::Clear() {
    iconcache.clear();
}
