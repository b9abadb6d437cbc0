// The character and skin panel of the preview: shown with a character skin or a weapon skin, it
// lets the player choose that skin as the default of its team or weapon. The preview adds it to its
// canvas and sets the fields below right after; its buttons come with the panel's own screen.
#pragma once

#include "core/EngineNames.h"

class GUIPrevChar : public Component {
public:
    bool weaponskin = false;  // a weapon skin (true) or a character skin (false)
    int skin = -1;            // character skin number or weapon skin id
    int team = 2;             // the character skin's team; stays 2 for a weapon skin
    int wid = -1;             // the weapon item id of a weapon skin
    int checkopenagain = -1;  // a case kind id for the open-next-case button, or -1
    bool show = true;
};
