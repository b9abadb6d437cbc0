// The block placing tool's cursor. For now only the cursor object the item catalogue shows as the
// block item's model.
#pragma once

#include "core/EngineNames.h"

class BlockCursor {
public:
    BlockCursor() = delete;

    // A new object "cursor_" + its instance number at pos, drawn with the shared material
    // "materials/vertexcolorlit". The block atlas must be set up first. The one-block mesh of type
    // `block` is not made yet: the object has a mesh filter without a mesh.
    static GameObject* BuildCursorObject(int block, const Vector3& pos);
};
