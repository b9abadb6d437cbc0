// What the master client hands to the floors above: the connection's state for the menus' connect
// driver, and the decoded values of each answer for the screens and records it feeds (menus for the
// home, play and account screens, inventory for items, the shop and cases, social for ratings and
// dated events). The master client reads and bounds every field itself; each hook gets plain values.
// Where one answer reaches several floors, its hook is set by the highest of them, so the effects
// keep their order. An unset hook does nothing (a value hook gives none, 0 or empty), so the master
// client also runs with no screens at all. Set once at start-up; main thread only.
#pragma once

#include <array>
#include <span>
#include <string>

#include "core/Hook.h"
#include "core/ServerData.h"
#include "engine/time/Time.h"

struct MasterHooks {
    // --- connection and login (menus)

    // The master line of the home screen: 0 connected, 1 logged in, 2 no connection or an error.
    static inline Hook<void(int kind, const std::string& text)> status;
    // The menus' login state: -1 not connected, 0 none yet, 1 logged in (pings go only when above 0).
    static inline Hook<int()> authState;
    static inline Hook<void(int state)> setAuthState;
    // The connect driver starts a new connect after `delay` seconds.
    static inline Hook<void(float delay)> connectAgain;
    // The connection dropped: the connect driver makes its next attempt.
    static inline Hook<void()> connectionLost;
    // The login answer's name and account id for the profile (and its avatar).
    static inline Hook<void(const std::string& name, int id)> signedIn;
    // A login accepted: the connect driver settles and asks for the home's info; with an account the
    // friends and daily panels open, without one the voxel kind signs in from the cache or device.
    static inline Hook<void(int id)> loginAccepted;
    // The answer named an account: the home screen's own sign-in stops.
    static inline Hook<void()> stopSignIn;
    // Credentials came for the cached sign-in: its panel closes after `delay` seconds.
    static inline Hook<void(float delay)> closeSignIn;
    // The play menu's region list versions; none while there is no play menu.
    static inline Hook<int*()> clientRegionsVersion;
    static inline Hook<const int*()> serverRegionsVersion;

    // --- server lists and play (menus)

    // A quick-play search goes on with the list it has.
    static inline Hook<void()> quickPlayContinue;
    static inline Hook<void()> clearServers;
    // Appends a row to the play menu's list, which has a cap (a master could otherwise grow it
    // without end); false when it is full, and the frame's other rows are then dropped.
    static inline Hook<bool(GameClass::ServerData&& row)> addServer;
    // The play screen shows the list again; the server panel too.
    static inline Hook<void()> serversChanged;
    static inline Hook<void()> serverPanelChanged;
    // The play menu marks a connect to a user-hosted server as under way.
    static inline Hook<void()> joiningServer;
    static inline Hook<void(int players)> onlineCount;
    static inline Hook<void(int version, const std::string& names)> regions;
    static inline Hook<void(int id, const std::string& codename, int position)> gameModeAdded;

    // --- profile and account (menus, social)

    // The profile statistics of one answer.
    struct Stats {
        int exp = 0, f = 0, d = 0, a = 0, h = 0, pts = 0, level = 0;
        std::string hash;
    };
    // The result of a name change with the text that tells it.
    static inline Hook<void(int result, const std::string& text)> nameResult;
    // Statistics for the profile; `own` for the player's full record, which also asks for the game
    // mode statistics.
    static inline Hook<void(const Stats& stats, bool own)> profileStats;
    // Experience by game mode, for the ratings (social).
    static inline Hook<void(const std::array<int, 8>& exp)> modeExperience;
    static inline Hook<void(int count)> gear;
    static inline Hook<void(int kind, int value, const std::string& text)> notification;
    // The master ends the match the player is in.
    static inline Hook<void()> exitToMenu;
    static inline Hook<void(int status, int time)> accountStatus;
    // The advertising status of the device check (0 starts the adverts).
    static inline Hook<void(int status)> deviceCheck;

    // --- inventory, shop and cases (inventory)

    // Hard and soft currency for every screen that shows them.
    static inline Hook<void(int hard, int soft)> money;
    // The inventory's weapon level table, filled in place; then its key, and the unlocked weapons.
    static inline Hook<std::span<int>()> weaponLevels;
    static inline Hook<void(const std::string& key)> weaponLevelsRead;
    static inline Hook<void()> unlockWeapons;
    static inline Hook<void(int id)> weaponBought;
    // The inventory starts again from its default items.
    static inline Hook<void()> inventoryReset;
    static inline Hook<void(int type, int id, int uid, int menu, const std::string& signature, int category)>
        addItem;
    // Premium owned: its items, and the player's name in premium colour.
    static inline Hook<void()> primeOwned;
    // Bundle `n` (0-3) owned: its items.
    static inline Hook<void(int n)> bundleOwned;
    static inline Hook<void(int type, int uid, int category, int item, const std::string& signature)>
        addBundleItem;
    // The shop's purchase of that item went through.
    static inline Hook<void(int category, int item)> shopItemBought;
    static inline Hook<void(int id)> caseOpened;
    static inline Hook<void(int skin)> crafted;
    // The shop opens on its money tab.
    static inline Hook<void()> openMoneyShop;

    // --- dated events (social)

    static inline Hook<void(const engine::DateTime& start, const engine::DateTime& end, int eventid,
                            const std::string& name, int regularcase, int finalcase)>
        eventDates;
};
