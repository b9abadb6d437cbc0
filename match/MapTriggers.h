// Map entities of the classic maps: trigger volumes, the damage volume, spawn points for the player
// and for bots, checkpoints, and the offline markers the local server puts on breakables and on the
// bomb. Triggers and the damage volume react only to the local classic character (its layer and
// Controll::csPlayer); most of them act only offline (SV::cs set).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "engine/physics/Collider.h"
#include "match/CFuncBreakable.h"
#include "match/cebreakable.h"

class BotAI;

// Whether a collider entering a volume is the local classic character.
bool IsLocalCharacter(const engine::Collider* other, int layer);

// A trigger volume; the subclasses give DoTrigger its effect.
class CFuncTrigger : public Component {
public:
    int index = -1;
    std::string targetname, triggername;
    int m_LayerLocalPlayer = 13;
    virtual void DoTrigger(GameObject* other) { (void)other; }
    void OnTriggerEnter(engine::Collider* other) override;
};

// Saves the last checkpoint named `targetname` with the offline server.
class CFuncTriggerCheckpointSave : public CFuncTrigger {
public:
    void DoTrigger(GameObject* other) override;
};

// Ends a stage: hides itself.
class CFuncTriggerGameComplete : public CFuncTrigger {
public:
    void DoTrigger(GameObject* other) override;
};

// Starts the offline zombie game for the entering player, once.
class CFuncTriggerGameStart : public CFuncTrigger {
public:
    void DoTrigger(GameObject* other) override;
};

// Spawns the bots of the spawn points named `triggername` once, and raises OnAllSpawnsDead when
// the last of them dies. Deaths of other bots do not count.
class CFuncTriggerSpawn : public CFuncTrigger {
public:
    int _aliveSpawns = 0;
    bool activated = false;
    std::function<void()> OnAllSpawnsDead;
    std::vector<int> spawned;  // slots of the living bots it spawned

    void DoTrigger(GameObject* other) override;
    void OnBotDead(BotAI* bot, Vector3 direction);
    void OnDestroy() override;

private:
    void StopListening();
    int _deadListener = 0;  // token of the death listener while it listens
};

// A volume that sends the player back to the last checkpoint offline, every frame while inside.
class CFuncDamage : public Component {
public:
    int index = -1;
    int damage = 0;
    int m_LayerLocalPlayer = 13;
    bool PlayerInTrigger = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Update() override;
};

// A player spawn point; its transform is the place.
class CInfoSpawn : public Component {
public:
    int index = -1;
    int team = 0;
};

// A bot spawn point, fired by the spawn trigger whose triggername equals basename.
class CInfoSpawnMonster : public Component {
public:
    int index = -1;
    std::string basename;
    int preset = 0;
    int health = 100;
};

// A checkpoint; its position and yaw are the respawn point.
class CInfoCheckpoint : public Component {
public:
    int index = -1;
    std::string basename;
};

// Data only.
class CFuncTarget : public Component {
public:
    int index = -1;
    int health = 1;
    int angle = 0;
};

// Marks the offline bomb object.
class cebomb : public Component {};
