// The offline health of a map breakable, added to each breakable by the offline server. Online the
// game server hides and shatters breakables itself.
#pragma once

#include <string_view>

#include "core/EngineNames.h"
#include "core/Hook.h"
#include "match/CFuncBreakable.h"

class cebreakable : public Component {
public:
    Ref<CFuncBreakable> ent;
    int health = 0;

    // Finds the breakable on its object and takes over its health.
    void Awake() override;
    // Nothing once broken; at 0 or below the object is hidden and its gibs thrown (along the control
    // camera's view for the local player, attacker -1).
    void ReceiveDamage(int attacker, int damage);

    // Seams to the floors above, set at start-up.
    // Throws `count` pieces of the gib model from `position` along `direction`.
    static inline Hook<void(std::string_view model, const Vector3& position, int count,
                            const Vector3& direction)>
        gibs;
};
