// The local first-person weapon controller. So far the bomb-found mark, the impact smoke colour, the
// ammunition of the six slots and the choice of the held slot; the first-person weapons come with
// the combat subsystem.
#pragma once

#include <array>
#include <memory>

#include "core/EngineNames.h"

namespace GameClass {
class Weapon;
}

class Shooter : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static Shooter* cs;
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

    // Ignores slots above 5 and empty inventory slots.
    void SetAmmo(int slot, int clip, int reserve);
    // Nothing for a negative slot, an empty inventory slot or the slot already held; otherwise holds
    // it and tells the game server.
    void SelectWeapon(int slot, bool skipanim, bool noautocreate);

    // The inventory entry of the held slot; none when nothing is held.
    std::shared_ptr<GameClass::Weapon> currweapon() const;
    // Asked for by the touch controls; the reload, the zoom and the choice of the next weapon come
    // with the first-person weapons, until then they are counted.
    void StartReload() { ++reloads; }
    void SetZoomToggle() { ++zoomtoggles; }
    void ClearCurrWeapon() { currslot = -1; }
    void AutoSelectWeapon() { ++autoselects; }
    int reloads = 0, zoomtoggles = 0, autoselects = 0;
};
