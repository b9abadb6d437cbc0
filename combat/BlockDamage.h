// The crack overlay of the block tool: a slightly larger transparent box with a crack picture that
// sits on the solid block the main camera looks at from close by, and hides otherwise. The game
// never builds it, so its per-frame follow normally returns at once. Main thread only.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "engine/render/Material.h"

class BlockDamage {
public:
    BlockDamage() = delete;
    static void ResetStatic();

    static constexpr float kReach = 3;
    static constexpr float kSize = 1.05f;
    // Half the extra size, so the box wraps its cell evenly.
    static constexpr float kPivot = 0.025f;

    static Ref<GameObject> go;
    // Its own copy of the plain transparent material, showing the crack picture.
    static std::shared_ptr<engine::Material> mat;
    // The cell the overlay last sat on.
    static Vector3 blockPos;
    // The overlay shows on a block.
    static bool blockstate;

    // Makes the overlay "blockcursor_" + its instance number, hidden at the origin, and keeps it
    // (replacing one made before); none without the crack picture.
    static GameObject* BuildDamageObject();
    // Puts the overlay on the solid block the main camera sees within reach, or hides it. Nothing
    // without an overlay.
    static void UpdatePosition();
    static void HideDamage();
    // Destroys the overlay and forgets where it was.
    static void Reset();
    static Vector3 GetPos() { return blockPos; }
    static bool GetState() { return blockstate; }
};
