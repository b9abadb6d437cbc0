#include "match/BotsControl.h"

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
