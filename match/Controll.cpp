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
