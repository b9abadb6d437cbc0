#include "combat/Grenade.h"

#include <cmath>

#include "engine/physics/Physics.h"

static engine::ComponentType<Grenade> kGrenadeType("Grenade");

void Grenade::Init() {}

void Grenade::Start() {
    Init();
    startrot = transform()->localEulerAngles();
}

void Grenade::Update() {
    if (active) Step(Time::deltaTime());
}

void Grenade::Step(float dt) {
    m_CurrentVelocity = m_CurrentVelocity + (Vector3() - m_CurrentVelocity) * std::min(1.0f, dt * m_Friction);
    const Vector3 from = transform()->position();
    const Vector3 to = from + m_CurrentVelocity * dt;
    m_CurrentVelocity.y += m_Gravity * dt;
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(from, to, hit, m_Mask) &&
        !engine::Physics::Linecast(from + Vector3(0, 0.1f, 0), to, hit, m_Mask)) {
        transform()->SetPosition(to);
        lastbounce = false;
        return;
    }
    if (m_Type == 3 && ExplodeEffect >= 0) tExplodeTime = 0;
    m_Direction = Vector3::Reflect(m_Direction, hit.normal);
    m_Force *= m_Bounce;
    m_CurrentVelocity = m_Direction * m_Force;
    transform()->SetPosition(hit.point);
    if (m_CurrentVelocity.magnitude() < 1.0f) {
        m_CurrentVelocity = Vector3();
        active = false;
    }
    if (hit.normal.y > 0.99f) {
        const float yaw = rx >= 270.0f && rx <= 289.9f ? startrot.y + 180.0f : startrot.y;
        const Vector3 e = transform()->localEulerAngles();
        transform()->SetLocalEulerAngles(Vector3(e.x, yaw, e.z));
    }
    lastbounce = true;
}
