#include "world/VoxelRadar.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "core/Layers.h"
#include "core/TEX.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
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

}  // namespace

VoxelRadar::VoxelRadar() {
    AnswerMessage("LoadEnd", [this] { tBlack = TEX::GetTextureByName("black"); });
}

void VoxelRadar::GenerateRadar() {
    const int w = VoxelMap::BLOCK_SIZE_X, h = VoxelMap::BLOCK_SIZE_Z;
    tRadar = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false);
    tRadar->SetFilterMode(engine::FilterMode::Point);
    // Create refuses sizes it cannot hold and gives a 1 x 1 texture instead.
    if (tRadar->width() == w && tRadar->height() == h) {
        std::vector<engine::Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h),
                                            engine::Color32(no));
        // Columns of the chunk grid without any chunk are all air: their pixels stay `no`, so that
        // a large, mostly empty world is not probed cell by cell.
        const int mx = VoxelMap::MAP_SIZE_X, my = VoxelMap::MAP_SIZE_Y, mz = VoxelMap::MAP_SIZE_Z;
        std::vector<uint8_t> filled(
            static_cast<size_t>(std::max(mx, 0)) * static_cast<size_t>(std::max(mz, 0)), 0);
        if (VoxelMap::chunks)
            for (int cx = 0; cx < mx; ++cx)
                for (int cz = 0; cz < mz; ++cz)
                    for (int cy = 0; cy < my && !filled[static_cast<size_t>(cx) * mz + cz]; ++cy)
                        filled[static_cast<size_t>(cx) * mz + cz] =
                            VoxelMap::chunks->Get(cx, cy, cz) != nullptr;
        const int ex = std::max(VoxelMap::CHUNK_SIZE_X, 1), ez = std::max(VoxelMap::CHUNK_SIZE_Z, 1);
        for (int x = 0; x < w; ++x)
            for (int z = 0; z < h; ++z) {
                const size_t column = static_cast<size_t>(x / ex) * mz + static_cast<size_t>(z / ez);
                if (column < filled.size() && filled[column])
                    pixels[static_cast<size_t>(z) * w + x] = engine::Color32(GetHighBlock(x, z));
            }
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
