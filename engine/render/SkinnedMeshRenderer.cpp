#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/resources/Asset.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// clang-format off
static ComponentType<SkinnedMeshRenderer> kSkinnedMeshRendererType(
    "SkinnedMeshRenderer", {
    Field("mesh", &SkinnedMeshRenderer::sharedMesh),
    Field("bones", &SkinnedMeshRenderer::bones),
    Field("rootBone", &SkinnedMeshRenderer::rootBone),
    Field("materials", &SkinnedMeshRenderer::sharedMaterials),
    Field("shadowCastingMode", &SkinnedMeshRenderer::shadowCastingMode),
    Field("receiveShadows", &SkinnedMeshRenderer::receiveShadows),
});
// clang-format on

namespace {

Vector3 MulPoint(const Matrix4x4& m, Vector3 p) {
    return m.MultiplyPoint3x4(p);
}

}  // namespace

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!sharedMesh) {
        out.Clear();
        return;
    }
    const Mesh& src = *sharedMesh;
    const auto& verts = src.vertices();
    const auto& norms = src.normals();
    const auto& weights = src.boneWeights();
    const auto& bind = src.bindposes();
    const size_t nb = std::min(bones.size(), bind.size());
    // Bone i moves a vertex from mesh space to this renderer's space: our inverse world matrix,
    // the bone's world matrix, the bone's bind pose.
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    std::vector<Matrix4x4> skin(nb);
    std::vector<bool> alive(nb, false);
    for (size_t b = 0; b < nb; ++b) {
        if (Transform* t = bones[b].get()) {
            skin[b] = toLocal * t->localToWorldMatrix() * bind[b];
            alive[b] = true;
        }
    }
    std::vector<Vector3> v(verts.size()), n(norms.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        Vector3 p(0, 0, 0), q(0, 0, 0);
        float total = 0;
        if (i < weights.size()) {
            const BoneWeight& w = weights[i];
            for (int k = 0; k < 4; ++k) {
                const int b = w.boneIndex[k];
                const float wk = w.weight[k];
                if (!(wk > 0) || b < 0 || static_cast<size_t>(b) >= nb || !alive[static_cast<size_t>(b)])
                    continue;
                const Matrix4x4& m = skin[static_cast<size_t>(b)];
                p += MulPoint(m, verts[i]) * wk;
                if (i < norms.size()) q += m.MultiplyVector(norms[i]) * wk;
                total += wk;
            }
        }
        if (total > 0) {
            v[i] = p / total;
            if (i < n.size()) n[i] = q.normalized();
        } else {
            v[i] = verts[i];
            if (i < n.size()) n[i] = norms[i];
        }
    }
    // Sub-meshes and the other streams are copied only when the target does not have them yet.
    const bool sameShape = out.vertexCount() == src.vertexCount() && out.subMeshCount() == src.subMeshCount();
    out.SetVertices(std::move(v));
    out.SetNormals(std::move(n));
    if (!sameShape) {
        out.SetUV(src.uv());
        out.SetColors(src.colors());
        out.SetSubMeshCount(src.subMeshCount());
        for (int s = 0; s < src.subMeshCount(); ++s) out.SetTriangles(src.GetTriangles(s), s);
    }
}

const Mesh* SkinnedMeshRenderer::Skinned() const {
    if (!sharedMesh) return nullptr;
    const uint64_t pose = Transform::PoseEditCount() + Transform::HierarchyEditCount();
    if (m_skinned && m_skinnedFrom == sharedMesh.get() && m_skinnedVersion == sharedMesh->version() &&
        m_skinnedPose == pose)
        return m_skinned.get();
    if (!m_skinned || m_skinnedFrom != sharedMesh.get() || m_skinnedVersion != sharedMesh->version()) {
        m_skinned = Mesh::Create();
        m_skinned->name = sharedMesh->name + " (skinned)";
    }
    BakeMesh(*m_skinned);
    m_skinnedFrom = sharedMesh.get();
    m_skinnedVersion = sharedMesh->version();
    m_skinnedPose = pose;
    return m_skinned.get();
}

Bounds SkinnedMeshRenderer::localBounds() const {
    const Mesh* m = Skinned();
    return m ? m->bounds() : Bounds(Vector3(0, 0, 0), Vector3(0, 0, 0));
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Mesh* m = Skinned();
    if (!m) return Bounds(transform()->position(), Vector3::zero());
    const Matrix4x4 model = transform()->localToWorldMatrix();
    Bounds local = m->bounds();
    Vector3 c = model.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    Vector3 ax = model.MultiplyVector({e.x, 0, 0}), ay = model.MultiplyVector({0, e.y, 0}),
            az = model.MultiplyVector({0, 0, e.z});
    Vector3 ext{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x),
                std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
    return Bounds(c, ext * 2.0f);
}

void SkinnedMeshRenderer::CollectDraws(const Camera&, std::vector<render::DrawItem>& out) {
    const Mesh* mesh = Skinned();
    if (!mesh || mesh->vertexCount() == 0) return;
    const Matrix4x4 model = transform()->localToWorldMatrix();
    const Bounds wb = bounds();
    const int n = std::min(mesh->subMeshCount(), static_cast<int>(sharedMaterials.size()));
    for (int i = 0; i < n; ++i) {
        const Material* mat = sharedMaterials[static_cast<size_t>(i)].get();
        if (!mat || !mat->shader() || mesh->GetTriangles(i).empty()) continue;
        render::DrawItem d;
        d.mesh = mesh;
        d.subMesh = i;
        d.material = mat;
        d.model = model;
        d.worldBounds = wb;
        d.queue = mat->renderQueue();
        out.push_back(d);
    }
}

}  // namespace engine
