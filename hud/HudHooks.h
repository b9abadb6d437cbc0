// The seams through which the in-match interface (the team choice, the buy menu, the crosshair and
// the end of a match) reaches the floors above it: the player's inventory and the menus. Each floor
// sets its own once at start-up; an unset hook does nothing and answers none, false or zero.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/Hook.h"
#include "core/InvItem.h"
#include "core/MoneyUI.h"
#include "engine/render/Texture2D.h"

struct HudHooks {
    using InvItemPtr = std::shared_ptr<GameClass::InvItem>;

    // Seams to the floors above, set at start-up.

    // The inventory.
    static inline Hook<const std::vector<InvItemPtr>*()> inventory;  // every owned entry
    // The weapon entry (category 0) or the weapon's skin entry (category 1) of that item id.
    static inline Hook<InvItemPtr(int cat, int itemid)> ownedWeapon;
    static inline Hook<InvItemPtr(GameClass::InvItem* weapon)> chosenSkin;  // the owned skin chosen for it
    // Adds an entry unless one of the same type, id and uid is listed.
    static inline Hook<void(int type, int id, int uid, int menu, std::string_view signature, int category)>
        addItem;
    static inline Hook<void(bool createitems)> addUnlockedWeapons;  // the weapons the weapon levels unlock
    static inline Hook<void()> sendBundles;  // the bundle entitlements' item data to the game server

    // The menus.
    static inline Hook<void(bool shown)> setMenuShown;  // the main menu's flag
    static inline Hook<void()> exitToMenu;
    static inline Hook<std::shared_ptr<engine::Texture2D>()> menuBackground;
    static inline Hook<bool()> padLayout;                  // the menus are laid out for a tablet
    static inline Hook<void(float seconds)> delayGameEnd;  // the menus hold their end-of-match step
    static inline Hook<void()> playStatsMusic;
    static inline Hook<void()> findCrosshairParts;  // the options find the crosshair on the match canvas
    // The rewards of the match as the home screen cached them.
    static inline Hook<const std::vector<GameClass::CachedNotification>*()> cachedRewards;
};
