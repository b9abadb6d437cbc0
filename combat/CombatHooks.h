// What the first-person weapon, the death camera, the grenades and the effects need from the floors
// above them (the in-match interface and the options): the seams those floors fill at start-up.
// Unset, each does nothing and answers none, so the weapon also runs in a test that wires nothing
// above it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "core/Hook.h"

namespace engine {
class Texture2D;
}

namespace GameClass {
class HitData;
class Weapon;
}  // namespace GameClass

struct CombatHooks {
    // Seams to the floors above, set at start-up.

    // The local player's carried weapons by slot (0 primary ... 5 block), kept by the inventory bar.
    static inline Hook<std::array<std::shared_ptr<GameClass::Weapon>, 6>*()> carriedWeapons;
    // Takes the carried weapon of a slot away.
    static inline Hook<void(int slot)> clearCarried;

    // The ammunition count of the held weapon.
    static inline Hook<void(int clip, int backpack)> showAmmo;
    // The icon and the scope button of the weapon taken in hand.
    static inline Hook<void(const GameClass::BaseItemInfo* item, int scopeId)> showWeapon;
    // No weapon in hand any more: the icon goes.
    static inline Hook<void()> clearWeaponIcon;
    // The health and armour on the interface (the followed player's under the death camera).
    static inline Hook<void(int health, int armor)> showHealth;

    // The crosshair's form for the weapon in hand.
    static inline Hook<void(int type)> crosshairWeaponType;
    // A shot spreads the crosshair by this much.
    static inline Hook<void(int power)> spreadCrosshair;
    // The hit markers of the shotgun pellets and of a hit breakable.
    static inline Hook<void(const std::vector<GameClass::HitData>* hits)> hitmarkPellets;
    static inline Hook<void()> hitmarkBreakable;

    // The scope overlay on or off, with the scope's name.
    static inline Hook<void(bool on, const std::string& scope)> showZoom;
    // Moves and scales the scope overlay with the weapon's sway; false when the interface has none.
    static inline Hook<bool(Vector3 offset, Vector3 scale, bool justFired)> placeZoomOverlay;

    // The power-up the local player holds and the game time it ends.
    static inline Hook<int()> powerupId;
    static inline Hook<float()> powerupEnd;

    // The defuse bar: 0 starts, 1 goes on, 2 stops.
    static inline Hook<void(int state)> defuseBar;
    // The buy menu's key inside a buy zone.
    static inline Hook<void()> toggleBuyMenu;
    // The scoreboard while its key is held.
    static inline Hook<void(bool on)> showScores;
    // Shows or hides the team choice.
    static inline Hook<void(bool on)> teamSelect;
    // The white-out of a flash grenade: the frame it froze, its strength, solid and total time.
    static inline Hook<void(const std::shared_ptr<engine::Texture2D>& frame, float strength, float solid,
                            float total)>
        flash;

    // The effect options: bullet holes (0 off) and blood (0 or less off).
    static inline Hook<int()> bulletHoles;
    static inline Hook<int()> blood;
};
