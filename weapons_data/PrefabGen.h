// Generated visual parts: the muzzle-flash templates every weapon copies (seven kinds, two texture
// variants, a front-only and a front-and-sides shape), the visual theme that retints their shared
// materials and the match camera, and a one-block cursor builder. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "core/EngineNames.h"
#include "engine/render/Material.h"
#include "engine/scene/Template.h"

class PrefabGen {
public:
    static constexpr int kFlashKinds = 7;
    // By flash kind 0..6 and texture variant 0..1; shared by the flash templates and their copies.
    using MaterialGrid = std::array<std::array<std::shared_ptr<engine::Material>, 2>, kFlashKinds>;
    using ObjectGrid = std::array<std::array<Ref<GameObject>, 2>, kFlashKinds>;
    static MaterialGrid mMat, mMat_s, mMatF;
    // The templates: front-only and front-and-sides; a cell without a template holds none.
    static ObjectGrid goMuzzleF, goMuzzle;
    static std::shared_ptr<Template> pgoMuzzleF, pgoMuzzle;

    // All 28 templates, inactive and kept across scene loads.
    static void CreateMuzzles();
    static GameObject* BuildMuzzleF(int id, int v);
    static GameObject* BuildMuzzle(int id, int v);
    // A "cursor_" object at pos with a child "obj" showing one block of type `block` in colour c.
    static GameObject* BuildCursor(const Vector3& pos, int block, const Color& c);

    static int theme;
    // Records the theme; theme 0 gives every flash but silencer smoke and the empty kind the plain
    // tint, theme 1 clears the match camera to a solid blue when there is one.
    static void SetTheme(int theme_);
    static void ResetStatic();
};
