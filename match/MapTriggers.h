// Map entities of the offline maps: trigger volumes, the damage volume, spawn points for the player
// and for bots, checkpoints, and the offline markers the local server puts on breakables and on the
// bomb. So far their scene fields; what the triggers do when the player enters comes with the map
// entities.
#pragma once

#include <string>

#include "core/EngineNames.h"
#include "match/CFuncBreakable.h"
#include "match/cebreakable.h"

// A trigger volume; the subclasses give DoTrigger its effect.
class CFuncTrigger : public Component {
public:
    int index = -1;
    std::string targetname, triggername;
    int m_LayerLocalPlayer = 13;
    virtual void DoTrigger(GameObject* other) { (void)other; }
};

class CFuncTriggerCheckpointSave : public CFuncTrigger {};
class CFuncTriggerGameComplete : public CFuncTrigger {};
class CFuncTriggerGameStart : public CFuncTrigger {};

class CFuncTriggerSpawn : public CFuncTrigger {
public:
    int _aliveSpawns = 0;
    bool activated = false;
};

// A volume that sends the player back to the last checkpoint offline.
class CFuncDamage : public Component {
public:
    int index = -1;
    int damage = 0;
    int m_LayerLocalPlayer = 13;
    bool PlayerInTrigger = false;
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

// Marks the offline bomb object.
class cebomb : public Component {};
