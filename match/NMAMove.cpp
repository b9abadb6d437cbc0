/*
 * Steers a bot toward the local character and reports it to the server. Awake sets up the agent,
 * Update re-aims it, checks the line of sight and sends the messages, and Spawn moves it to a new
 * place. The navigation surface must exist by the time Awake runs, because it is looked for only
 * there; without an agent or a goal Update returns at once and sends nothing.
 */
#include "match/NMAMove.h"

#include "core/PlayerData.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "match/Controll.h"
#include "net/Client.h"

namespace {

// Everything but the player roots' layer, which would hide the character behind the bot's own box.
constexpr int kSightMask = ~(1 << 12);

// Looks where NavUtil::Generate puts the surface: on the group's parent, or on the group itself
// when it is a root.
bool HasNavSurface() {
    GameObject* world = GameObject::Find("solid_group_world");
    if (!world) return false;
    Transform* parent = world->transform()->parent();
    GameObject* owner = parent ? parent->gameObject() : world;
    return owner->GetComponent<engine::NavMeshSurface>() != nullptr;
}

}  // namespace

float NMAMove::StopDistance() {
    return Controll::gamemode == 1 ? 100.0f : 10.0f;
}

float NMAMove::AttackInterval() {
    return Controll::gamemode == 1 ? 2.0f : 0.5f;
}

void NMAMove::Awake() {
    tr = transform();
    // Without a mesh (no geometry group, or a voxel map) the bot stays where it is.
    if (!HasNavSurface()) return;
    auto* a = gameObject()->GetComponent<engine::NavMeshAgent>();
    if (!a) a = gameObject()->AddComponent<engine::NavMeshAgent>();
    a->height = kHeight;
    a->speed = kSpeed;
    a->acceleration = kAcceleration;
    a->angularSpeed = kAngularSpeed;
    a->updateRotation = true;
    agent = a;
    goal = Controll::goCharacter;
}

void NMAMove::Spawn(GameClass::PlayerData* p, float x, float y, float z) {
    Vector3 pos(x, y, z);
    engine::RaycastHit hit;
    // The ray starts 1 above the point and is 3 long, so for y = 10 it finds ground between 11 and
    // 8. Without a hit the given position stands.
    if (engine::Physics::Raycast(pos + Vector3(0, 1, 0), Vector3(0, -1, 0), hit, 3.0f,
                                 engine::Physics::kAllLayers, engine::QueryTriggerInteraction::Ignore))
        pos = hit.point;
    if (!p || !p->botagent) return;
    if (agent) {
        if (agent->enabled()) agent->isStopped = true;
        agent->SetVelocity(Vector3());
        // The agent stays disabled while the transform jumps and is enabled again at the new
        // place.
        agent->SetEnabled(false);
    }
    p->botagent->transform()->SetPosition(pos);
    if (agent) {
        agent->SetEnabled(true);
        agent->isStopped = false;
    }
    goal = Controll::goCharacter;
}

void NMAMove::RotateTowards(Transform* target) {
    if (!target) return;
    Vector3 dir = target->position() - tr->position();
    dir.y = 0;
    // Directly above or below the target no horizontal direction is left to look along.
    if (dir.sqrMagnitude() < 1e-8f) return;
    const Quaternion want = Quaternion::LookRotation(dir.normalized());
    // At a frame time of 0.01 s the factor is 0.5, half of the remaining turn.
    tr->SetRotation(Quaternion::Slerp(tr->rotation(), want, Time::deltaTime() * 50.0f));
}

void NMAMove::Update() {
    if (!agent || !goal) return;
    if (Time::time() < tUpdate) return;
    tUpdate = Time::time() + kUpdateInterval;
    // In a freeze the bot is halted and neither attack nor position is sent; the first pass
    // afterwards restores the speed.
    if (Controll::inFreeze) {
        agent->speed = 0;
        return;
    }
    agent->speed = kSpeed;
    agent->SetDestination(goal->transform()->position());
    if (botid < 0) return;

    int bits = kBitsForward;
    engine::RaycastHit hit;
    const Vector3 from = tr->position() + Vector3(0, 1, 0);
    const Vector3 to = goal->transform()->position() + Vector3(0, 1, 0);
    const bool hitSomething =
        engine::Physics::Linecast(from, to, hit, kSightMask, engine::QueryTriggerInteraction::Ignore);
    // A wall in between is hit first and is not the goal, so the bot does not see it.
    const bool inSight = hitSomething && ((hit.transform && hit.transform->gameObject() == goal.get()) ||
                                          (hit.collider && hit.collider->gameObject() == goal.get()));
    if (inSight) {
        if (hit.distance < StopDistance()) {
            agent->speed = 0;
            RotateTowards(goal->transform());
            bits = 0;
        }
        // Attacking needs sight but not StopDistance: with a limit of 10, a goal seen at 15 is
        // attacked while the bot runs on and reports kBitsForward.
        if (Time::time() > tUpdateAttack) {
            if (Client::cs && Controll::localid >= 0) Client::cs->send_botattack(botid);
            tUpdateAttack = Time::time() + AttackInterval();
        }
    }
    if (Client::cs) {
        tUpdateSend = Time::time();
        Client::cs->send_botpos(botid, tr->position(), tr->localEulerAngles().y, bits);
    }
}
