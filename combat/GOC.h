// The timed clean-up of short-lived scene objects: effects, debris and banners are handed over with
// a lifetime and a group, and destroyed once the game time passes it.
#pragma once

#include "core/EngineNames.h"

class GOC {
public:
    // Group 0 is the world group.
    static void Add(GameObject* go, float seconds, int group);
    // Destroys at once what is scheduled in one group (1 notifications, 2 round information, 3 game
    // end).
    static void Clear(int group);
};
