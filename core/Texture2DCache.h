// One entry of the texture cache: a resource path and its texture.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace GameClass {

class Texture2DCache {
public:
    std::string path;
    std::shared_ptr<engine::Texture2D> tex;
};

}  // namespace GameClass
