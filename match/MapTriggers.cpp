/*
 * Turns the local character's contact with map volumes into game events. CFuncTrigger filters the
 * collider and hands over to the virtual DoTrigger, whose overrides save a checkpoint, start the
 * zombie game, spawn bots or hide the trigger. Triggers find their checkpoints and spawn points by
 * comparing name strings over the scene's components. The spawn trigger then listens for bot
 * deaths until its own list is empty, while the damage volume keeps an inside flag that Update
 * polls. The static objects at the end register the component types and their fields by name.
 */
#include "match/MapTriggers.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "match/BotAISystem.h"
#include "match/CEntities.h"
#include "match/Controll.h"
#include "match/ExampleCharacterController.h"
#include "match/MainPlayerZombieGame.h"
#include "match/SV.h"

// Controll::csPlayer must be set as well, so without it the volumes ignore even a collider on the
// right layer.
bool IsLocalCharacter(const engine::Collider* other, int layer) {
    return other && other->gameObject()->layer == layer && Controll::csPlayer;
}

void CFuncTrigger::OnTriggerEnter(engine::Collider* other) {
    if (IsLocalCharacter(other, m_LayerLocalPlayer)) DoTrigger(other->gameObject());
}

void CFuncTriggerCheckpointSave::DoTrigger(GameObject*) {
    CInfoCheckpoint* found = nullptr;
    // The loop runs on after a match, so of several checkpoints with the same name the last one
    // visited wins. With no match nothing is saved.
    for (CInfoCheckpoint* c : SceneEntities<CInfoCheckpoint>())
        if (c->basename == targetname) found = c;
    if (found && SV::cs) SV::cs->SaveCheckpoint(found->gameObject());
}

void CFuncTriggerGameComplete::DoTrigger(GameObject*) {
    gameObject()->SetActive(false);
}

void CFuncTriggerGameStart::DoTrigger(GameObject* other) {
    // A BotAITarget already on the entering object means the game was started for it, so a second
    // start trigger adds no second target and does not refill the health.
    if (other && !other->GetComponent<BotAITarget>()) {
        auto* target = other->AddComponent<BotAITarget>();
        if (BotAISystem::Instance) BotAISystem::Instance->AddBotTarget(target);
        auto* game = other->AddComponent<MainPlayerZombieGame>();
        // Init has to come first: OnStartGame sets the health of the target that Init stored.
        game->Init(target);
        game->OnStartGame();
    }
    gameObject()->SetActive(false);
}

void CFuncTriggerSpawn::DoTrigger(GameObject*) {
    // The flag is never cleared here, so entering again cannot spawn a second wave or reset the
    // count of the first.
    if (activated) return;
    activated = true;
    _aliveSpawns = 0;
    spawned.clear();
    BotAISystem* system = BotAISystem::Instance;
    for (CInfoSpawnMonster* m : SceneEntities<CInfoSpawnMonster>()) {
        if (m->basename != triggername || !SV::cs || !system) continue;
        BotAI* bot = BotAISystem::SpawnBot(static_cast<BotAITypes>(m->preset), m->transform()->position(),
                                           m->transform()->eulerAngles().y);
        // A failed spawn is left out of both the list and the count. With three matching points
        // and one null bot, _aliveSpawns ends at 2 and spawned holds two slots.
        if (!bot) continue;
        bot->SetHealthAlive(static_cast<float>(m->health));
        spawned.push_back(bot->Index);
        ++_aliveSpawns;
    }
    // Token 0 stands for not listening, which keeps this to one subscription. The event brings
    // deaths of other bots too, so OnBotDead does the filtering.
    if (system && _deadListener == 0)
        _deadListener =
            system->OnBotDead.AddListener([this](BotAI* bot, Vector3 dir) { OnBotDead(bot, dir); });
}

void CFuncTriggerSpawn::OnBotDead(BotAI* bot, Vector3) {
    if (!activated || !bot) return;
    // Only the bots this trigger spawned count; a bot of another trigger dying is no news here.
    auto it = std::find(spawned.begin(), spawned.end(), bot->Index);
    if (it == spawned.end()) return;
    // List and count shrink together, and a repeated death of the same slot stops at the check
    // above. With two bots, the first death leaves 1 and returns; the second reaches 0 and goes
    // on.
    spawned.erase(it);
    --_aliveSpawns;
    if (_aliveSpawns != 0) return;
    StopListening();
    if (OnAllSpawnsDead) OnAllSpawnsDead();
}

void CFuncTriggerSpawn::StopListening() {
    // The system may be gone before the trigger is. The token is cleared either way, so the call
    // from OnDestroy after the last death does nothing.
    if (BotAISystem::Instance && _deadListener != 0)
        BotAISystem::Instance->OnBotDead.RemoveListener(_deadListener);
    _deadListener = 0;
}

void CFuncTriggerSpawn::OnDestroy() {
    StopListening();
}

void CFuncDamage::OnTriggerEnter(engine::Collider* other) {
    if (IsLocalCharacter(other, m_LayerLocalPlayer)) PlayerInTrigger = true;
}

void CFuncDamage::OnTriggerExit(engine::Collider* other) {
    if (IsLocalCharacter(other, m_LayerLocalPlayer)) PlayerInTrigger = false;
}

void CFuncDamage::Update() {
    // The full damage value is passed on every frame, with no scaling by frame time.
    if (PlayerInTrigger && SV::cs) SV::cs->SetDamage(damage);
}

// clang-format off
static engine::ComponentType<CFuncTrigger> kCFuncTriggerType("CFuncTrigger", {
    engine::Field("index", &CFuncTrigger::index),
    engine::Field("targetname", &CFuncTrigger::targetname),
    engine::Field("triggername", &CFuncTrigger::triggername),
});
static engine::ComponentType<CFuncTriggerCheckpointSave> kCheckpointSaveType("CFuncTriggerCheckpointSave", {
    engine::Field("index", &CFuncTriggerCheckpointSave::index),
    engine::Field("targetname", &CFuncTriggerCheckpointSave::targetname),
    engine::Field("triggername", &CFuncTriggerCheckpointSave::triggername),
});
static engine::ComponentType<CFuncTriggerGameComplete> kGameCompleteType("CFuncTriggerGameComplete", {
    engine::Field("index", &CFuncTriggerGameComplete::index),
    engine::Field("targetname", &CFuncTriggerGameComplete::targetname),
    engine::Field("triggername", &CFuncTriggerGameComplete::triggername),
});
static engine::ComponentType<CFuncTriggerGameStart> kGameStartType("CFuncTriggerGameStart", {
    engine::Field("index", &CFuncTriggerGameStart::index),
    engine::Field("targetname", &CFuncTriggerGameStart::targetname),
    engine::Field("triggername", &CFuncTriggerGameStart::triggername),
});
// The run-time state (activated, spawned, _aliveSpawns) is not registered as fields.
static engine::ComponentType<CFuncTriggerSpawn> kTriggerSpawnType("CFuncTriggerSpawn", {
    engine::Field("index", &CFuncTriggerSpawn::index),
    engine::Field("targetname", &CFuncTriggerSpawn::targetname),
    engine::Field("triggername", &CFuncTriggerSpawn::triggername),
});
static engine::ComponentType<CFuncDamage> kCFuncDamageType("CFuncDamage", {
    engine::Field("index", &CFuncDamage::index),
    engine::Field("damage", &CFuncDamage::damage),
});
static engine::ComponentType<CInfoSpawn> kCInfoSpawnType("CInfoSpawn", {
    engine::Field("index", &CInfoSpawn::index),
    engine::Field("team", &CInfoSpawn::team),
});
// preset is kept as a plain int and cast to BotAITypes when the spawn trigger fires.
static engine::ComponentType<CInfoSpawnMonster> kCInfoSpawnMonsterType("CInfoSpawnMonster", {
    engine::Field("index", &CInfoSpawnMonster::index),
    engine::Field("basename", &CInfoSpawnMonster::basename),
    engine::Field("preset", &CInfoSpawnMonster::preset),
    engine::Field("health", &CInfoSpawnMonster::health),
});
static engine::ComponentType<CInfoCheckpoint> kCInfoCheckpointType("CInfoCheckpoint", {
    engine::Field("index", &CInfoCheckpoint::index),
    engine::Field("basename", &CInfoCheckpoint::basename),
});
static engine::ComponentType<CFuncTarget> kCFuncTargetType("CFuncTarget", {
    engine::Field("index", &CFuncTarget::index),
    engine::Field("health", &CFuncTarget::health),
    engine::Field("angle", &CFuncTarget::angle),
});
static engine::ComponentType<cebomb> kCebombType("cebomb");
// clang-format on
