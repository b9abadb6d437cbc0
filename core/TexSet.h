// Re-textures the materials of its object on its first frame: a material named "<any>_<piece>..."
// gets the built-in "Mobile/Diffuse" shader and the resource "textures/<piece>" as its main texture,
// tiled twice. A material whose name has no "_" names no texture and is left as it is.
#pragma once

#include <string>
#include <string_view>

#include "core/EngineNames.h"

class TexSet : public Component {
public:
    void Start() override;

    // The second "_"-separated piece of a material name; empty when there is none.
    static std::string TexturePiece(std::string_view materialName);
};
