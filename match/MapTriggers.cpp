#include "match/MapTriggers.h"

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
static engine::ComponentType<cebomb> kCebombType("cebomb");
// clang-format on
