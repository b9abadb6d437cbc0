/*
 * Builds the five bot tunings, each from the struct's defaults with some fields overridden, and
 * hands them out by reference. The table lives until the program ends, so bots may keep a pointer
 * to their entry.
 */
#include "match/BotAIProfile.h"

#include <array>
#include <cstddef>

namespace {

// The only tuning that uses vision. It strikes in melee below 1.2 and at range from there up to
// 100.
BotAIProfile MakeDefault() {
    BotAIProfile p;
    p.MainVisionEnabled = true;
    p.PeripheralVisionEnabled = true;
    p.CriticalVisionEnabled = true;
    p.MovingEnable = true;
    p.MeleeAttackEnabled = true;
    p.MelleAttackDistance = 1.2f;
    p.DistantAttackEnabled = true;
    p.DistantAttackDistance = 100;
    return p;
}

// Stands still and senses nothing until it is hurt; then it smells its target from anywhere.
BotAIProfile MakeType1() {
    BotAIProfile p;
    p.SenseOfSmellDistance = 10000;
    p.SenseOfSmellEnableOnDamage = true;
    return p;
}

// Smells its target from the start. Walk and run values are equal, so both moving states have the
// same pace.
BotAIProfile MakeType2() {
    BotAIProfile p;
    p.SenseOfSmellEnable = true;
    p.SenseOfSmellDistance = 10000;
    p.MovingEnable = true;
    p.WalkSpeed = p.RunSpeed = 3.7f;
    p.WalkRotateSpeed = p.RunRotateSpeed = 25;
    p.MeleeAttackEnabled = true;
    p.MelleAttackDistance = 1.2f;
    p.MeleeStrikeInterval = 1.8f;
    p.MeleeDamagePerStrike = 2.5f;
    return p;
}

// Senses nothing until hurt, then runs at 7. At 15 damage a strike, 100 health lasts seven
// strikes.
BotAIProfile MakeType3() {
    BotAIProfile p;
    p.SenseOfSmellDistance = 10000;
    p.SenseOfSmellEnableOnDamage = true;
    p.MovingEnable = true;
    p.WalkSpeed = p.RunSpeed = 7;
    p.WalkRotateSpeed = p.RunRotateSpeed = 50;
    p.MeleeAttackEnabled = true;
    p.MelleAttackDistance = 1.2f;
    p.MeleeStrikeInterval = 1.8f;
    p.MeleeDamagePerStrike = 15;
    return p;
}

// Has no melee: it runs in until the target is visible within 20, then stops to strike.
BotAIProfile MakeType4() {
    BotAIProfile p;
    p.SenseOfSmellEnable = true;
    p.SenseOfSmellDistance = 10000;
    p.MovingEnable = true;
    p.WalkSpeed = 3.7f;
    p.WalkRotateSpeed = 25;
    p.RunSpeed = 7;
    p.RunRotateSpeed = 50;
    p.DistantAttackEnabled = true;
    p.DistantAttackDistance = 20;
    p.DistantStrikeInterval = 1;
    p.DistantDamagePerStrike = 10;
    return p;
}

}  // namespace

const BotAIProfile& BotAIProfiles::Get(BotAITypes type) {
    // Built once, on the first call. The order matters, since a type's numeric value is its index.
    static const std::array<BotAIProfile, 5> profiles{MakeDefault(), MakeType1(), MakeType2(), MakeType3(),
                                                      MakeType4()};
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(profiles.size()) ? profiles[static_cast<std::size_t>(i)]
                                                           : profiles[0];
}
