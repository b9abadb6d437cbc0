// The zombie look of the offline bots: listens to the bot system on its object, gives every spawned
// bot one of four zombie bodies, runs the bodies after the bots, turns dead bots into ragdolls, and
// maps the local weapon's hits onto bots.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "core/EngineNames.h"
#include "core/PlayerData.h"
#include "match/BotAISystem.h"
#include "match/BotZombie.h"

namespace engine {
class Collider;
}

class BotsControl : public Component {
public:
    static constexpr int kSkins = 4;
    static constexpr std::array<const char*, kSkins> kBodyPaths = {
        "player/prefab/player_w_gho_z_prefab", "player/prefab/player_w_grl_z_prefab",
        "player/prefab/player_w_gsg_z_prefab", "player/prefab/player_w_mil_z_prefab"};
    // Draws of a body before the last one is taken again.
    static constexpr int kMaxBodyDraws = 50;

    static BotsControl* Instance;

    std::array<Ref<BotZombie>, BotAISystem::MaxCount> _botsView;
    std::array<std::shared_ptr<Template>, kSkins> _prefabs;
    int _lastSpawnedPrefabIndex = 0;

    void Awake() override;
    void OnDestroy() override;

    // Called by the bot system on its first frame, and when its object goes.
    void Init();
    void Destroy();

    // The body of a bot slot: drawn from a generator seeded with the slot, never the body spawned
    // last unless 50 draws all gave it.
    int GetBotPrefabRandomIndex(int slot);
    BotZombie* GetBotView(int slot) const;

    void OnBotSpawn(BotAI* bot);
    void OnBotMoveState(BotAI* bot);
    void OnBotHasFoundTarget(BotAI* bot);
    void OnBotAttack(BotAI* bot);
    void OnBotDamage(BotAI* bot);
    void OnBotDead(BotAI* bot, const Vector3& direction);
    void OnCustomUpdate();

    // A local hit on the bot in `slot`: nothing unless the local player is a registered target and
    // the slot has a zombie.
    static void BotHitboxAttack_SV(int slot, int hitbox, const Vector3& direction, int damage,
                                   float probability);
    // The bot slot and hit box of a collider: the first zombie in slot order with an active body
    // whose hit boxes hold the collider; none without a bot system.
    static std::optional<GameClass::HitData> GetHitData_SV(const engine::Collider* collider);

private:
    void Unsubscribe();
    Ref<BotAISystem> _system;
    std::array<int, 7> _tokens{};
};
