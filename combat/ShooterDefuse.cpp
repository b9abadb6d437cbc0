// Finding and defusing the bomb in the bomb mode. Only team 0 defuses. Online the game server is
// told what the player looks at and decides the rest; offline only the HUD's defuse bar is driven.
#include "combat/CombatHooks.h"
#include "combat/Shooter.h"
#include "core/PlayerData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "match/CEntities.h"
#include "match/Controll.h"
#include "match/MapTriggers.h"
#include "match/PLH.h"
#include "net/Client.h"

namespace {

constexpr int kBombMode = 2;

// Searches upward from the collider's object, so a hit on a child part still finds the component
// on its parent. Null when the ray met no collider.
template <class T>
T* HitComponent(const engine::RaycastHit& h) {
    return h.collider ? h.collider->gameObject()->GetComponentInParent<T>() : nullptr;
}

bool Online() {
    return Client::cs && !Client::cs->isOffline();
}

}  // namespace

void Shooter::StartDefuse() {
    inDefuse = true;
    CombatHooks::defuseBar(0);
}

void Shooter::ContinueDefuse() {
    CombatHooks::defuseBar(1);
}

void Shooter::StopDefuse() {
    inDefuse = false;
    CombatHooks::defuseBar(2);
}

void Shooter::UpdateDefuse() {
    if (Controll::gamemode != kBombMode) return;
    engine::Camera* cam = Controll::GetCamera();
    if (!cam) return;
    // A missing local slot counts as team 0.
    const GameClass::PlayerData* local = PLH::Get(Controll::localid);
    if (local && local->team == 1) return;
    const Vector3 eye = cam->transform()->position(), ahead = cam->transform()->forward();
    const bool online = Online();

    if (!BombFound) {
        engine::RaycastHit far;
        // Sent again on each frame the bomb is in view within 256 units, until BombFound becomes
        // true; nothing in this function sets it.
        if (engine::Physics::Raycast(eye, ahead, far, 256.0f, layerMask2) && online &&
            HitComponent<CEntBomb>(far))
            Client::cs->send_bombfound();
    }

    // Defusing needs a player standing still. Any movement skips this block and reaches the cancel
    // at the end in the same frame, without waiting for the timer.
    if (Controll::speed <= 0) {
        const float now = Time::time();
        // Looks ten times a second: after a check at 5.0 s the next is at 5.1. Between checks
        // inDefuse stays as it is.
        if (now < tDefuseUpdate) return;
        tDefuseUpdate = now + 0.1f;
        engine::RaycastHit near;
        if (engine::Physics::Raycast(eye, ahead, near, 2.0f, layerMask2)) {
            if (!online) {
                if (HitComponent<cebomb>(near)) {
                    if (inDefuse)
                        ContinueDefuse();
                    else
                        StartDefuse();
                } else if (inDefuse) {
                    StopDefuse();
                }
            } else if (auto* bomb = HitComponent<CEntBomb>(near)) {
                // The bomb's uid is sent once, when the look begins; -1 later tells the server
                // that it ended.
                if (!inDefuse) {
                    Client::cs->send_entbomb(bomb->uid);
                    inDefuse = true;
                }
            } else if (inDefuse) {
                Client::cs->send_entbomb(-1);
                inDefuse = false;
            }
            // Any hit within 2 units has been dealt with above, so the cancel below must not run.
            return;
        }
    }

    // Reached when the player moves or the short ray meets nothing; the flag makes the end be
    // reported only once.
    if (!inDefuse) return;
    if (online) {
        Client::cs->send_entbomb(-1);
        inDefuse = false;
    } else {
        StopDefuse();
    }
}
