#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Asset.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// clang-format off
static ComponentType<MeshFilter> kMeshFilterType("MeshFilter", {
    Field("mesh", &MeshFilter::sharedMesh),
});
// clang-format on

// clang-format off
static ComponentType<MeshRenderer> kMeshRendererType(
    "MeshRenderer", {
    Field("materials", &MeshRenderer::sharedMaterials),
    Field("shadowCastingMode", &MeshRenderer::shadowCastingMode),
    Field("receiveShadows", &MeshRenderer::receiveShadows),
});
// clang-format on

namespace {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // The box around the eight transformed corners.
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    Vector3 ax = m.MultiplyVector({e.x, 0, 0}), ay = m.MultiplyVector({0, e.y, 0}),
            az = m.MultiplyVector({0, 0, e.z});
    Vector3 ext{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x),
                std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
    return Bounds(c, ext * 2.0f);
}

}  // namespace

Bounds MeshRenderer::bounds() const {
    auto* mf = GetComponent<MeshFilter>();
    if (!mf || !mf->sharedMesh) return Bounds(transform()->position(), Vector3::zero());
    return TransformBounds(mf->sharedMesh->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const Camera&, std::vector<render::DrawItem>& out) {
    auto* mf = GetComponent<MeshFilter>();
    if (!mf || !mf->sharedMesh || mf->sharedMesh->vertexCount() == 0) return;
    const Mesh& mesh = *mf->sharedMesh;
    Matrix4x4 model = transform()->localToWorldMatrix();
    Bounds wb = TransformBounds(mesh.bounds(), model);
    int n = std::min(mesh.subMeshCount(), static_cast<int>(sharedMaterials.size()));
    for (int i = 0; i < n; ++i) {
        const Material* mat = sharedMaterials[static_cast<size_t>(i)].get();
        if (!mat || !mat->shader() || mesh.GetTriangles(i).empty()) continue;
        render::DrawItem d;
        d.mesh = &mesh;
        d.subMesh = i;
        d.material = mat;
        d.model = model;
        d.worldBounds = wb;
        d.queue = mat->renderQueue();
        out.push_back(d);
    }
}

}  // namespace engine
