/*
 * Numbers entities from 1 and has those with a type rendered on construction.
 */
#include "world/CMapEnt.h"

#include "world/VoxelMap.h"

int CMapEnt::entindex = 0;

CMapEnt::CMapEnt(int x_, int y_, int z_, int ry_, int type_) : type(type_), x(x_), y(y_), z(z_), ry(ry_) {
    index = ++entindex;
    if (type != 0) VoxelMap::RenderEnt(*this);
}
