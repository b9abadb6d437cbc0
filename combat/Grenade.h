// Everything that flies after a throw or a drop: hand grenades and dropped weapons and items. A
// flying object falls under gravity, loses speed to friction, bounces off what its mask hits and
// rests once slower than 1 unit per second. Dropped items are never armed (ExplodeEffect -1); an
// armed impact grenade has its fuse cut at the first contact.
#pragma once

#include "core/EngineNames.h"

class Grenade : public Component {
public:
    static constexpr int levelcollisionmask = 512;

    // Loads the grenade sounds and explosion templates, each once.
    static void Init();

    int m_Type = 0;  // 0 high explosive, 1 smoke, 2 flash, 3 impact
    Vector3 m_Direction;
    float m_Force = 0;
    float m_Gravity = -9.81f;
    float m_Friction = 0.01f;
    float m_Bounce = 0;
    Vector3 m_CurrentVelocity{1, 0, 0};
    int m_Mask = levelcollisionmask;
    bool active = true;
    bool lastbounce = false;
    Vector3 startrot;
    float rx = 0, ry = 0;
    int uid = -1;
    int ExplodeEffect = -1;  // -1 no effect, 0 armed
    float tExplodeTime = 0;  // real time since start-up
    int BounceEffect = 0;    // 0 weapon bounce sound, 1 grenade bounce sound
    bool localrotation = true;

    void Start() override;
    void Update() override;
    // One flight step of `dt` seconds.
    void Step(float dt);
};
