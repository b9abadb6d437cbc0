// What the weapon files and models need from the floors above them (the players and the developer
// editors): the seams those floors fill at start-up. Unset, each answers none, so the weapon data
// also loads in a tool that wires nothing above it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/GameClassFwd.h"
#include "core/Hook.h"

namespace engine {
class Camera;
}

struct WeaponsDataHooks {
    // Seams to the floors above, set at start-up.

    // The local player's record, whose skin the first-person hands wear; none before one joins.
    static inline Hook<const GameClass::PlayerData*()> localPlayer;
    // The camera of the local player, which the dark theme tints.
    static inline Hook<engine::Camera*()> playerCamera;
    // The names of the first-person animations every weapon has.
    static inline Hook<std::span<const std::string>()> animationNames;
    // Reads the weapon's progress text and answers the number of levels it holds.
    static inline Hook<int(std::string_view codename)> loadProgress;
};
