/*
 * Builds a navigation mesh from collider geometry and keeps it registered with NavMesh while the
 * component is enabled. The component holds its own reference, so disabling only withdraws the
 * mesh and enabling offers the same one again without a rebuild. Destroying the component
 * withdraws the mesh and drops that reference.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
ComponentType<NavMeshSurface> kNavMeshSurfaceType("NavMeshSurface",
                                                  {
                                                      Field("layerMask", &NavMeshSurface::layerMask),
                                                      Field("agentRadius", &NavMeshSurface::agentRadius),
                                                      Field("agentHeight", &NavMeshSurface::agentHeight),
                                                      Field("agentClimb", &NavMeshSurface::agentClimb),
                                                      Field("agentSlope", &NavMeshSurface::agentSlope),
                                                  });
}  // namespace

bool NavMeshSurface::BuildNavMesh() {
    // The old mesh goes first, so a failed build leaves the surface with none.
    RemoveData();
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.agentSlope = agentSlope;
    m_data = NavMeshData::Build(CollectColliderGeometry(layerMask), s);
    // A mesh built while inactive is only kept; OnEnable adds it later.
    if (m_data && isActiveAndEnabled()) NavMesh::AddNavMeshData(m_data);
    return m_data != nullptr;
}

void NavMeshSurface::RemoveData() {
    if (!m_data) return;
    NavMesh::RemoveNavMeshData(m_data);
    m_data.reset();
}

void NavMeshSurface::OnEnable() {
    if (m_data) NavMesh::AddNavMeshData(m_data);
}

void NavMeshSurface::OnDisable() {
    if (m_data) NavMesh::RemoveNavMeshData(m_data);
}

void NavMeshSurface::OnDestroy() {
    RemoveData();
}

}  // namespace engine
