// Map entities placed in classic map scenes: a breakable object (`CFuncBreakable`), numbered for the
// game messages that hide, show and shatter it, and one gib piece template (`CFuncGib`) that the
// shattering copies.
#pragma once

#include <string>

#include "core/EngineNames.h"
#include "engine/physics/Collider.h"

class CFuncBreakable : public Component {
public:
    int index = -1;  // the number the game messages use
    int health = 100;
    std::string gibmodel;  // base name of its gib pieces
    Ref<engine::Collider> mc;
    bool tmpactive = true;
};

class CFuncGib : public Component {
public:
    std::string basename;
};
