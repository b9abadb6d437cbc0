/*
 * Takes hits off a target's health and tells listeners about each one that gets through, as damage
 * or as death but never both.
 */
#include "match/BotAITarget.h"

#include <algorithm>
#include <cmath>

static engine::ComponentType<BotAITarget> kBotAITargetType("BotAITarget",
                                                           {
                                                               engine::Field("Health", &BotAITarget::Health),
                                                               engine::Field("_invulnerability",
                                                                             &BotAITarget::_invulnerability),
                                                           });

void BotAITarget::TakeDamage(float damage) {
    Debug::Logf("[BotAITarget] TakeDamage {} health {}", damage, Health);
    if (Health <= 0 || _invulnerability) return;
    // Whole points only; a non-finite or negative amount must not wrap or heal.
    const float points = std::isfinite(damage) ? std::clamp(damage, 0.0f, 1e9f) : (damage > 0 ? 1e9f : 0.0f);
    // The cast drops the fraction: 12.7 takes 12 points, so 100 becomes 88, and 0.5 takes none.
    // The cap of 1e9 fits an int.
    Health = std::max(Health - static_cast<int>(points), 0);
    if (Health <= 0) {
        Debug::Log("[BotAITarget] Dead");
        OnDead.Invoke();
    } else {
        // Listeners get the amount as passed in, not the points taken.
        OnTakeDamage.Invoke(damage);
    }
}
