// The touch controls of the local player.
#pragma once

class ControllTouch {
public:
    // The touch controls take input while it is true.
    static bool active;
};
