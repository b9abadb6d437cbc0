// The buy menu. So far whether it is open and the loadout presets offered in the voxel world.
#pragma once

class HUDWeapon {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool show;
    static int selectorcount;  // presets offered; 0 none

    // Opening the menu applies the pending money labels at once, so it shows the real balance.
    static void Show(bool on);
    static void Toggle() { Show(!show); }
    // The local player wears full armour (nothing more to buy there).
    static inline bool fullarmor = false;
    // The team whose default weapons the menu offers; -1 none yet.
    static inline int defaultteam = -1;
    static void SetDefaultWeapons(int team) { defaultteam = team; }
    // Offers count presets once, until the HUD is cleared.
    static void OnSelectorCreate(int count) {
        if (selectorcount == 0) selectorcount = count;
    }
    // The voxel presets exist; the next ones come from the haste lists.
    static inline bool bGenerated = false;
    static inline bool bHaste = false;
    // Forgets the match's offers.
    static void Clear() {
        selectorcount = 0;
        fullarmor = false;
        defaultteam = -1;
    }
};
