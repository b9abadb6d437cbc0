/*
 * Turns input into an aim and an arc preview every frame, and throws on demand. Start creates the
 * markers; Update then works in order: yaw and speed, the markers along the resulting arc, and
 * last the throw, which therefore uses this frame's yaw. The adjustable speed shapes only the
 * preview, as the thrown grenade gets a fixed speed of its own.
 */
#include "devtools/GrenadeThrower.h"

#include <fmt/format.h>

#include <algorithm>

#include "combat/Grenade.h"
#include "engine/input/Input.h"
#include "engine/math/Trajectory.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

using engine::Input;
using engine::Trajectory;

// The two templates are not listed here, so they have to be set another way, the marker template
// before Start runs.
static engine::ComponentType<GrenadeThrower> kGrenadeThrowerType(
    "GrenadeThrower",
    {
        engine::Field("m_GrenadeRange", &GrenadeThrower::m_GrenadeRange),
        engine::Field("m_Gravity", &GrenadeThrower::m_Gravity),
        engine::Field("m_TurningSpeed", &GrenadeThrower::m_TurningSpeed),
        engine::Field("m_RangeSpeed", &GrenadeThrower::m_RangeSpeed),
        engine::Field("m_NumTrajectoryPositions", &GrenadeThrower::m_NumTrajectoryPositions),
        engine::Field("TrajectoryAimingTimeInterval", &GrenadeThrower::TrajectoryAimingTimeInterval),
    });

namespace {
std::string Vec(const Vector3& v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}
}  // namespace

void GrenadeThrower::Start() {
    m_CurrentDesiredAngle = 0;
    // The first Update clamps this, so with a lower range limit the preview opens at that limit.
    m_CurrentDesiredSpeed = 700;
    m_TrajectoryObjects.clear();
    if (!m_TrajectoryObject) return;
    for (int i = 0; i < m_NumTrajectoryPositions; ++i)
        m_TrajectoryObjects.emplace_back(engine::Instantiate(*m_TrajectoryObject));
}

void GrenadeThrower::Update() {
    const float dt = Time::deltaTime();
    const float speedLimit = Trajectory::SpeedForRange45(m_GrenadeRange, m_Gravity);
    m_CurrentDesiredAngle =
        std::clamp(m_CurrentDesiredAngle + dt * Input::GetAxis("Horizontal") * m_TurningSpeed, -60.0f, 60.0f);
    // The inner max keeps the upper bound at 0.5 or more, because std::clamp is undefined when its
    // bounds cross.
    m_CurrentDesiredSpeed = std::clamp(m_CurrentDesiredSpeed + dt * Input::GetAxis("Vertical") * m_RangeSpeed,
                                       0.5f, std::max(speedLimit, 0.5f));

    const Vector3 aim = Quaternion::AngleAxis(m_CurrentDesiredAngle, Vector3::up()) * Vector3(1, 0, 0);
    const Vector3 raised = Quaternion::AngleAxis(45, Vector3::Cross(aim, Vector3::up())) * aim;
    const Vector3 velocity = raised * m_CurrentDesiredSpeed;
    for (size_t i = 0; i < m_TrajectoryObjects.size(); ++i) {
        GameObject* marker = m_TrajectoryObjects[i].get();
        if (!marker) continue;
        // Marker i stands at flight time i * interval: with 20 markers 0.3 s apart, the last one
        // is at 5.7 s.
        const Vector3 p = Trajectory::PositionAt(Vector3::zero(), velocity, m_Gravity,
                                                 TrajectoryAimingTimeInterval * static_cast<float>(i));
        marker->transform()->SetPosition(p);
        if (i == 0) continue;
        // A marker can be turned only once its successor is placed, so the last one keeps its
        // rotation. A zero step has no direction and leaves the rotation alone.
        if (GameObject* previous = m_TrajectoryObjects[i - 1].get()) {
            const Vector3 step = p - previous->transform()->position();
            if (step.sqrMagnitude() > 0)
                previous->transform()->SetRotation(Quaternion::LookRotation(step.normalized()));
        }
    }

    if (m_GrenadeObject && Input::GetButtonDown("Fire1")) {
        const Vector3 throwVelocity = aim * 500.0f;
        Debug::Log("startVel: " + Vec(throwVelocity) +
                   " currdesiredspeed: " + fmt::format("{}", m_CurrentDesiredSpeed));
        GameObject* go = engine::Instantiate(*m_GrenadeObject, Vector3::zero(), Quaternion::identity());
        if (auto* g = go ? go->GetComponent<Grenade>() : nullptr) {
            // Set before the enable, so the grenade's first enabled frame already has this gravity
            // and velocity.
            g->m_Gravity = m_Gravity;
            g->m_CurrentVelocity = throwVelocity;
            g->SetEnabled(true);
        }
    }

    if (Input::GetKeyUp(engine::KeyCode::Alpha1)) {
        Vector3 dir1, dir2;
        const bool res =
            Trajectory::LaunchDirections(Vector3(1, 1, 0), Vector3(1, 1, 300), 500, m_Gravity, dir1, dir2);
        Debug::Log(fmt::format("res: {} dir1: {} {} {} dir2: {} {} {}", res ? "True" : "False", dir1.x,
                               dir1.y, dir1.z, dir2.x, dir2.y, dir2.z));
    }
}
