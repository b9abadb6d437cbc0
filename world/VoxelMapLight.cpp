/*
 * Finds the highest non-empty block of each world column and shows the result as a grey height
 * picture. GenerateLight takes the heights from the voxel chunks into one array per chunk column,
 * and GetData reads them back by block position. The picture is made later, on the first Picture
 * call after a build, which OnGUI triggers when it draws. Everything is static, so there is one
 * height map at a time, and GenerateLight must run again to pick up changed blocks or world sizes.
 */
#include "world/VoxelMapLight.h"

#include <algorithm>
#include <cstdint>

#include "engine/gui/GUI.h"
#include "world/VoxelMap.h"

// Indexed by cx * s_gridZ + cz; a null entry means no chunk was found in that chunk column, which
// reads as height 0.
std::vector<std::unique_ptr<int[]>> VoxelMapLight::data;
int VoxelMapLight::dataSizeX = 0;
int VoxelMapLight::dataSizeZ = 0;
std::shared_ptr<engine::Texture2D> VoxelMapLight::tex;

static engine::ComponentType<VoxelMapLight> kVoxelMapLightType("VoxelMapLight");

void VoxelMapLight::GenerateLight() {
    ClearData();
    dataSizeX = std::max(VoxelMap::BLOCK_SIZE_X, 0);
    dataSizeZ = std::max(VoxelMap::BLOCK_SIZE_Z, 0);
    s_columnX = std::max(VoxelMap::CHUNK_SIZE_X, 1);
    s_columnZ = std::max(VoxelMap::CHUNK_SIZE_Z, 1);
    // At least 1, because Picture divides by it and clamps heights to s_levels - 1.
    s_levels = std::max(1, VoxelMap::BLOCK_SIZE_Y);
    const int mx = std::max(VoxelMap::MAP_SIZE_X, 0), mz = std::max(VoxelMap::MAP_SIZE_Z, 0);
    s_gridZ = mz;
    data.resize(static_cast<size_t>(mx) * static_cast<size_t>(mz));
    s_pictureDue = dataSizeX > 0 && dataSizeZ > 0;
    if (!VoxelMap::chunks) return;
    // Only the columns of the chunk grid that hold a chunk; the others stay all air, height 0.
    VoxelMap::chunks->ForEach([&](const CChunk& chunk) {
        const int cx = chunk.x, cz = chunk.z;
        if (cx >= mx || cz >= mz) return;  // a grid made before the sizes changed
        auto& heights = data[static_cast<size_t>(cx) * mz + cz];
        // Chunks stacked above each other share one entry. The first one visited fills it, since
        // GetHighBlock searches the full height anyway.
        if (heights) return;  // its column is done
        heights = std::make_unique<int[]>(static_cast<size_t>(s_columnX) * s_columnZ);
        for (int x = 0; x < s_columnX; ++x)
            for (int z = 0; z < s_columnZ; ++z) {
                const int bx = cx * s_columnX + x, bz = cz * s_columnZ + z;
                // Chunk columns at the edge may reach past the world size; their surplus cells are
                // stored as 0.
                heights[static_cast<size_t>(x) * s_columnZ + z] =
                    bx < dataSizeX && bz < dataSizeZ ? GetHighBlock(bx, bz) : 0;
            }
    });
}

std::shared_ptr<engine::Texture2D> VoxelMapLight::Picture() {
    if (!s_pictureDue) return tex;
    // Cleared before the size check, so an oversized world logs its warning once per build and not
    // on every draw.
    s_pictureDue = false;
    if (dataSizeX > engine::Texture::kMaxSize || dataSizeZ > engine::Texture::kMaxSize ||
        int64_t{dataSizeX} * dataSizeZ > engine::Texture::kMaxPixels) {
        Debug::LogWarningf("VoxelMapLight: a world of {} x {} columns is too large for its height picture",
                           dataSizeX, dataSizeZ);
        return tex;
    }
    tex = engine::Texture2D::Create(dataSizeX, dataSizeZ, engine::TextureFormat::RGB24, false);
    tex->name = "VoxelMapLight";
    // Heights lie in [0, BLOCK_SIZE_Y): one grey per height, converted once. A new RGB24 picture is
    // opaque black, the grey of height 0; only the columns with heights are drawn into it.
    const float top = static_cast<float>(s_levels);
    std::vector<engine::Color32> grey(static_cast<size_t>(s_levels));
    for (int h = 0; h < s_levels; ++h) {
        const float g = static_cast<float>(h) / top;
        grey[static_cast<size_t>(h)] = engine::Color32(Color(g, g, g, 1));
    }
    std::vector<engine::Color32> pixels = tex->GetPixels32();
    for (size_t column = 0; column < data.size(); ++column) {
        const int* heights = data[column].get();
        if (!heights || s_gridZ <= 0) continue;
        // Reverses the index used by GenerateLight: with s_gridZ 4, column 9 gives cx 2 and cz 1.
        const int cx = static_cast<int>(column / static_cast<size_t>(s_gridZ)),
                  cz = static_cast<int>(column % static_cast<size_t>(s_gridZ));
        for (int z = 0; z < s_columnZ; ++z)
            for (int x = 0; x < s_columnX; ++x) {
                const int bx = cx * s_columnX + x, bz = cz * s_columnZ + z;
                if (bx >= dataSizeX || bz >= dataSizeZ) continue;
                const int h = std::clamp(heights[static_cast<size_t>(x) * s_columnZ + z], 0, s_levels - 1);
                // Pixels run along x first, while the heights run along z first, hence the two
                // different index formulas.
                pixels[static_cast<size_t>(bz) * dataSizeX + bx] = grey[static_cast<size_t>(h)];
            }
    }
    tex->SetPixels32(pixels);
    tex->Apply(false);
    return tex;
}

// Returns the y of the topmost non-zero cell. A result of 0 means either a block at y 0 or an
// empty or outside column.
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
        // The topmost chunk may be cut off by the world height: with top 20 and ey 16, the search
        // starts at cy 1 and highest is 20 - 1 - 16 = 3.
        const int highest = std::min({ey - 1, top - 1 - cy * ey, chunk->sizeY() - 1});
        if (highest < 0) continue;
        // Cells of one column lie sizeZ apart.
        const size_t step = static_cast<size_t>(chunk->sizeZ());
        const uint8_t* cells = chunk->block.data();
        size_t at = static_cast<size_t>(chunk->Index(lx, 0, lz)) + step * static_cast<size_t>(highest);
        // The subtraction after ly 0 may wrap around, but the loop ends before that index is read.
        for (int ly = highest; ly >= 0; --ly, at -= step)
            if (cells[at] > 0) return cy * ey + ly;
    }
    return 0;
}

// Returns -1 outside the built area. With 16 x 16 columns and s_gridZ 4, x 35 and z 20 lead to
// column 2 * 4 + 1 = 9 and cell 3 * 16 + 4 = 52.
int VoxelMapLight::GetData(int x, int z) {
    if (x < 0 || z < 0 || x >= dataSizeX || z >= dataSizeZ) return -1;
    const size_t column = static_cast<size_t>(x / s_columnX) * static_cast<size_t>(s_gridZ) +
                          static_cast<size_t>(z / s_columnZ);
    if (column >= data.size() || !data[column]) return 0;
    return data[column][static_cast<size_t>(x % s_columnX) * s_columnZ + static_cast<size_t>(z % s_columnZ)];
}

void VoxelMapLight::OnGUI() {
    if (auto picture = Picture()) engine::GUI::DrawTexture(engine::Rect(0, 0, 256, 256), picture);
}

// Zero sizes make GetData answer -1 everywhere, before it touches the column sizes, which keep
// their old values here.
void VoxelMapLight::ClearData() {
    data.clear();
    dataSizeX = dataSizeZ = 0;
    tex.reset();
    s_pictureDue = false;
}
