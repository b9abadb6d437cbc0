// The first-person arms and weapon of the team-mate the spectator camera follows, drawn in front of
// the death camera. It is the weapon view of Shooter driven by what the server reports of that
// player (moves, weapon switches, shots, reloads) instead of the local controls: it sends nothing,
// counts no ammunition, casts no rays, moves no camera and is never mirrored. The weapons it shows
// live in the followed player's third-person weapon records. One instance; main thread only.
#pragma once

#include <memory>

#include "combat/Shooter.h"
#include "core/GameClassFwd.h"

class ShooterDeathCam : public Shooter {
public:
    static ShooterDeathCam* cs;
    ShooterDeathCam() : Shooter(InputSource::Spectated) {}

    // Builds the first-person copy of the weapon player `deadCamPlayerId` holds in `slot`, with the
    // skin and attachments of the player's third-person weapon, and keeps it in that record.
    void CreateWeapon(int slot, int uid, int deadCamPlayerId);
    // Shows that copy in the view (building it first when needed); `skipanim` shows it at once.
    void SelectWeapon_DeathCam(int deadCamPlayerId, int slot,
                               const std::shared_ptr<GameClass::WeaponObject>& weaponObject, bool skipanim);
    // Poses the running animation at its last frame and stops it.
    void ForceFinishAnimation();
    // Lets go of the weapon in the hands (the player table hides its object).
    void ClearCurrWeapon_DeathCam();
    // One replayed shot: flash, kick, recoil and attack animation, whatever the fire rate says.
    void TestAttack_DeathCam() { UpdateAttack_DeathCam(); }
    void UpdateAttack_DeathCam();
    // A replayed reload or inspection.
    void StartReload_DeathCam();
    void StartInspect_DeathCam();

    // While a player is followed from inside its body, the HUD shows that player's health and
    // armour; nothing for anyone else.
    static void SetUIHealth(const GameClass::PlayerData* p);

    // The followed player whose weapon this view shows now; none while the view is idle.
    static GameClass::PlayerData* Followed();

    void Awake() override;
    void OnDestroy() override {
        if (cs == this) cs = nullptr;
    }
    void Update() override;
};
