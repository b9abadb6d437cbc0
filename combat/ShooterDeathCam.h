// The first-person view of the weapon of a spectated player. Only the two calls the shared records
// make so far; the combat subsystem fills in the rest.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"

class ShooterDeathCam : public Component {
public:
    static ShooterDeathCam* cs;

    // Builds the first-person copy of the weapon player `deadCamPlayerId` holds in `slot`.
    void CreateWeapon(int slot, int uid, int deadCamPlayerId);
    // Shows that copy in the view, building it first when needed.
    void SelectWeapon_DeathCam(int deadCamPlayerId, int slot,
                               const std::shared_ptr<GameClass::WeaponObject>& weapon, bool skipanim);

    // While a player is followed from inside its body, the HUD shows that player's health and
    // armour; nothing for anyone else.
    static void SetUIHealth(const GameClass::PlayerData* p);

    void Awake() override { cs = this; }
    void OnDestroy() override {
        if (cs == this) cs = nullptr;
    }
};
