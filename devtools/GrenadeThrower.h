// A throw harness outside a match: the horizontal axis turns the aim, the vertical one changes the
// speed, markers show the arc at 45 degrees, "Fire1" throws a grenade flat along the aim and
// releasing 1 logs the two directions that reach a fixed target. Nothing in the client creates it.
#pragma once

#include <memory>
#include <vector>

#include "core/EngineNames.h"
#include "engine/scene/Template.h"

class GrenadeThrower : public Component {
public:
    float m_GrenadeRange = 30;  // flat range bounding the aiming speed
    float m_Gravity = -9.80665f;
    float m_TurningSpeed = 900;  // degrees per second per unit of the horizontal axis
    float m_RangeSpeed = 200;    // speed per second per unit of the vertical axis
    int m_NumTrajectoryPositions = 20;
    std::shared_ptr<Template> m_TrajectoryObject;
    float TrajectoryAimingTimeInterval = 0.3f;  // seconds of flight between two markers
    std::shared_ptr<Template> m_GrenadeObject;  // carries a Grenade
    float m_CurrentDesiredAngle = 0;            // yaw, -60..60
    float m_CurrentDesiredSpeed = 0;
    std::vector<Ref<GameObject>> m_TrajectoryObjects;

    void Start() override;
    void Update() override;
};
