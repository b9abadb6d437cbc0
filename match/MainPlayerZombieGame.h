// The local player's side of the offline zombie game: the player's bot target carries the health
// the bots strike at; it is mirrored onto the local slot, and its death kills the local player.
#pragma once

#include "core/EngineNames.h"
#include "match/BotAITarget.h"

class MainPlayerZombieGame : public Component {
public:
    Ref<BotAITarget> _botTarget;

    void Init(BotAITarget* target);
    // Full health and no armour for the local slot and the target.
    void OnStartGame();
    void OnDestroy() override;

private:
    void OnTakeDamage(float damage);
    void OnDead();
    void Unsubscribe();
    int _damageToken = 0, _deadToken = 0;
};
