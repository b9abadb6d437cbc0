// Glass meshes of the voxel world: static glass with equal faces merged into rectangles across
// chunk borders (kept between rebuilds by StaticGlassCache, which re-merges only what an edit
// touches), and dynamic glass as one unit face per visible side of each listed block. Each kind is
// one object with the glass material and a mesh collider; static glass of a world larger than one
// region gets one more object per further region. Main thread only; the builds share the static
// mesh builder and must not interleave with a chunk re-mesh.
#include <fmt/format.h>

#include <algorithm>

#include "core/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/StaticGlassCache.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

std::vector<uint8_t> VoxelMap::m_StaticGlassIgnoreFaces;
std::vector<uint8_t> VoxelMap::m_DynamicGlassIgnoreFaces;
int VoxelMap::m_GlobalArraySizeProxy[3] = {0, 0, 0};

namespace {

std::shared_ptr<engine::Material> GlassMaterial() {
    if (VoxelAtlas::glass) return VoxelAtlas::glass;
    return engine::Material::Load("materials/glass");
}

}  // namespace

void VoxelMap::TryRenderGlass() {
    if (!GlassSupport) return;
    if (m_NeedRenderStaticGlass) RenderGlass(StaticGlassChunk.get(), "static");
    if (m_NeedRenderDynamicGlass) RenderGlass(DynamicGlassChunk.get(), "dynamic");
}

void VoxelMap::MakeGlassObject(CChunk& glassChunk, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    auto* mf = go->AddComponent<engine::MeshFilter>();
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    auto* mc = go->AddComponent<engine::MeshCollider>();
    Object::DontDestroyOnLoad(go);
    go->layer = Layers::LevelCollision;
    Transform* t = go->transform();
    if (GameObject* container = goMap.get()) t->SetParent(container->transform(), false);
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(Quaternion::identity());
    t->SetLocalScale(Vector3::one());
    mr->SetSharedMaterial(GlassMaterial());
    glassChunk.go = go;
    glassChunk.mf = mf;
    glassChunk.mr = mr;
    glassChunk.mc = mc;
}

void VoxelMap::RenderGlass(CChunk* glassChunk, std::string_view type) {
    if (!glassChunk) return;
    if (!glassChunk->go) MakeGlassObject(*glassChunk, fmt::format("glasschunk_{}", type));

    if (type == "static")
        RenderStaticGlassMesh(*glassChunk);
    else if (type == "dynamic")
        RenderDynamicGlassMesh(*glassChunk);
    else
        Debug::LogError(fmt::format("Error! Unknown chunk type '{}'", type));

    RenderCollider(*glassChunk);
}

void VoxelMap::RenderStaticGlassMesh(CChunk& glassChunk) {
    m_NeedRenderStaticGlass = false;
    m_GlobalArraySizeProxy[0] = std::max(BLOCK_SIZE_Y, 0);
    m_GlobalArraySizeProxy[1] = std::max(BLOCK_SIZE_Z, 0);
    m_GlobalArraySizeProxy[2] = std::max(BLOCK_SIZE_X, 0);
    StaticGlassCache::Render(glassChunk);
}

void VoxelMap::TakeStaticGlassMesh(CChunk& glassChunk) {
    if (_MeshBuilder::GetVerticesCount() == 0) {
        _MeshBuilder::mesh.reset();
        glassChunk.ReleaseObject();
        return;
    }
    std::shared_ptr<engine::Mesh> mesh = _MeshBuilder::ToMesh();
    const int subMeshes = mesh ? mesh->subMeshCount() : 1;
    if (engine::MeshFilter* mf = glassChunk.mf.get()) mf->SetMesh(std::move(mesh));
    if (engine::MeshRenderer* mr = glassChunk.mr.get())
        mr->SetSharedMaterials(
            std::vector<std::shared_ptr<engine::Material>>(static_cast<size_t>(subMeshes), GlassMaterial()));
}

void VoxelMap::RenderDynamicGlassMesh(CChunk& glassChunk) {
    m_NeedRenderDynamicGlass = false;
    m_DynamicGlassIgnoreFaces.assign(DynamicGlassBlocks.size(), 0);
    _MeshBuilder::Create();

    for (int f = 0; f < 6; ++f) {
        const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
        for (size_t i = 0; i < DynamicGlassBlocks.size(); ++i) {
            const GlassBlock& g = DynamicGlassBlocks[i];
            const Vector3 p(static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.Z));
            m_DynamicGlassIgnoreFaces[i] =
                _BlockBuilder::IsNearBlockFaceVisible_NewVoxel(p + d, BlockCategory::GlassDynamic) == 1 ? 1
                                                                                                        : 0;
        }
        for (size_t i = 0; i < DynamicGlassBlocks.size(); ++i) {
            if (m_DynamicGlassIgnoreFaces[i]) continue;
            const GlassBlock& g = DynamicGlassBlocks[i];
            const Vector3 p(static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.Z));
            _BlockBuilder::BuildFaceGlass_NewVoxel(g.Id, f, p, g.Color, 1, 1, 0);
        }
    }

    if (_MeshBuilder::GetVerticesCount() == 0) {
        _MeshBuilder::mesh.reset();
        glassChunk.ReleaseObject();
        return;
    }
    std::shared_ptr<engine::Mesh> mesh = _MeshBuilder::ToMesh();
    if (engine::MeshFilter* mf = glassChunk.mf.get()) mf->SetMesh(std::move(mesh));
}
