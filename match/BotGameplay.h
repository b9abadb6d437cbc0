// The stage of the offline bot game: counts bot deaths down from a target count set by the scene
// and raises OnAllBotDead when the last one falls. BotManager is an empty hook for scenes.
#pragma once

#include <functional>

#include "core/EngineNames.h"
#include "match/BotAISystem.h"

class BotGameplay : public Component {
public:
    Ref<BotAISystem> _aiSystem;
    int _targetCount = 0;
    std::function<void()> OnAllBotDead;

    void Awake() override;
    void OnDestroy() override;
    void ResetGame(int count) { _targetCount = count; }
    void OnBotDead(BotAI* bot, const Vector3& direction);

private:
    int _token = 0;
};

class BotManager : public Component {
public:
    void AddBot() {}
};
