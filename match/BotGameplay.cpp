/*
 * Listens for deaths on the bot system of the same object and counts them down, from Awake until
 * OnDestroy removes the listener.
 */
#include "match/BotGameplay.h"

// clang-format off
static engine::ComponentType<BotGameplay> kBotGameplayType("BotGameplay", {
    engine::Field("_targetCount", &BotGameplay::_targetCount),
});
static engine::ComponentType<BotManager> kBotManagerType("BotManager");
// clang-format on

void BotGameplay::Awake() {
    _aiSystem = GetComponent<BotAISystem>();
    if (BotAISystem* s = _aiSystem.get())
        _token = s->OnBotDead.AddListener([this](BotAI* b, Vector3 d) { OnBotDead(b, d); });
}

void BotGameplay::OnDestroy() {
    if (BotAISystem* s = _aiSystem.get()) s->OnBotDead.RemoveListener(_token);
}

void BotGameplay::OnBotDead(BotAI*, const Vector3&) {
    // Deaths after the count reaches 0 are ignored, so OnAllBotDead is raised once per ResetGame.
    if (_targetCount <= 0) return;
    --_targetCount;
    if (_targetCount == 0 && OnAllBotDead) OnAllBotDead();
}
