// The offline zombie bots. Only the hit look-up the local weapon needs is here so far: without a bot
// system no collider is a bot's hit box.
#pragma once

#include <optional>

#include "core/PlayerData.h"
#include "engine/physics/Collider.h"

class BotsControl {
public:
    static std::optional<GameClass::HitData> GetHitData_SV(const engine::Collider*) { return std::nullopt; }
};
