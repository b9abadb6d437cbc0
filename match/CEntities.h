// The map entity components that game messages find by their unique id: a map item, a planted bomb
// (with its screen marker) and a power-up; and the map's world settings.
#pragma once

#include <string>

#include "core/EngineNames.h"
#include "engine/ui/Text.h"

class CEntItem : public Component {
public:
    int uid = 0;
};

class CEntBomb : public Component {
public:
    int uid = 0;
    Ref<GameObject> goUI;  // the screen marker, may be none
    Ref<engine::Text> t;   // the marker's text
    bool visible = false;  // the bomb has been found
};

class CEntPowerup : public Component {
public:
    int uid = 0;
    int kind = 0;  // 0 armour, 1 damage, 2 health, 3 reload, 4 speed
};

// A map's world settings: how far the control camera draws, and the sky's name (empty: the scene's).
class ceworld : public Component {
public:
    float distancedraw = 64.0f;
    std::string skybox;
};
