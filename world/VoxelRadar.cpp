#include "world/VoxelRadar.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "core/Layers.h"
#include "core/TEX.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/CChunk.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

bool VoxelRadar::show = false;
std::shared_ptr<engine::Texture2D> VoxelRadar::tRadar;
Color VoxelRadar::no{0, 0, 0, 0};
Ref<GameObject> VoxelRadar::goRadar;

void VoxelRadar::ResetStatic() {
    show = false;
    tRadar.reset();
    no = Color(0, 0, 0, 0);
    goRadar.reset();
}

static engine::ComponentType<VoxelRadar> kVoxelRadarType("VoxelRadar");

namespace {

constexpr int kUpFace = 4;

void DestroyOverview() {
    if (GameObject* go = VoxelRadar::goRadar.get()) Object::Destroy(go);
    VoxelRadar::goRadar.reset();
}

bool AllAir(const uint8_t* cells, int n) {
    for (int i = 0; i < n; ++i)
        if (cells[i] != 0) return false;
    return true;
}

// The colour of each block column's highest block into `pixels` (row z, column x), read chunk by
// chunk straight from the blocks: a column of chunks is walked from its top chunk down, layer by
// layer, until each of its block columns has its block, and missing or empty chunks are skipped
// whole. Columns without a block keep what `pixels` holds. The colour is GetHighBlock's.
void DrawColumns(std::vector<engine::Color32>& pixels, int w, int h) {
    if (!VoxelMap::chunks) return;
    const int ex = std::max(VoxelMap::CHUNK_SIZE_X, 1), ey = std::max(VoxelMap::CHUNK_SIZE_Y, 1);
    const int ez = std::max(VoxelMap::CHUNK_SIZE_Z, 1);
    std::vector<uint8_t> found(static_cast<size_t>(ex) * static_cast<size_t>(ez));
    for (int cx = 0; cx < VoxelMap::MAP_SIZE_X; ++cx)
        for (int cz = 0; cz < VoxelMap::MAP_SIZE_Z; ++cz) {
            // Block columns of this chunk column inside the picture.
            const int nx = std::clamp(w - cx * ex, 0, ex), nz = std::clamp(h - cz * ez, 0, ez);
            int left = nx * nz;
            std::fill(found.begin(), found.end(), 0);
            for (int cy = VoxelMap::MAP_SIZE_Y - 1; cy >= 0 && left > 0; --cy) {
                const CChunk* chunk = VoxelMap::chunks->Get(cx, cy, cz);
                if (!chunk || chunk->count == 0) continue;
                // A chunk made at another chunk size reads as air outside its own cells.
                const int sx = std::min(nx, chunk->sizeX()), sz = std::min(nz, chunk->sizeZ());
                const int top = std::min({ey, chunk->sizeY(), VoxelMap::BLOCK_SIZE_Y - cy * ey});
                for (int ly = top - 1; ly >= 0 && left > 0; --ly)
                    for (int lx = 0; lx < sx; ++lx) {
                        const int first = chunk->Index(lx, ly, 0);
                        const uint8_t* row = chunk->block.data() + first;
                        if (AllAir(row, sz)) continue;
                        for (int lz = 0; lz < sz; ++lz) {
                            uint8_t& done = found[static_cast<size_t>(lx) * ez + lz];
                            if (done || row[lz] == 0) continue;
                            done = 1;
                            --left;
                            VoxelMap::lastFlag = row[lz];
                            VoxelMap::lastColor = chunk->color[static_cast<size_t>(first + lz)];
                            Color c = VoxelMap::GetLastColorFixed();
                            c.a -= 0.25f;
                            const size_t x = static_cast<size_t>(cx) * ex + lx;
                            const size_t z = static_cast<size_t>(cz) * ez + lz;
                            pixels[z * static_cast<size_t>(w) + x] = engine::Color32(c);
                        }
                    }
            }
        }
}

}  // namespace

VoxelRadar::VoxelRadar() {
    AnswerMessage("LoadEnd", [this] { tBlack = TEX::GetTextureByName("black"); });
}

void VoxelRadar::GenerateRadar() {
    const int w = VoxelMap::BLOCK_SIZE_X, h = VoxelMap::BLOCK_SIZE_Z;
    // A world of the size of the last one is drawn into the texture it had: a burst of closing
    // messages, or a new map of the same size, makes no texture beside the one shown.
    if (!tRadar || tRadar->width() != w || tRadar->height() != h) {
        tRadar = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false);
        tRadar->SetFilterMode(engine::FilterMode::Point);
    }
    // Create refuses sizes it cannot hold and gives a 1 x 1 texture instead.
    if (tRadar->width() == w && tRadar->height() == h) {
        std::vector<engine::Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h),
                                            engine::Color32(no));
        DrawColumns(pixels, w, h);
        tRadar->SetPixels32(pixels);
    }
    tRadar->Apply(false);

    DestroyOverview();
    GameObject* go = GameObject::Create("overview");
    go->name = fmt::format("overview_{}", go->GetInstanceID());
    go->transform()->SetPosition(Vector3::zero());
    go->transform()->SetRotation(Quaternion::identity());
    go->layer = Layers::TransparentFX;
    auto* mf = go->AddComponent<engine::MeshFilter>();
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    if (auto source = engine::Material::Load("materials/vertex_color")) {
        auto m = engine::Material::Create(*source);
        m->SetMainTexture(tRadar);
        mr->SetSharedMaterial(std::move(m));
    }
    mr->shadowCastingMode = engine::ShadowCastingMode::Off;
    mr->receiveShadows = false;

    _MeshBuilder::Create();
    _BlockBuilder::SetPivot(Vector3::zero());
    _BlockBuilder::SetTexCoord(0, 1, 1);
    _BlockBuilder::BuildFaceBlock(0, kUpFace, Vector3::zero(), Color::white(), 1, 0, 1);
    mf->SetMesh(_MeshBuilder::ToMesh());
    go->transform()->SetLocalScale(Vector3(static_cast<float>(w), 1, static_cast<float>(h)));

    Object::DontDestroyOnLoad(go);
    goRadar = go;
}

Color VoxelRadar::GetHighBlock(int x, int z) {
    for (int y = VoxelMap::BLOCK_SIZE_Y - 1; y >= 0; --y) {
        // A missing chunk is all air: go on below it, so that a large, mostly empty world costs
        // one probe per chunk instead of one per cell.
        if (!VoxelMap::GetChunkByBlock(x, y, z)) {
            y -= y % std::max(VoxelMap::CHUNK_SIZE_Y, 1);
            continue;
        }
        if (VoxelMap::GetBlock(x, y, z) <= 0) continue;
        Color c = VoxelMap::GetLastColorFixed();
        c.a -= 0.25f;
        return c;
    }
    return no;
}

void VoxelRadar::Clear() {
    DestroyOverview();
}

void VoxelRadar::SetActive(bool val) {
    show = val;
    if (!val) DestroyOverview();
}
