// Developer panels the console adds to its own object: player data and the skin picture list.
#pragma once

#include "core/EngineNames.h"

class GUIDevPlayerData : public Component {};

class GUIDevSkinView : public Component {
public:
    // Builds the list of skin pictures; run again to reload it.
    void Start() override {}
};

// Developer skin loader.
class SkinTest {
public:
    // Always logs to the console that the skin could not be loaded.
    static void Load(std::string_view name);
};
