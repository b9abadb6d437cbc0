// The generated models of the world: the theme the voxel models are built in, and the muzzle-flash
// materials a theme retints.
#pragma once

#include <array>
#include <memory>

#include "core/EngineNames.h"
#include "engine/render/Material.h"

class PrefabGen {
public:
    static constexpr int kFlashKinds = 7;
    // By flash kind 0..6 and texture variant 0..1; shared by the flash templates and their copies.
    using MaterialGrid = std::array<std::array<std::shared_ptr<engine::Material>, 2>, kFlashKinds>;
    static MaterialGrid mMat, mMat_s, mMatF;

    static int theme;
    // Records the theme; theme 0 gives every flash but silencer smoke and the empty kind the plain
    // tint, theme 1 clears the match camera to a solid blue when there is one.
    static void SetTheme(int theme_);
    static void ResetStatic();
};
