// The bot system of a bot map (one per scene): keeps up to MaxCount bots in slots, spawns them
// from the bot template, runs them every frame and tells listeners what happens. The bots' bodies
// and sounds are the BotsControl on the same object, which listens to these events.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/EngineNames.h"
#include "match/BotAI.h"
#include "match/BotAITarget.h"
#include "match/BotAITypes.h"

class BotsControl;

class BotAISystem : public Component {
public:
    static constexpr int MaxCount = 100;
    static constexpr const char* kBotTemplatePath = "prefabs/BotAIExample";
    static BotAISystem* Instance;

    bool _debugLog = false;
    Ref<Transform> _devFollowPoint;

    BotEvent<BotAI*> OnBotSpawn;
    BotEvent<BotAI*> OnBotMoveState;
    BotEvent<BotAI*> OnBotHasFoundTarget;
    BotEvent<BotAI*> OnBotAttack;
    BotEvent<BotAI*> OnBotDamage;
    BotEvent<> OnCustomUpdate;
    BotEvent<BotAI*, Vector3> OnBotDead;

    std::array<Ref<BotAI>, MaxCount> _bots;
    std::vector<Ref<BotAITarget>> _botTargets;
    Ref<BotsControl> _botsControll;

    // A bot of the type at the place, facing yaw; none without a system, a free slot or the template.
    static BotAI* SpawnBot(BotAITypes type, float x, float y, float z, float yaw);
    static BotAI* SpawnBot(BotAITypes type, const Vector3& p, float yaw) {
        return SpawnBot(type, p.x, p.y, p.z, yaw);
    }
    // Registers a target once; bots spawned later observe it.
    static void AddBotTarget(BotAITarget* target);
    // The first registered target, or none.
    static BotAITarget* DevMainPlayerBotTarget();
    static void SetFollowPoint(float x, float y, float z);

    void RemoveBot(BotAI* bot);
    int GetFreeIndex() const;
    BotAI* GetBot(int index) const;

    // Raise an event, and write it to the debug log when _debugLog is on.
    void RaiseBotMoveState(BotAI* bot);
    void RaiseBotHasFoundTarget(BotAI* bot);
    void RaiseBotAttack(BotAI* bot);
    void RaiseBotDamage(BotAI* bot);
    void RaiseBotDead(BotAI* bot, const Vector3& direction);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool LoadTemplate();
    Routine GenerateAfterLoad();
    std::shared_ptr<Template> _botTemplate;
    bool _templateTried = false;
};
