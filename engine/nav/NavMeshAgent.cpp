/*
 * Ties each agent component to an agent slot in a Detour crowd and copies state between them every
 * step. Place claims a slot on the current mesh and Leave gives it up; between the two, the mesh
 * pointer and slot index are valid together and the other methods work through them.
 * NavSystem::Step first lets each agent place itself and push its limits, then advances the
 * crowds, then writes the resulting positions and headings to the transforms. The last position
 * written is remembered, which is how a transform moved by other code is told apart from the
 * agent's own movement.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// isStopped is not in this table, so whatever works from the table does not see it.
ComponentType<NavMeshAgent> kNavMeshAgentType("NavMeshAgent",
                                              {
                                                  Field("speed", &NavMeshAgent::speed),
                                                  Field("acceleration", &NavMeshAgent::acceleration),
                                                  Field("angularSpeed", &NavMeshAgent::angularSpeed),
                                                  Field("stoppingDistance", &NavMeshAgent::stoppingDistance),
                                                  Field("radius", &NavMeshAgent::radius),
                                                  Field("height", &NavMeshAgent::height),
                                                  Field("updateRotation", &NavMeshAgent::updateRotation),
                                              });

// A transform further than this from where the agent left it was moved from outside.
constexpr float kMovedOutside = 1e-3f;

// Has to run before std::max or std::clamp, since a NaN passes through both. Infinity takes the
// fallback too, so an infinite speed counts as 0.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// The agent list holds plain pointers, so the agent must be off it before it dies. Both calls do
// nothing if OnDisable has already run.
NavMeshAgent::~NavMeshAgent() {
    Leave();
    nav::NavSystem::RemoveAgent(this);
}

void NavMeshAgent::OnEnable() {
    nav::NavSystem::AddAgent(this);
    // The result can be ignored: an agent that finds no mesh here stays registered and tries again
    // at each step.
    Place(transform()->position());
}

void NavMeshAgent::OnDisable() {
    Leave();
    nav::NavSystem::RemoveAgent(this);
}

// Leaves the present slot first, so a failed placement ends with the agent off the mesh, and a
// successful one starts without a target.
bool NavMeshAgent::Place(const Vector3& position) {
    Leave();
    NavMeshData* data = NavMesh::Current();
    if (!data) return false;
    nav::MeshImpl& m = data->impl();
    Vector3 p;
    if (!m.Nearest(position, nav::kPlaceHalfExtents, &p)) return false;
    dtCrowdAgentParams params{};
    // With maxAgentRadius at its default of 2, a radius of 3 is cut to 2. The ranges below follow
    // the clamped value: radius 0.5 gives a collision range of 6 and an optimization range of 15.
    params.radius = std::clamp(Finite(radius, 0.5f), 0.0f, m.maxAgentRadius);
    params.height = std::max(Finite(height, 2.0f), 0.01f);
    params.maxAcceleration = std::max(Finite(acceleration, 0.0f), 0.0f);
    params.maxSpeed = isStopped ? 0.0f : std::max(Finite(speed, 0.0f), 0.0f);
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 3;
    const int idx = m.crowd->addAgent(nav::Ptr(p), &params);
    // The crowd returns -1 when it has no free slot; nothing has been recorded on the agent by
    // then.
    if (idx < 0) return false;
    m_mesh = data;
    m_index = idx;
    m_hasTarget = false;
    transform()->SetPosition(p);
    // Must match what was just put in the transform, or the next step would take the snap onto the
    // mesh for an outside move and place the agent again.
    m_written = p;
    return true;
}

// May be called repeatedly, as the guard skips an agent without a slot. The mesh must still be
// alive here, because the slot is returned to its crowd.
void NavMeshAgent::Leave() {
    if (m_mesh && m_index >= 0) m_mesh->impl().crowd->removeAgent(m_index);
    m_mesh = nullptr;
    m_index = -1;
    m_hasTarget = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isOnNavMesh() || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
        return false;
    nav::MeshImpl& m = m_mesh->impl();
    Vector3 p;
    const dtPolyRef ref = m.Nearest(target, nav::kPlaceHalfExtents, &p);
    if (!ref || !m.crowd->requestMoveTarget(m_index, ref, nav::Ptr(p))) return false;
    // Keeps the point on the mesh, not the one asked for, so the target can be requested again
    // after a new placement. A refused request returns earlier and leaves the previous target in
    // force.
    m_destination = p;
    m_hasTarget = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (isOnNavMesh()) m_mesh->impl().crowd->resetMoveTarget(m_index);
    m_hasTarget = false;
}

// The mesh is searched before Place is called because Place gives up the old slot at once. A
// target far from the mesh therefore leaves the agent where it was, with its path intact. A
// successful warp drops the destination.
bool NavMeshAgent::Warp(const Vector3& position) {
    if (!isActiveAndEnabled()) return false;
    NavMeshData* data = NavMesh::Current();
    if (!data || !data->impl().Nearest(position, nav::kPlaceHalfExtents, nullptr)) return false;
    return Place(position);
}

Vector3 NavMeshAgent::velocity() const {
    if (!isOnNavMesh()) return Vector3::zero();
    return nav::Vec(m_mesh->impl().crowd->getAgent(m_index)->vel);
}

// Overwrites the crowd's current velocity only. The next crowd update steers from it towards the
// velocity it wants, within maxAcceleration. Non-finite input is refused because it would spread
// into the agent's position.
void NavMeshAgent::SetVelocity(const Vector3& v) {
    if (!isOnNavMesh() || !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
    dtCrowdAgent* a = m_mesh->impl().crowd->getEditableAgent(m_index);
    a->vel[0] = v.x;
    a->vel[1] = v.y;
    a->vel[2] = v.z;
}

Vector3 NavMeshAgent::nextPosition() const {
    if (!isOnNavMesh()) return transform()->position();
    return nav::Vec(m_mesh->impl().crowd->getAgent(m_index)->npos);
}

// The crowd works on a request during its updates, so this holds from SetDestination until the
// target becomes valid or fails.
bool NavMeshAgent::pathPending() const {
    if (!isOnNavMesh() || !m_hasTarget) return false;
    const dtCrowdAgent* a = m_mesh->impl().crowd->getAgent(m_index);
    return a->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    if (!isOnNavMesh() || !m_hasTarget) return false;
    return m_mesh->impl().crowd->getAgent(m_index)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Infinity means the distance is not known, either off the mesh or with a target but no valid path
// yet; 0 means there is no target. Callers testing for arrival should not read 0 as having reached
// something.
float NavMeshAgent::remainingDistance() const {
    if (!isOnNavMesh()) return Mathf::Infinity;
    if (!m_hasTarget) return 0;
    if (!hasPath()) return Mathf::Infinity;
    nav::MeshImpl& m = m_mesh->impl();
    const dtCrowdAgent* a = m.crowd->getAgent(m_index);
    const dtPathCorridor& c = a->corridor;
    float corners[nav::kMaxCorners * 3];
    int n = 0;
    // Straightens the corridor from the agent's present position, so the length shrinks as it
    // walks. If no corners come out, the direct distance to the corridor's target is used instead.
    if (dtStatusFailed(m.query->findStraightPath(a->npos, c.getTarget(), c.getPath(), c.getPathCount(),
                                                 corners, nullptr, nullptr, &n, nav::kMaxCorners)) ||
        n == 0)
        return Vector3::Distance(nav::Vec(a->npos), nav::Vec(c.getTarget()));
    // Detour gives the start as the first corner, which adds about nothing. From (0, 0, 0) through
    // (3, 0, 0) to (3, 0, 4) the sum is 3 + 4 = 7.
    float d = 0;
    Vector3 prev = nav::Vec(a->npos);
    for (int i = 0; i < n; ++i) {
        const Vector3 p = nav::Vec(&corners[i * 3]);
        d += Vector3::Distance(prev, p);
        prev = p;
    }
    return d;
}

void NavMeshAgent::PushParams() {
    if (!isOnNavMesh()) return;
    dtCrowd& crowd = *m_mesh->impl().crowd;
    // Starts from the crowd's own copy so that the ranges, flags and weights chosen in Place are
    // carried over.
    dtCrowdAgentParams params = crowd.getAgent(m_index)->params;
    params.radius = std::clamp(Finite(radius, 0.5f), 0.0f, m_mesh->impl().maxAgentRadius);
    params.height = std::max(Finite(height, 2.0f), 0.01f);
    params.maxAcceleration = std::max(Finite(acceleration, 0.0f), 0.0f);
    // Recomputed at every step, so braking undoes itself: with stoppingDistance 1, a remaining
    // distance of 0.8 sets the limit to 0, and a new target 5 away restores the full speed.
    float maxSpeed = std::max(Finite(speed, 0.0f), 0.0f);
    // Arrived (or told to stop): brake, keeping the path.
    if (isStopped || (m_hasTarget && hasPath() && remainingDistance() <= std::max(stoppingDistance, 0.0f)))
        maxSpeed = 0;
    params.maxSpeed = maxSpeed;
    crowd.updateAgentParameters(m_index, &params);
}

void NavMeshAgent::Move(float dt) {
    if (!isOnNavMesh()) return;
    const dtCrowdAgent* a = m_mesh->impl().crowd->getAgent(m_index);
    const Vector3 p = nav::Vec(a->npos);
    transform()->SetPosition(p);
    m_written = p;
    if (!updateRotation) return;
    // The vertical part is dropped so that slopes do not tilt the object. Below 0.1 m/s (0.01
    // squared) the heading is mostly noise and the rotation is kept.
    Vector3 flat(a->vel[0], 0, a->vel[2]);
    if (flat.sqrMagnitude() < 0.01f) return;
    // The turn is limited per step: angularSpeed 120 with dt 0.02 allows at most 2.4.
    const Quaternion want = Quaternion::LookRotation(flat.normalized());
    transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), want,
                                                       std::max(Finite(angularSpeed, 0.0f), 0.0f) * dt));
}

// The frame step of every enabled agent, given access by friendship.
class NavAgentStep {
public:
    // An agent off the mesh only tries to get on it; Place already hands over the current limits,
    // so PushParams can wait for the next step.
    static void Before(NavMeshAgent& a) {
        if (!a.isOnNavMesh()) {
            a.Place(a.transform()->position());
            return;
        }
        if ((a.transform()->position() - a.m_written).sqrMagnitude() > kMovedOutside * kMovedOutside) {
            const Vector3 dest = a.m_destination;
            // Place clears the target flag, so it is saved first and the destination requested
            // again from the new position.
            const bool had = a.m_hasTarget;
            if (a.Place(a.transform()->position()) && had) a.SetDestination(dest);
        }
        a.PushParams();
    }
    static void After(NavMeshAgent& a, float dt) { a.Move(dt); }
    static NavMeshData* Mesh(const NavMeshAgent& a) { return a.m_mesh; }
    static void Drop(NavMeshAgent& a) { a.Leave(); }
};

namespace nav {

namespace {
// Created on first use, so it does not depend on the initialization order of other globals. The
// entries are not owned.
std::vector<NavMeshAgent*>& Agents() {
    static std::vector<NavMeshAgent*> agents;
    return agents;
}
}  // namespace

// This list shares ownership of the meshes, and its order matters: the last entry is the one
// queries and new placements use.
std::vector<std::shared_ptr<NavMeshData>>& NavSystem::Meshes() {
    static std::vector<std::shared_ptr<NavMeshData>> meshes;
    return meshes;
}

void NavSystem::AddAgent(NavMeshAgent* a) {
    auto& v = Agents();
    // A second entry would make the agent turn twice per step.
    if (std::find(v.begin(), v.end(), a) == v.end()) v.push_back(a);
}

void NavSystem::RemoveAgent(NavMeshAgent* a) {
    auto& v = Agents();
    v.erase(std::remove(v.begin(), v.end(), a), v.end());
}

// Dropping an agent changes only that agent and its crowd slot, never the list being walked. The
// agents stay registered and look for the then current mesh at the next step.
void NavSystem::MeshRemoved(NavMeshData* data) {
    for (NavMeshAgent* a : Agents())
        if (NavAgentStep::Mesh(*a) == data) NavAgentStep::Drop(*a);
}

void NavSystem::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // Copies: placing an agent may move its object and so call back into scripts.
    const std::vector<NavMeshAgent*> agents = Agents();
    for (NavMeshAgent* a : agents) NavAgentStep::Before(*a);
    // All listed meshes advance, not just the newest, because agents placed earlier stay on the
    // mesh they joined.
    for (auto& mesh : Meshes()) mesh->impl().crowd->update(dt, nullptr);
    // Agents that found no place have no mesh and keep their transform untouched.
    for (NavMeshAgent* a : Agents())
        if (NavAgentStep::Mesh(*a)) NavAgentStep::After(*a, dt);
}

}  // namespace nav

}  // namespace engine
