// The local first-person weapon controller. So far the bomb-found mark, the impact smoke colour, the
// ammunition of the six slots and the choice of the held slot; the first-person weapons come with
// the combat subsystem.
#pragma once

#include <array>
#include <memory>

#include "core/EngineNames.h"
#include "core/WeaponObject.h"

namespace GameClass {
class Weapon;
}

class Shooter : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static Shooter* cs;
    // The hit-scan rays: every layer but 10 (ragdolls), 11 (death camera) and 12 (clip).
    static constexpr int layerMask = -7169;
    // Colour of impact smoke.
    static float smoke_r, smoke_g, smoke_b, smoke_a;
    // The local player died: the weapon is put away and the grenade preview hidden.
    static void Kill() { ++killed; }
    static void HidePredictGrenade() {}
    static int killed;
    // The spray kick (pitch, yaw in degrees), added once to the view by the active controller and
    // then zeroed, and the recoil swing added to the camera's angles every frame.
    static Vector3 vAddRot, vCamRot;
    // Above 0: the first-person weapon is held in the left hand.
    static int lefthand;
    // Between matches: no weapon in hand.
    void Init() { currslot = -1; }

    bool BombFound = false;
    int currslot = -1;  // the held slot; negative: none
    std::array<int, 6> clip{}, reserve{};

    void Awake() override { cs = this; }
    void OnDestroy() override {
        if (cs == this) cs = nullptr;
    }

    // The first-person weapons of the six inventory slots; none while a slot has no weapon object.
    // Until the weapon view builds models, a weapon object is an inactive "weapon_<id>" root with
    // the renderers of the model and of its magazine and stock parts.
    static std::array<std::shared_ptr<GameClass::WeaponObject>, 6> weapon;
    // Builds the slot's weapon object from its inventory entry when it has none yet.
    static void CreateWeapon(int slot, int uid);
    // Fits the attachment `itemid` (0 nothing; an id without catalogue entry takes off the
    // attachment of category `cat`).
    static void CreateWeaponAttach(int slot, int itemid, int uid, int cat, int skipscopeinfo);
    // Destroys the slot's weapon object; the held slot is let go and reloading ends.
    static void RemoveWeapon(int slot);

    // Ignores slots above 5 and empty inventory slots.
    void SetAmmo(int slot, int clip, int reserve);
    // Nothing for a negative slot, an empty inventory slot or the slot already held; otherwise holds
    // it, tells the game server and sets the classic character's speeds for the weapon's class.
    void SelectWeapon(int slot, bool skipanim, bool noautocreate);

    // The inventory entry of the held slot; none when nothing is held.
    std::shared_ptr<GameClass::Weapon> currweapon() const;
    // Asked for by the touch controls; the reload and the zoom come with the first-person weapons,
    // until then they are counted.
    void StartReload() { ++reloads; }
    void SetZoomToggle() { ++zoomtoggles; }
    // With a weapon in the hands: empties its inventory slot, holds nothing and blanks the HUD's
    // weapon icon, and the local player's third-person copy goes too.
    void ClearCurrWeapon();
    // Holds the first of slots 0-3 the inventory fills; with none filled the hands stay as they are.
    // Each call is counted.
    void AutoSelectWeapon();
    int reloads = 0, zoomtoggles = 0, autoselects = 0;
};
