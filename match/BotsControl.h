// The offline zombie bots as far as the local server needs them: the bot system object of a bot
// map, the targets bots hunt, and the local hit on a bot. The bots' brain, bodies and spawning come
// with the bot game.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/EngineNames.h"
#include "core/PlayerData.h"

// Something bots hunt, with its health.
class BotAITarget : public Component {
public:
    int health = 100;
};

// A zombie bot in a slot of the bot system.
class BotZombie : public Component {
public:
    int health = 100;
    // The body's record with its hit boxes; the bot object is the body.
    std::shared_ptr<GameClass::PlayerObject> po;
    // The bot takes the damage from the attacker with the follow probability p.
    void TakeDamage(int damage, int hitbox, const Vector3& direction, BotAITarget* attacker, float p);
};

// The bot system of a bot map (one per scene).
class BotAISystem : public Component {
public:
    static constexpr int MaxCount = 100;
    static BotAISystem* Instance;
    // The local player's target, once the game start trigger has registered it.
    Ref<BotAITarget> DevMainPlayerBotTarget;
    std::vector<Ref<BotAITarget>> targets;
    // Listeners of bot deaths (the bot's slot and the killing direction), by owner.
    std::vector<std::pair<Component*, std::function<void(int, Vector3)>>> OnBotDead;

    void AddBotTarget(BotAITarget* target);
    // A bot of type `preset` in the first free slot at the place, facing `yaw`; its slot, or -1
    // when every slot is taken or there is no bot control.
    int SpawnBot(int preset, Vector3 position, float yaw);
    // Health of a living bot; only positive values are taken.
    static void SetHealthAlive(BotZombie* bot, int health);
    void RaiseBotDead(int slot, Vector3 direction);
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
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
    // A local hit on the bot in `slot`: nothing unless the local player is a registered target and
    // the slot has a zombie.
    static void BotHitboxAttack_SV(int slot, int hitbox, const Vector3& direction, int damage,
                                   float probability);
    // The bot slot and hit box of a collider: the first zombie in slot order with an active body
    // whose hit boxes hold the collider; none without a bot system.
    static std::optional<GameClass::HitData> GetHitData_SV(const engine::Collider* collider);
};
