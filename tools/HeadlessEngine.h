// The engine the content tools that run game code start: headless, without a renderer, on the manual
// clock, with a user folder of their own under the system temp folder (nothing of a player's data).
#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/Engine.h"

namespace tools {

inline engine::EngineOptions HeadlessOptions(const std::string& userFolder) {
    engine::EngineOptions o;
    o.headless = true;
    o.noRender = true;
    o.manualClock = true;
    o.userDir = std::filesystem::temp_directory_path() / userFolder;
    return o;
}

}  // namespace tools
