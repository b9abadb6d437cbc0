#include "world/VoxelMapLight.h"

#include "world/VoxelMap.h"

std::vector<int> VoxelMapLight::data;
int VoxelMapLight::dataSizeX = 0;
int VoxelMapLight::dataSizeZ = 0;

static engine::ComponentType<VoxelMapLight> kVoxelMapLightType("VoxelMapLight");

void VoxelMapLight::GenerateLight() {
    dataSizeX = VoxelMap::BLOCK_SIZE_X;
    dataSizeZ = VoxelMap::BLOCK_SIZE_Z;
    data.assign(static_cast<size_t>(dataSizeX) * dataSizeZ, 0);
    for (int x = 0; x < dataSizeX; ++x)
        for (int z = 0; z < dataSizeZ; ++z) data[static_cast<size_t>(x) * dataSizeZ + z] = GetHighBlock(x, z);
}

int VoxelMapLight::GetHighBlock(int x, int z) {
    for (int y = VoxelMap::BLOCK_SIZE_Y - 1; y >= 0; --y)
        if (VoxelMap::GetBlock(x, y, z) > 0) return y;
    return 0;
}

int VoxelMapLight::GetData(int x, int z) {
    if (x < 0 || z < 0 || x >= dataSizeX || z >= dataSizeZ) return -1;
    return data[static_cast<size_t>(x) * dataSizeZ + z];
}

void VoxelMapLight::ClearData() {
    data.clear();
    dataSizeX = dataSizeZ = 0;
}
