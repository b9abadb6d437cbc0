#include "world/VoxelMapLight.h"

#include <algorithm>
#include <cstdint>

#include "engine/gui/GUI.h"
#include "world/VoxelMap.h"

std::vector<int> VoxelMapLight::data;
int VoxelMapLight::dataSizeX = 0;
int VoxelMapLight::dataSizeZ = 0;
std::shared_ptr<engine::Texture2D> VoxelMapLight::tex;

static engine::ComponentType<VoxelMapLight> kVoxelMapLightType("VoxelMapLight");

void VoxelMapLight::GenerateLight() {
    dataSizeX = VoxelMap::BLOCK_SIZE_X;
    dataSizeZ = VoxelMap::BLOCK_SIZE_Z;
    data.assign(static_cast<size_t>(std::max(dataSizeX, 0)) * static_cast<size_t>(std::max(dataSizeZ, 0)), 0);
    // Columns of the chunk grid without any chunk are all air and keep height 0, so that a large,
    // mostly empty world is not probed cell by cell.
    const int mx = std::max(VoxelMap::MAP_SIZE_X, 0), my = VoxelMap::MAP_SIZE_Y,
              mz = std::max(VoxelMap::MAP_SIZE_Z, 0);
    std::vector<uint8_t> filled(static_cast<size_t>(mx) * static_cast<size_t>(mz), 0);
    if (VoxelMap::chunks)
        for (int cx = 0; cx < mx; ++cx)
            for (int cz = 0; cz < mz; ++cz)
                for (int cy = 0; cy < my && !filled[static_cast<size_t>(cx) * mz + cz]; ++cy)
                    filled[static_cast<size_t>(cx) * mz + cz] = VoxelMap::chunks->Get(cx, cy, cz) != nullptr;
    const int ex = std::max(VoxelMap::CHUNK_SIZE_X, 1), ez = std::max(VoxelMap::CHUNK_SIZE_Z, 1);
    for (int x = 0; x < dataSizeX; ++x)
        for (int z = 0; z < dataSizeZ; ++z) {
            const size_t column = static_cast<size_t>(x / ex) * mz + static_cast<size_t>(z / ez);
            if (column < filled.size() && filled[column])
                data[static_cast<size_t>(x) * dataSizeZ + z] = GetHighBlock(x, z);
        }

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
    // Heights lie in [0, BLOCK_SIZE_Y): one grey per height, converted once.
    const int levels = std::max(1, VoxelMap::BLOCK_SIZE_Y);
    const float top = static_cast<float>(levels);
    std::vector<engine::Color32> grey(static_cast<size_t>(levels));
    for (int h = 0; h < levels; ++h) {
        const float g = static_cast<float>(h) / top;
        grey[static_cast<size_t>(h)] = engine::Color32(Color(g, g, g, 1));
    }
    // The grid runs along z and the picture along x: transpose in tiles that stay in the cache.
    constexpr int kTile = 64;
    std::vector<engine::Color32> pixels(static_cast<size_t>(dataSizeX) * dataSizeZ);
    for (int x0 = 0; x0 < dataSizeX; x0 += kTile)
        for (int z0 = 0; z0 < dataSizeZ; z0 += kTile)
            for (int x = x0; x < std::min(x0 + kTile, dataSizeX); ++x)
                for (int z = z0; z < std::min(z0 + kTile, dataSizeZ); ++z) {
                    const int h = std::clamp(data[static_cast<size_t>(x) * dataSizeZ + z], 0, levels - 1);
                    pixels[static_cast<size_t>(z) * dataSizeX + x] = grey[static_cast<size_t>(h)];
                }
    tex->SetPixels32(pixels);
    tex->Apply(false);
}

int VoxelMapLight::GetHighBlock(int x, int z) {
    // Chunk by chunk from the top, reading each chunk's column of cells directly; missing chunks
    // are all air, cells beyond a chunk's own size read as air (as GetBlock has it).
    if (!VoxelMap::chunks || x < 0 || z < 0) return 0;
    const int ex = std::max(VoxelMap::CHUNK_SIZE_X, 1), ey = std::max(VoxelMap::CHUNK_SIZE_Y, 1),
              ez = std::max(VoxelMap::CHUNK_SIZE_Z, 1);
    const int cx = x / ex, cz = z / ez, lx = x % ex, lz = z % ez;
    if (cx >= VoxelMap::MAP_SIZE_X || cz >= VoxelMap::MAP_SIZE_Z) return 0;
    const int top = std::min(VoxelMap::BLOCK_SIZE_Y, VoxelMap::MAP_SIZE_Y * ey);
    for (int cy = (top - 1) / ey; top > 0 && cy >= 0; --cy) {
        const CChunk* chunk = VoxelMap::chunks->Get(cx, cy, cz);
        if (!chunk || lx >= chunk->sizeX() || lz >= chunk->sizeZ()) continue;
        const int highest = std::min({ey - 1, top - 1 - cy * ey, chunk->sizeY() - 1});
        if (highest < 0) continue;
        // Cells of one column lie sizeZ apart.
        const size_t step = static_cast<size_t>(chunk->sizeZ());
        const uint8_t* cells = chunk->block.data();
        size_t at = static_cast<size_t>(chunk->Index(lx, 0, lz)) + step * static_cast<size_t>(highest);
        for (int ly = highest; ly >= 0; --ly, at -= step)
            if (cells[at] > 0) return cy * ey + ly;
    }
    return 0;
}

int VoxelMapLight::GetData(int x, int z) {
    if (x < 0 || z < 0 || x >= dataSizeX || z >= dataSizeZ) return -1;
    return data[static_cast<size_t>(x) * dataSizeZ + z];
}

void VoxelMapLight::OnGUI() {
    if (tex) engine::GUI::DrawTexture(engine::Rect(0, 0, 256, 256), tex);
}

void VoxelMapLight::ClearData() {
    data.clear();
    dataSizeX = dataSizeZ = 0;
    tex.reset();
}
