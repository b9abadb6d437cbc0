// Seams from the menu screens to the floors above them: the inventory's screens and item preview,
// and the platform services (adverts, sign-in, the friends' service). Several screens share them.
#pragma once

#include "core/Hook.h"

struct MenusHooks {
    // Seams to the floors above, set at start-up.

    // The case registry built from the skin table, once, when the menu is first set up.
    static inline Hook<void()> loadCases;

    // The inventory and shop screens shown or hidden, like the menu's own screens.
    static inline Hook<void(bool)> showInventory;
    static inline Hook<void(bool)> showShop;
    // The friends screen opened on a tab (true) or closed (false).
    static inline Hook<void(bool, int)> showFriends;
    // Whether the item preview is open.
    static inline Hook<bool()> previewShown;
    // The main menu hidden for a full-screen panel (false), and back (true).
    static inline Hook<void(bool)> showMainMenu;
    // The preview opened without an item, as a backdrop; true: closing it leaves the inventory closed.
    static inline Hook<void(bool)> openPreviewBackdrop;

    // The advert mediation started (once), a full-screen advert between games, the bonus advert.
    static inline Hook<void()> startAds;
    static inline Hook<void()> showInterstitialAd;
    static inline Hook<void()> showRewardedAd;
    // The game the player is in (gid, address, port), told to the friends' service.
    static inline Hook<void(int, int, int)> reportGameStatus;
    // The player logged in with an account (gid, avatar, level): the friends' presence service is told
    // who the player is, its client started at the first such login.
    static inline Hook<void(int, int, int)> fullStatus;
    // A new platform sign-in, and the platform account signed out.
    static inline Hook<void()> startAuth;
    static inline Hook<void()> signOut;
};
