// The offline local server: present only in offline play.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/EngineNames.h"
#include "core/PlayerData.h"

class SV : public Component {
public:
    static SV* cs;

    void Awake() override;
    void OnDestroy() override;

    // Starts the offline match on the loaded map.
    void OnMapLoaded();
    // Places the local player at the last checkpoint or a spawn point of the map.
    void LocalSpawn();

    // A local shot, in place of the attack report: its player hits in ray order and the camera's
    // forward direction. The offline bots take the damage; until they exist the shots are kept.
    void OnRecvAttack(std::span<const GameClass::HitData> hits, Vector3 direction);
    // A bullet struck the voxel block at the cell, in place of the block report; kept until the
    // offline block damage exists.
    void OnRecvAttackBlock(int x, int y, int z);
    std::vector<GameClass::HitData> lastattack;
    Vector3 lastdirection;
    int attacks = 0;
    std::vector<std::array<int, 3>> blockhits;
};
