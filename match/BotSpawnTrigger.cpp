/*
 * Turns a bot target's entry into one round of spawns, handing each spawner's type, position and
 * yaw to the bot system.
 */
#include "match/BotSpawnTrigger.h"

#include "engine/physics/Collider.h"
#include "match/BotAISystem.h"

// clang-format off
static engine::ComponentType<BotSpawner> kBotSpawnerType("BotSpawner", {
    engine::Field("AIType", &BotSpawner::AIType),
});
static engine::ComponentType<BotSpawnTrigger> kBotSpawnTriggerType("BotSpawnTrigger", {
    engine::Field("_spawners", &BotSpawnTrigger::_spawners),
});
// clang-format on

void BotSpawnTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // The target must sit on the collider's own object; parents are not searched.
    auto* target = other->gameObject()->GetComponent<BotAITarget>();
    if (!target) return;
    target->SetHealth(100);
    for (const Ref<BotSpawner>& s : _spawners) {
        if (!s) continue;
        Transform* t = s->transform();
        BotAISystem::SpawnBot(s->AIType, t->position(), t->eulerAngles().y);
    }
    // Keeps the volume from firing again until something reactivates it.
    gameObject()->SetActive(false);
}
