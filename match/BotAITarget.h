// Something the bots hunt (the local player in the offline bot game): its health, and events for
// the damage it takes and its death.
#pragma once

#include "core/EngineNames.h"
#include "engine/ui/UiEvent.h"

// Listener lists of the bot game; listeners run in the order they subscribed.
template <typename... Args>
using BotEvent = engine::UiEvent<Args...>;
using FloatEvent = BotEvent<float>;

class BotAITarget : public Component {
public:
    int Health = 100;
    bool _invulnerability = false;
    FloatEvent OnTakeDamage;
    BotEvent<> OnDead;

    bool IsAlive() const { return Health > 0; }
    // Takes the damage truncated to whole points; ignored when dead or invulnerable.
    void TakeDamage(float damage);
    void SetHealth(int value) { Health = value; }
};
