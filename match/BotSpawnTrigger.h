// Calling bots in on a bot map: spawn points with a bot type, and a volume that spawns a bot at each
// of its points when a bot target walks in.
#pragma once

#include <vector>

#include "core/EngineNames.h"
#include "match/BotAITypes.h"

namespace engine {
class Collider;
}

// A place (its transform) where a bot of AIType appears.
class BotSpawner : public Component {
public:
    BotAITypes AIType = BotAITypes::Default;
};

class BotSpawnTrigger : public Component {
public:
    std::vector<Ref<BotSpawner>> _spawners;

    // A target entering gets full health and one bot per spawner, in list order; the volume then
    // hides itself. Anything else entering does nothing.
    void OnTriggerEnter(engine::Collider* other) override;
};
