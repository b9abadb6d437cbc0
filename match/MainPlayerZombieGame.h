// The offline zombie game of the local player, bound to the player's bot target. So far its start.
#pragma once

#include "core/EngineNames.h"
#include "match/BotsControl.h"

class MainPlayerZombieGame : public Component {
public:
    Ref<BotAITarget> target;
    bool started = false;

    void Init(BotAITarget* t) { target = t; }
    void OnStartGame() { started = true; }
};
