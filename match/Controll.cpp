#include "match/Controll.h"

#include "core/EngineNames.h"

bool Controll::voxelplayer = false;
int Controll::localid = -1;
int Controll::gamemode = 0;
bool Controll::inBuy = false;
bool Controll::inFreeze = false;
float Controll::freezetime = 0.0f;
int Controll::Money = 0;
Controll::RoundInfo Controll::roundinfo;

void Controll::SetMsgRoundInfo(int kind, int value0, int value1) {
    if (kind != 1) return;
    roundinfo = {true, value0, value1, Time::time() + 5.0f};
}
bool Controll::active = false;
float Controll::fov = 50.0f;
engine::Vector3 Controll::spawnpos;
float Controll::spawnrot = 0.0f;

void Controll::ResetStatic() {
    voxelplayer = false;
    localid = -1;
    gamemode = 0;
    inBuy = false;
    inFreeze = false;
    freezetime = 0.0f;
    Money = 0;
    roundinfo = {};
    active = false;
    fov = 50.0f;
    spawnpos = engine::Vector3();
    spawnrot = 0.0f;
}

// The controller objects, the camera switch and the character come with the match code.
void Controll::SetActive(bool val) {
    active = val;
}

// The character motor comes with the match code; the spawn point is kept.
bool Controll::Spawn(const engine::Vector3& position, float rotation) {
    spawnpos = position;
    spawnrot = rotation;
    return true;
}

// The in-match radar comes with the HUD; there is nothing to start yet.
void Controll::CreateRadar() {}
