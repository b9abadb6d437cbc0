// The navigation agent of a bot slot the game server hands to this client: it chases the local
// character over the map's navigation mesh and reports the bot's position and its attacks on the
// character back to the server, at most every 0.05 s.
#pragma once

#include "core/EngineNames.h"
#include "engine/nav/NavMeshAgent.h"

namespace GameClass {
class PlayerData;
}

class NMAMove : public Component {
public:
    static constexpr float kHeight = 1.95f;
    static constexpr float kSpeed = 5.0f;
    static constexpr float kAcceleration = 100.0f;
    static constexpr float kAngularSpeed = 1000.0f;
    static constexpr float kUpdateInterval = 0.05f;
    // Bits of the position report: running forward.
    static constexpr int kBitsForward = 4;

    Ref<GameObject> goal;
    float tUpdate = 0;
    float tUpdateSend = 0;
    Ref<engine::NavMeshAgent> agent;
    int botid = -1;
    Ref<Transform> tr;
    float tUpdateAttack = 0;

    void Awake() override;
    void Update() override;
    // The server respawned the slot at (x, y, z): the agent is put down on the ground there.
    void Spawn(GameClass::PlayerData* p, float x, float y, float z);
    // Turns the object toward the target over the horizontal plane.
    void RotateTowards(Transform* target);

    // How far a visible goal may be before the bot stops to attack, and the time between attacks.
    static float StopDistance();
    static float AttackInterval();
};
