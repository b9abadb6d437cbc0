// What the worlds and the map loader need from the floors above them (players, the match, the
// weapon, the interface and the menus): the seams those floors fill at start-up. Unset, each does
// nothing, so a world also loads in a tool or a test that wires nothing above it.
#pragma once

#include <memory>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "core/Hook.h"

class Map;

struct WorldHooks {
    // Seams to the floors above, set at start-up.

    // A map name that is no scene of the build: back to the menu with the error pop-up.
    static inline Hook<void()> mapNotFound;
    // A loaded map takes over the screen: the menu screens go away.
    static inline Hook<void()> hideMenus;
    // The menu camera becomes the one that renders.
    static inline Hook<void()> menuCamera;
    // The player's field of view, which the end-of-match view keeps.
    static inline Hook<float()> fieldOfView;
    // Shows or hides the team choice of an online match.
    static inline Hook<void(bool)> teamSelect;
    // Offline play takes the controls: the local controller and the first weapon.
    static inline Hook<void()> localControls;
    // Switches the touch controls on or off.
    static inline Hook<void(bool)> touchControls;
    // Places the local player offline: at the scene's spawn point, or (none) where the offline
    // server puts it.
    static inline Hook<void(GameObject* spawnPoint)> placeLocalPlayer;
    // The end-of-match view goes on the loaded menu world.
    static inline Hook<void(GameObject* world)> endOfMatchView;

    // The play side of a loaded map: its breakables and gibs, the radar and the offline server.
    static inline Hook<void(Map&)> mapEntitiesLoaded;
    // Shows (state > 0) or hides the first breakable of the map with that index.
    static inline Hook<void(Map&, int index, int state)> showEnt;
    // Throws the gibs of the first breakable with that index away from the attacker's eye.
    static inline Hook<void(Map&, int index, int attacker)> shatterEnt;
    // The weapon models take the map's theme.
    static inline Hook<void(int theme)> weaponTheme;

    // The player body templates, by skin (none when the player floor has not loaded them).
    static inline Hook<const std::vector<std::shared_ptr<Template>>*()> playerTemplates;
    // The menu character's bones and the weapon in its hands.
    static inline Hook<void(GameClass::PlayerData&, int itemid, int uid, int skin)> dressMenuChar;
};
