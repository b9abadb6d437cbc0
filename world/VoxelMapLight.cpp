#include "world/VoxelMapLight.h"

#include <algorithm>
#include <cstdint>

#include "world/VoxelMap.h"

std::vector<int> VoxelMapLight::data;
int VoxelMapLight::dataSizeX = 0;
int VoxelMapLight::dataSizeZ = 0;
std::shared_ptr<engine::Texture2D> VoxelMapLight::tex;

static engine::ComponentType<VoxelMapLight> kVoxelMapLightType("VoxelMapLight");

void VoxelMapLight::GenerateLight() {
    dataSizeX = VoxelMap::BLOCK_SIZE_X;
    dataSizeZ = VoxelMap::BLOCK_SIZE_Z;
    data.assign(static_cast<size_t>(dataSizeX) * dataSizeZ, 0);
    for (int x = 0; x < dataSizeX; ++x)
        for (int z = 0; z < dataSizeZ; ++z) data[static_cast<size_t>(x) * dataSizeZ + z] = GetHighBlock(x, z);

    tex.reset();
    if (dataSizeX < 1 || dataSizeZ < 1) return;
    if (dataSizeX > engine::Texture::kMaxSize || dataSizeZ > engine::Texture::kMaxSize ||
        int64_t{dataSizeX} * dataSizeZ > engine::Texture::kMaxPixels) {
        Debug::LogWarningf("VoxelMapLight: a world of {} x {} columns is too large for its height picture",
                           dataSizeX, dataSizeZ);
        return;
    }
    tex = engine::Texture2D::Create(dataSizeX, dataSizeZ, engine::TextureFormat::RGB24, false);
    tex->name = "VoxelMapLight";
    float top = static_cast<float>(std::max(1, VoxelMap::BLOCK_SIZE_Y));
    std::vector<engine::Color32> pixels(static_cast<size_t>(dataSizeX) * dataSizeZ);
    for (int x = 0; x < dataSizeX; ++x)
        for (int z = 0; z < dataSizeZ; ++z) {
            float grey = static_cast<float>(data[static_cast<size_t>(x) * dataSizeZ + z]) / top;
            pixels[static_cast<size_t>(z) * dataSizeX + x] = engine::Color32(Color(grey, grey, grey, 1));
        }
    tex->SetPixels32(pixels);
    tex->Apply(false);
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
    tex.reset();
}
