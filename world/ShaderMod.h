// World material swaps: the match theme's walls and floors, and a single-colour world (at once, or
// slot by slot with a white flash) that no caller uses yet. Works on the classic map's world object
// "solid_group_world", whose material slots hold one material per surface texture.
#pragma once

#include <memory>
#include <vector>

#include "core/EngineNames.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class ShaderMod : public Component {
public:
    static ShaderMod* cs;

    std::vector<std::shared_ptr<engine::Material>> anim_mats;
    std::vector<float> anim_time0, anim_time1;
    std::shared_ptr<engine::Material> anim_replace, anim_flash;
    Ref<engine::MeshRenderer> anim_mr;

    void OnDestroy() override;
    void Update() override;

    // Swaps the world's wall and floor materials by their main texture; every theme swaps the same.
    static void SetTheme(int theme);
    // The whole world in one colour (0-255 per channel); every other display flat white.
    static void Activate(int r, int g, int b);
    // As Activate, slot by slot 0.1 s apart, each flashing white for 0.02 s first.
    static void ActivateAnimationWorld(int r, int g, int b);
};
