// Gib pieces of a shattered breakable: copies of the map's gib templates thrown from a point.
#pragma once

#include <string_view>

#include "core/EngineNames.h"

class Gib {
public:
    // For every gib template of the loaded map whose basename is `n`: an active copy near the
    // position on the death-camera layer, pushed along the direction with a random spin, with a
    // puff of impact smoke, and handed to the timed clean-up for 5 s. `count` is not used; nothing
    // when the map has no gib list.
    static void Spawn(std::string_view n, const Vector3& position, int count, const Vector3& direction);
};
