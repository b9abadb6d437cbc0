/*
 * Gives an object's materials a shader and a texture chosen by material name. Start walks the
 * renderer's materials and uses TexturePiece to turn each name into a resource path.
 */
#include "core/TexSet.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

static engine::ComponentType<TexSet> kTexSetType("TexSet");

std::string TexSet::TexturePiece(std::string_view materialName) {
    const size_t first = materialName.find('_');
    if (first == std::string_view::npos) return {};
    const size_t second = materialName.find('_', first + 1);
    // For "wall_brick_01" the underscores are at 4 and 10, so 10 - 4 - 1 = 5 characters from
    // position 5 give "brick". With no second underscore, npos as the length takes the rest of the
    // name.
    return std::string(
        materialName.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
}

void TexSet::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    for (const auto& mat : renderer->sharedMaterials) {
        if (!mat) continue;
        if (mat->name.find('_') == std::string::npos) {
            Debug::Logf("TexSet: material \"{}\" names no texture (no \"_\"), left as it is", mat->name);
            continue;
        }
        // These are shared materials, so the change shows on every renderer that uses them.
        mat->SetShader(engine::Shader::Find("Mobile/Diffuse"));
        mat->SetMainTexture(engine::Texture2D::Load("textures/" + TexturePiece(mat->name)));
        mat->SetMainTextureScale(Vector2(2, 2));
    }
}
