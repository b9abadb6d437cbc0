#include "match/BotsControl.h"

#include <fmt/format.h>

#include "engine/physics/Collider.h"
#include "match/PLHUtil.h"

BotAISystem* BotAISystem::Instance = nullptr;
BotsControl* BotsControl::cs = nullptr;

static engine::ComponentType<BotAITarget> kBotAITargetType("BotAITarget");
static engine::ComponentType<BotZombie> kBotZombieType("BotZombie");
static engine::ComponentType<BotAISystem> kBotAISystemType("BotAISystem");
static engine::ComponentType<BotsControl> kBotsControlType("BotsControl");

void BotZombie::TakeDamage(int damage, int, const Vector3&, BotAITarget* attacker, float) {
    if (!attacker || health <= 0) return;
    health -= damage;
}

void BotsControl::BotHitboxAttack_SV(int slot, int hitbox, const Vector3& direction, int damage,
                                     float probability) {
    BotAISystem* system = BotAISystem::Instance;
    if (!system || !system->DevMainPlayerBotTarget || !cs) return;
    if (slot < 0 || slot >= BotAISystem::MaxCount) return;
    BotZombie* zombie = cs->zombies[static_cast<size_t>(slot)].get();
    if (!zombie) return;
    zombie->TakeDamage(damage, hitbox, direction, system->DevMainPlayerBotTarget.get(), probability);
}

void BotAISystem::AddBotTarget(BotAITarget* target) {
    if (!target) return;
    targets.push_back(target);
    if (!DevMainPlayerBotTarget) DevMainPlayerBotTarget = target;
}

int BotAISystem::SpawnBot(int preset, Vector3 position, float yaw) {
    BotsControl* control = BotsControl::cs;
    if (!control) return -1;
    for (size_t i = 0; i < control->zombies.size(); ++i) {
        if (control->zombies[i]) continue;
        GameObject* go = GameObject::Create(fmt::format("bot_{}_{}", preset, i));
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(Vector3(0, yaw, 0));
        control->zombies[i] = go->AddComponent<BotZombie>();
        return static_cast<int>(i);
    }
    return -1;
}

void BotAISystem::SetHealthAlive(BotZombie* bot, int health) {
    if (bot && health > 0) bot->health = health;
}

void BotAISystem::RaiseBotDead(int slot, Vector3 direction) {
    // A listener may leave the list while it runs.
    const auto listeners = OnBotDead;
    for (const auto& l : listeners) l.second(slot, direction);
}

std::optional<GameClass::HitData> BotsControl::GetHitData_SV(const engine::Collider* collider) {
    if (!BotAISystem::Instance || !cs || !collider) return std::nullopt;
    const Transform* tr = collider->transform();
    for (int slot = 0; slot < BotAISystem::MaxCount; ++slot) {
        const BotZombie* zombie = cs->zombies[static_cast<size_t>(slot)].get();
        if (!zombie || !zombie->po || !zombie->gameObject()->activeInHierarchy()) continue;
        const int hb = PLHUtil::GetTransformId(zombie->po.get(), tr);
        if (hb >= 0) return GameClass::HitData(slot, hb);
    }
    return std::nullopt;
}
