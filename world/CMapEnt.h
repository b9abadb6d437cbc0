// One map entity of the voxel world (spawn markers and the like): a serial number, a type, a block
// cell and a yaw, and the marker object shown for it.
#pragma once

#include "core/EngineNames.h"

class CMapEnt {
public:
    // Takes the next serial number and, for a type other than 0, has its marker made at once.
    CMapEnt(int x, int y, int z, int ry, int type);

    Ref<GameObject> go;
    int index = 0;
    // 1 and 2 have marker templates; 0 has no marker.
    int type = 0;
    int x = 0;
    int y = 0;
    int z = 0;
    // Yaw in degrees.
    int ry = 0;

    Vector3 GetPos() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    // The last serial number handed out; the world resets it to 0.
    static int entindex;
};
