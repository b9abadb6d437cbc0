// File and texture loading for developer tools, and the stand-in content loader kept for tools
// shared with other projects (its methods only complain).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture2D.h"

class Loader {
public:
    // The bytes of a file on disk (a developer's own path); none when it does not exist or cannot
    // be read.
    static std::optional<std::vector<uint8_t>> LoadExternal(const std::string& fullname);
    static void SetTextureDir(std::string_view s) { texdir = std::string(s); }
    // The built-in "textures/<texname>", or "textures/null" when it is missing; bilinear filtering
    // when `filter` is non-zero, else point.
    static std::shared_ptr<engine::Texture2D> LoadTexture(std::string_view texname, int filter, bool mipmap);

    static std::string texdir;
};

class ContentLoader_ {
public:
    static std::optional<std::string> LoadText(std::string_view name);
    static std::shared_ptr<engine::Texture2D> LoadTexture(std::string_view name);
    static std::shared_ptr<void> LoadMaterial(std::string_view name);
};
