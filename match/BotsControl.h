// The offline zombie bots as far as the local server needs them: the zombies of the bot system's
// slots and the local hit on a bot. Their bodies come with the bot game.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/EngineNames.h"
#include "core/PlayerData.h"
#include "match/BotAISystem.h"

// A zombie bot in a slot of the bot system.
class BotZombie : public Component {
public:
    int health = 100;
    // The body's record with its hit boxes; the bot object is the body.
    std::shared_ptr<GameClass::PlayerObject> po;
    // The bot takes the damage from the attacker with the follow probability p.
    void TakeDamage(int damage, int hitbox, const Vector3& direction, BotAITarget* attacker, float p);
};

// The zombies of the bot system's slots (on the same object).
class BotsControl : public Component {
public:
    static BotsControl* cs;
    std::array<Ref<BotZombie>, BotAISystem::MaxCount> zombies;
    void Awake() override { cs = this; }
    void OnDestroy() override {
        if (cs == this) cs = nullptr;
    }
    // Called by the bot system on its first frame, and when its object goes.
    void Init() {}
    void Destroy() {}
    // A local hit on the bot in `slot`: nothing unless the local player is a registered target and
    // the slot has a zombie.
    static void BotHitboxAttack_SV(int slot, int hitbox, const Vector3& direction, int damage,
                                   float probability);
    // The bot slot and hit box of a collider: the first zombie in slot order with an active body
    // whose hit boxes hold the collider; none without a bot system.
    static std::optional<GameClass::HitData> GetHitData_SV(const engine::Collider* collider);
};
