// The in-match indicators: kill feed, damage counter and centre messages. So far the calls the
// console's test words make; the widgets come with the in-match interface.
#pragma once

class HUDIndicator {
public:
    // Adds a kill-feed row.
    static void SetDeathMsg(int killer, int victim, int hitbox, int weapon);
    // Shows the damage dealt, yellow for a headshot, with a kill icon for a kill.
    static void SetDmgCount(int damage, bool headshot, bool kill);
    // The centre message of a kill by the local player.
    static void SetFragMsg(int killer, int victim, int flag);
};
