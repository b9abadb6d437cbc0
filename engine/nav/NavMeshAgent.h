// A navigation agent: moves its object over the current navigation mesh toward a destination,
// steered with the other agents of the mesh so that they keep apart. The agent owns its object's
// position (and, with updateRotation, its yaw) while it is on a mesh; a position set on the
// transform from outside moves the agent there. While disabled it is off the mesh and the object
// may be placed anywhere; enabling it again puts it on the mesh where the object now is.
//
// Agents move once a frame, after the fixed steps, by the frame's delta time.
#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMeshData;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // m/s
    float acceleration = 8.0f;    // m/s²
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0;   // the agent stops this far from its destination
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;
    bool isStopped = false;  // keeps the path but brakes to a halt

    ~NavMeshAgent() override;

    // Asks for a path to the point of the mesh nearest to `target`; false when the agent is not on
    // a mesh or the target is near no mesh.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return m_destination; }
    // Forgets the path; the agent brakes where it is.
    void ResetPath();

    // Moves the agent to the point of the mesh nearest to `position` at once, without a path;
    // false (and nothing moved) when no mesh is near.
    bool Warp(const Vector3& position);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Along the path's corners to the destination; infinity while the path is not known.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    bool isOnNavMesh() const { return m_index >= 0; }
    Vector3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavAgentStep;
    bool Place(const Vector3& position);
    void Leave();
    void PushParams();
    void Move(float dt);

    NavMeshData* m_mesh = nullptr;
    int m_index = -1;
    bool m_hasTarget = false;
    Vector3 m_destination;
    Vector3 m_written;  // the position the agent last gave its object
};

}  // namespace engine
