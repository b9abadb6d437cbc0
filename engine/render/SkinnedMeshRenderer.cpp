/*
 * Deforms a mesh on the CPU by its bones and emits draw items for the result. Skinned keeps one
 * posed copy and has BakeMesh refill it when the shared mesh or the transform edit counts have
 * changed; CollectDraws, bounds and localBounds go through it, so whichever comes first pays for
 * the pose. CullBox avoids posing: it puts spheres round the bones, using radii that ReachOf takes
 * from the bind pose and caches. The caches are mutable members filled from const methods with no
 * locking, so calls on one renderer must not overlap.
 */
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

// The world box around a box of this renderer's space.
Bounds WorldBox(const Bounds& local, const Matrix4x4& model) {
    Vector3 c = model.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    Vector3 ax = model.MultiplyVector({e.x, 0, 0}), ay = model.MultiplyVector({0, e.y, 0}),
            az = model.MultiplyVector({0, 0, e.z});
    // The box's three half-axes are turned separately, and the absolute sums give the half size of
    // the upright box around them. Half extents (1, 2, 3) turned 90 degrees about z give axes (0,
    // 1, 0), (-2, 0, 0) and (0, 0, 3), so ext is (2, 1, 3).
    Vector3 ext{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x),
                std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
    return Bounds(c, ext * 2.0f);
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
    // A bone needs both a transform and a bind pose, so the shorter list sets the count and
    // weights pointing past it are skipped.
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
                // Written as !(wk > 0) so that a NaN weight is skipped too.
                if (!(wk > 0) || b < 0 || static_cast<size_t>(b) >= nb || !alive[static_cast<size_t>(b)])
                    continue;
                const Matrix4x4& m = skin[static_cast<size_t>(b)];
                p += MulPoint(m, verts[i]) * wk;
                if (i < norms.size()) q += m.MultiplyVector(norms[i]) * wk;
                total += wk;
            }
        }
        // Dividing by the weight that was used makes up for bones that dropped out: with weights
        // 0.5, 0.25 and 0.25 and the last bone gone, total is 0.75 and the others count as 2/3 and
        // 1/3. The normal needs no division, as it is normalised anyway.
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
    // sameShape has to be taken before this call, which gives the target the source's vertex
    // count.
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
    // A changed source gets a new target mesh. Reusing the old one could leave old triangles, UVs
    // or colours in place, because BakeMesh skips those streams when the vertex and sub-mesh
    // counts match. A change of pose alone refills the same mesh.
    if (!m_skinned || m_skinnedFrom != sharedMesh.get() || m_skinnedVersion != sharedMesh->version()) {
        m_skinned = Mesh::Create();
        m_skinned->name = sharedMesh->name + " (skinned)";
    }
    BakeMesh(*m_skinned);
    ++s_bakes;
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
    return WorldBox(m->bounds(), transform()->localToWorldMatrix());
}

const SkinnedMeshRenderer::Reach& SkinnedMeshRenderer::ReachOf() const {
    const Mesh& src = *sharedMesh;
    const size_t nb = std::min(bones.size(), src.bindposes().size());
    if (m_reach.mesh == &src && m_reach.version == src.version() && m_reach.bones == nb) return m_reach;
    Reach r;
    r.mesh = &src;
    r.version = src.version();
    r.bones = nb;
    // -1 marks a bone that moves no vertex; 0 is a real radius, for a vertex that lies right on
    // the bone.
    r.radius.assign(nb, -1.0f);
    const auto& verts = src.vertices();
    const auto& weights = src.boneWeights();
    const auto& bind = src.bindposes();
    Vector3 mn, mx;
    for (size_t i = 0; i < verts.size(); ++i) {
        bool moved = false;
        if (i < weights.size()) {
            const BoneWeight& w = weights[i];
            for (int k = 0; k < 4; ++k) {
                const int b = w.boneIndex[k];
                // Whether the bone still exists is not tested here, as the cached reach does not
                // depend on it; CullBox tests that when it runs.
                if (!(w.weight[k] > 0) || b < 0 || static_cast<size_t>(b) >= nb) continue;
                moved = true;
                float& radius = r.radius[static_cast<size_t>(b)];
                radius =
                    std::max(radius, bind[static_cast<size_t>(b)].MultiplyPoint3x4(verts[i]).magnitude());
            }
        }
        if (moved) continue;
        mn = r.anyStill ? Vector3::Min(mn, verts[i]) : verts[i];
        mx = r.anyStill ? Vector3::Max(mx, verts[i]) : verts[i];
        r.anyStill = true;
    }
    if (r.anyStill) r.still.SetMinMax(mn, mx);
    m_reach = std::move(r);
    return m_reach;
}

bool SkinnedMeshRenderer::CullBox(Bounds& box) const {
    if (!sharedMesh) return false;
    const Reach& r = ReachOf();
    // In this renderer's space, where the posed mesh's own box is made: a posed vertex is a
    // weighted mean of where its bones put it, each within the bone's reach (scaled by the bone's
    // matrix) of the bone, so inside the box around those spheres. A vertex whose bones are gone
    // stays where the mesh has it, so then there is no such box.
    const Matrix4x4 model = transform()->localToWorldMatrix();
    const Matrix4x4 toLocal = model.inverse();
    bool any = false;
    Vector3 mn, mx;
    auto add = [&](const Vector3& lo, const Vector3& hi) {
        mn = any ? Vector3::Min(mn, lo) : lo;
        mx = any ? Vector3::Max(mx, hi) : hi;
        any = true;
    };
    for (size_t b = 0; b < r.bones; ++b) {
        // A bone that moves nothing is passed over before the null test, so a missing one does not
        // spoil the box.
        if (r.radius[b] < 0) continue;
        const Transform* t = bones[b].get();
        if (!t) return false;
        const Matrix4x4 k = toLocal * t->localToWorldMatrix();
        float sum = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) sum += k(i, j) * k(i, j);
        // The root of the summed squares of the 3 x 3 part is at least the matrix's largest
        // stretch, so the sphere does not come out too small. For a pure rotation the sum is 3, so
        // a radius of 2 gives a reach of about 3.46: loose, but cheap to work out.
        const float reach = std::sqrt(sum) * r.radius[b];
        const Vector3 at(k(0, 3), k(1, 3), k(2, 3));
        add(at - Vector3(reach, reach, reach), at + Vector3(reach, reach, reach));
    }
    if (r.anyStill) add(r.still.min(), r.still.max());
    if (!any) return false;
    // Room for the rounding of the skinning itself.
    const Vector3 size = mx - mn;
    // A box from (-1, -1, -1) to (1, 1, 1) gives 0.001 + 0.0001 x (6 + 3) = 0.0019, so the margin
    // grows with the size and with the distance from the origin.
    const float pad = 1e-3f + 1e-4f * (std::abs(size.x) + std::abs(size.y) + std::abs(size.z) +
                                       std::abs(mn.x) + std::abs(mn.y) + std::abs(mn.z));
    if (!std::isfinite(pad)) return false;
    Bounds local;
    local.SetMinMax(mn - Vector3(pad, pad, pad), mx + Vector3(pad, pad, pad));
    box = WorldBox(local, model);
    return true;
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
        // The item holds a bare pointer to the mesh that m_skinned owns, so it must be used before
        // a change of the shared mesh replaces that mesh.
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
