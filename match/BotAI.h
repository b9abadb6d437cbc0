// One bot of the offline bot game: senses its targets (smell, central, peripheral and critical
// vision), keeps a main target and a point to follow, picks a moving state, steers its navigation
// agent, turns, strikes in melee or at range and takes damage. The bot system owns it: it is made
// from the bot template, placed in a slot, and run by the system every frame.
#pragma once

#include <optional>
#include <vector>

#include "core/EngineNames.h"
#include "engine/nav/NavMeshAgent.h"
#include "match/BotAIProfile.h"
#include "match/BotAITarget.h"

class BotAISystem;

class BotAI : public Component {
public:
    enum class MovingStates { StayImmediately = 0, Stay = 1, Walk = 2, Run = 3 };

    float _update10FPSInterval = 0.1f;
    Ref<Transform> _meshesRoot;

    int Index = -1;
    BotAITypes AIType = BotAITypes::Default;
    Ref<BotAISystem> _aiSystem;
    const BotAIProfile* _aiParams = nullptr;
    Ref<engine::NavMeshAgent> _agent;
    std::vector<Ref<BotAITarget>> _observeTargets;
    Ref<BotAITarget> _mainTarget;
    float Health = 0;
    std::optional<Vector3> _followPoint;
    float _rotationSpeed = 0;
    float _lastUpdateTime = 0;
    float _nextAttackAllowedTime = 0;
    bool _senseOfSmellEnabled = false;
    bool _mainVisionEnabled = false;
    bool _peripheralVisionEnabled = false;
    bool _criticalVisionEnabled = false;
    bool _movingEnabled = false;
    MovingStates _previousMovingState = MovingStates::StayImmediately;
    MovingStates MovingState = MovingStates::StayImmediately;

    bool IsActive() const;
    bool IsAlive() const { return IsActive() && Health > 0; }
    Vector3 Position() const;
    Quaternion Rotation() const;

    void Init(int index, BotAISystem* system, BotAITypes type);
    void Spawn(float x, float y, float z, float yaw);
    void ResetParams();
    void AddObserveTarget(BotAITarget* target);
    void SetHealthAlive(float health);
    void TakeDamage(BotAITarget* attacker, const Vector3& direction, float damage,
                    float switchingProbability);
    void TakeDamage(const Vector3& direction, float damage) { TakeDamage(nullptr, direction, damage, 0); }
    void SetFollowPoint(const Vector3& point) { _followPoint = point; }
    void SetMainTarget(BotAITarget* target) { _mainTarget = target; }
    void Remove();

    // One frame of the bot, run by the system: the sense update every 0.1 s, then the follow step.
    void BotUpdate();

private:
    void SenseUpdate();
    void FollowUpdate();
    bool IsMainTargetVisible() const;
    // Distance and angle from the facing to a point.
    void Measure(const Vector3& point, float& distance, float& angle) const;

    std::optional<Vector3> _requestedDestination;  // the follow point the agent was last sent to
};
