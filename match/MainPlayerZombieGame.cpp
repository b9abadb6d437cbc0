/*
 * Mirrors a bot target onto the local slot through the target's damage and death events. Init
 * subscribes, and each handler looks up the target and the player record afresh, doing nothing if
 * either is gone.
 */
#include "match/MainPlayerZombieGame.h"

#include "core/PlayerData.h"
#include "match/Controll.h"
#include "match/PLH.h"

void MainPlayerZombieGame::Init(BotAITarget* target) {
    // Dropping the earlier target's listeners first keeps a second Init from leaving two sets; a
    // null target just detaches.
    Unsubscribe();
    _botTarget = target;
    if (!target) return;
    _damageToken = target->OnTakeDamage.AddListener([this](float d) { OnTakeDamage(d); });
    _deadToken = target->OnDead.AddListener([this] { OnDead(); });
}

void MainPlayerZombieGame::Unsubscribe() {
    if (BotAITarget* t = _botTarget.get()) {
        t->OnTakeDamage.RemoveListener(_damageToken);
        t->OnDead.RemoveListener(_deadToken);
    }
    _botTarget = {};
}

void MainPlayerZombieGame::OnDestroy() {
    Unsubscribe();
}

void MainPlayerZombieGame::OnStartGame() {
    if (PLH::Get(Controll::localid)) PLH::Health(Controll::localid, 100, 0);
    if (BotAITarget* t = _botTarget.get()) t->SetHealth(100);
}

void MainPlayerZombieGame::OnTakeDamage(float) {
    BotAITarget* t = _botTarget.get();
    GameClass::PlayerData* p = PLH::Get(Controll::localid);
    if (!t || !p) return;
    // Armour is passed back as the slot already has it.
    PLH::Health(Controll::localid, t->Health, p->armor);
}

void MainPlayerZombieGame::OnDead() {
    BotAITarget* t = _botTarget.get();
    GameClass::PlayerData* p = PLH::Get(Controll::localid);
    if (!t || !p) return;
    p->Pos = t->transform()->position();
    PLH::Kill_LocalPlayer(p, Controll::localid, Controll::localid);
}
