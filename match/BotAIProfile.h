// The tuning of a bot type: which senses and actions it has, their ranges and angles (degrees),
// speeds, strike timing and damage, and its starting health. `BotAIProfiles` holds the built-in
// tunings, one per `BotAITypes`; they are shared by every bot of a type and never change.
#pragma once

#include "match/BotAITypes.h"

struct BotAIProfile {
    bool SenseOfSmellEnable = false;
    bool SenseOfSmellEnableOnDamage = false;
    float SenseOfSmellDistance = 15;

    bool MainVisionEnabled = false;
    bool MainVisionEnabledOnDamage = false;
    float CentralVisionDistance = 10;
    float CentralVisionAngle = 40;
    float CentralVisionLoseSightAngle = 55;
    float CentralVisionLoseSightDistance = 15;

    bool PeripheralVisionEnabled = false;
    float PeripheralVisionDistance = 7;
    float PeripheralVisionAngle = 80;
    float PeripheralVisionLoseSightAngle = 100;
    float PeripheralVisionLoseSightDistance = 9;

    bool CriticalVisionEnabled = false;
    float CriticalVisionDistanceToTargetSwitching = 3;
    float CriticalVisionAngle = 110;

    bool MovingEnable = false;
    bool MovingEnableOnDamage = false;
    float WalkSpeed = 3.7f;
    float WalkRotateSpeed = 2.5f;
    float RunSpeed = 7;
    float RunRotateSpeed = 5;
    float StoppingDistance = 1.1f;

    bool MeleeAttackEnabled = false;
    float MelleAttackDistance = 2;
    float MeleeStrikeInterval = 1.8f;
    float MeleeDamagePerStrike = 3.5f;
    float MeleeAttackChanse = 1;

    bool DistantAttackEnabled = false;
    float DistantAttackDistance = 50;
    float DistantStrikeInterval = 1;
    float DistantDamagePerStrike = 10;
    float DistantAttackChanse = 1;

    int Health = 100;
};

class BotAIProfiles {
public:
    // The tuning of a type; a value outside the known types gets Default's.
    static const BotAIProfile& Get(BotAITypes type);
};
