// The block placing tool's cursor: a translucent block in front of the voxel camera, green where a
// block may go and red where it would cut into the player. Main thread only.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

class BlockCursor {
public:
    BlockCursor() = delete;
    static void ResetStatic();

    static constexpr int kBlockType = 40;  // the default building block
    static constexpr float kRange = 10;

    static Ref<GameObject> go;
    static Ref<engine::MeshFilter> mf;
    static std::shared_ptr<engine::Material> mat;
    // The cell of the last valid cursor position.
    static Vector3 blockCursor;
    // The cursor shows a place where the block may go.
    static bool blockstate;
    // The block type the cursor mesh shows; -1 none yet.
    static int currblock;
    static const Color valid, notvalid;

    // Follows the voxel camera's aim: the free cell in front of the face it looks at, within reach
    // of the player, tinted by whether a block there would cut into the player.
    static void UpdatePosition();
    static void HideCursor();
    static Vector3 GetPos() { return blockCursor; }
    static bool GetState() { return blockstate; }
    // Whether a cell (block corner c) lies within the player's reach around the cut position p.
    static bool InRange(const Vector3& c, const Vector3& p);
    // A new object "cursor_" + its instance number at pos, showing one block of type `block` with
    // the shared cursor material on the block atlas.
    static GameObject* BuildCursorObject(int block, const Vector3& pos);
    // Forgets the shown type and destroys the cursor object (made again on its next use).
    static void Clear();

private:
    static void BuildCursor(int block);
    static void BuildMesh(engine::MeshFilter& filter, int block);
};
