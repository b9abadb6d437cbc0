// The touch controls of the match. So far only whether they take input.
#pragma once

class ControllTouch {
public:
    // The touch controls take input while true.
    static bool active;
};
