/*
 * Gives a renderer a world box and model matrix that are worked out on demand and kept until
 * something they depend on changes. Refresh rebuilds them; Forget marks them stale, and is reached
 * from a moved transform, changed mesh bounds, or a filter that changes or goes away. Renderers
 * are linked to their filter and mesh by plain pointers listed at both ends, so a renderer must
 * leave both lists before either end is destroyed.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SceneRenderer.h"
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
    // Half extents (1, 2, 0) turned a quarter about z give ax = (0, 1, 0) and ay = (-2, 0, 0);
    // adding the absolute parts yields (2, 1, 0) without visiting the corners.
    Vector3 ax = m.MultiplyVector({e.x, 0, 0}), ay = m.MultiplyVector({0, e.y, 0}),
            az = m.MultiplyVector({0, 0, e.z});
    Vector3 ext{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x),
                std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
    return Bounds(c, ext * 2.0f);
}

template <typename T>
void Drop(std::vector<T*>& list, T* item) {
    // The last item fills the gap, so the order of the list is not kept; an item that is not in it
    // is ignored.
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

// --- the filter's side

MeshSlot& MeshSlot::operator=(std::shared_ptr<Mesh> mesh) {
    if (mesh == m_mesh) return *this;
    // The old mesh lives until its renderers have let go of it.
    std::shared_ptr<Mesh> old = std::move(m_mesh);
    m_mesh = std::move(mesh);
    if (m_owner) m_owner->TellRenderers();
    return *this;
}

MeshFilter::~MeshFilter() {
    // Walks a copy, so that a renderer joining or leaving the list meanwhile cannot upset the
    // loop. sharedMesh still holds the mesh here, so they can leave its watcher list.
    const std::vector<MeshRenderer*> renderers = m_renderers;
    for (MeshRenderer* r : renderers) r->FilterGone();
}

void MeshFilter::TellRenderers() {
    const std::vector<MeshRenderer*> renderers = m_renderers;
    for (MeshRenderer* r : renderers) r->FilterChanged();
}

void MeshFilter::OnLiveChanged(bool live) {
    if (!live || !gameObject()) return;
    // A renderer that found no filter before finds this one now.
    for (auto& c : gameObject()->components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && !r->m_filter) r->FilterChanged();
}

// --- the renderer

MeshRenderer::~MeshRenderer() {
    WatchMesh(nullptr);
    if (m_filter) Drop(m_filter->m_renderers, this);
}

MeshFilter* MeshRenderer::Filter() {
    // The plain way of the cameras (for comparisons) finds everything again.
    if (m_filter && !m_filter->IsDestroyPending() && render::SceneRenderer::byRegion) return m_filter;
    MeshFilter* found = GetComponent<MeshFilter>();
    if (found != m_filter) {
        if (m_filter) Drop(m_filter->m_renderers, this);
        m_filter = found;
        if (found) found->m_renderers.push_back(this);
        Forget();
    }
    return found;
}

void MeshRenderer::WatchMesh(Mesh* mesh) {
    if (mesh == m_mesh) return;
    if (m_mesh) Drop(m_mesh->m_watchers.list, this);
    m_mesh = mesh;
    if (mesh) mesh->m_watchers.list.push_back(this);
}

void MeshRenderer::Refresh() {
    // Must come before the test of m_kept: finding another filter calls Forget, which clears it.
    MeshFilter* mf = Filter();
    if (m_kept && render::SceneRenderer::byRegion) return;
    Mesh* mesh = mf ? mf->sharedMesh.get() : nullptr;
    WatchMesh(mesh);
    Transform* t = transform();
    m_model = t->localToWorldMatrix();
    // Without a mesh the box is a point at the object's position.
    m_worldBox = mesh ? TransformBounds(mesh->bounds(), m_model) : Bounds(t->position(), Vector3::zero());
    // Kept only while the transform tells of its changes (from the first time the renderer was live).
    m_kept = WatchesTransform();
}

void MeshRenderer::Forget() {
    // Cleared first, so that a box asked for during BoxChanged is worked out afresh.
    m_kept = false;
    BoxChanged();
}

void MeshRenderer::MeshBoundsChanged() {
    Forget();
}

void MeshRenderer::FilterChanged() {
    // Lets go of the old mesh while the slot's assignment still keeps it alive; the next Refresh
    // watches the new one.
    WatchMesh(nullptr);
    Forget();
}

void MeshRenderer::FilterGone() {
    WatchMesh(nullptr);
    // Needs no Drop, as the filter's list goes away with it; from here on the destructor has no
    // filter to sign off from.
    m_filter = nullptr;
    Forget();
}

void MeshRenderer::OnLiveChanged(bool live) {
    if (live) m_kept = false;
    Renderer::OnLiveChanged(live);
}

void MeshRenderer::OnTransformChanged() {
    Forget();
}

bool MeshRenderer::PlaceBox(Bounds& box) {
    Refresh();
    box = m_worldBox;
    return true;
}

Bounds MeshRenderer::bounds() const {
    auto* self = const_cast<MeshRenderer*>(this);
    self->Refresh();
    return m_worldBox;
}

void MeshRenderer::CollectDraws(const Camera&, std::vector<render::DrawItem>& out) {
    Refresh();
    MeshFilter* mf = m_filter;
    if (!mf || !mf->sharedMesh || mf->sharedMesh->vertexCount() == 0) return;
    const Mesh& mesh = *mf->sharedMesh;
    // Sub-mesh i goes with material i: of 3 sub-meshes with 2 materials the third is not drawn.
    int n = std::min(mesh.subMeshCount(), static_cast<int>(sharedMaterials.size()));
    for (int i = 0; i < n; ++i) {
        const Material* mat = sharedMaterials[static_cast<size_t>(i)].get();
        if (!mat || !mat->shader() || mesh.GetTriangles(i).empty()) continue;
        render::DrawItem d;
        d.mesh = &mesh;
        d.subMesh = i;
        d.material = mat;
        d.model = m_model;
        d.worldBounds = m_worldBox;
        d.queue = mat->renderQueue();
        out.push_back(d);
    }
}

}  // namespace engine
