#include "match/BotsControl.h"

#include "engine/physics/Collider.h"
#include "match/PLHUtil.h"

BotsControl* BotsControl::cs = nullptr;

static engine::ComponentType<BotZombie> kBotZombieType("BotZombie");
static engine::ComponentType<BotsControl> kBotsControlType("BotsControl");

void BotZombie::TakeDamage(int damage, int, const Vector3&, BotAITarget* attacker, float) {
    if (!attacker || health <= 0) return;
    health -= damage;
}

void BotsControl::BotHitboxAttack_SV(int slot, int hitbox, const Vector3& direction, int damage,
                                     float probability) {
    BotAISystem* system = BotAISystem::Instance;
    if (!system || !BotAISystem::DevMainPlayerBotTarget() || !cs) return;
    if (slot < 0 || slot >= BotAISystem::MaxCount) return;
    BotZombie* zombie = cs->zombies[static_cast<size_t>(slot)].get();
    if (!zombie) return;
    zombie->TakeDamage(damage, hitbox, direction, BotAISystem::DevMainPlayerBotTarget(), probability);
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
