/*
 * Turns what a bot senses into movement, turning and strikes. The sense step runs at intervals and
 * writes _mainTarget and _followPoint; the follow step runs each frame and reads both to pick a
 * moving state, steer the agent and attack. The profile is shared and read-only, so ResetParams
 * copies its switches into the bot's own flags, which damage can turn on later. Init must precede
 * Spawn for the agent to be known. Events and removal after death go through the bot system when
 * there is one.
 */
#include "match/BotAI.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "match/BotAISystem.h"

static engine::ComponentType<BotAI> kBotAIType("BotAI", {
                                                            engine::Field("_update10FPSInterval",
                                                                          &BotAI::_update10FPSInterval),
                                                            engine::Field("_meshesRoot", &BotAI::_meshesRoot),
                                                        });

namespace {

// Every layer but the player clip volumes, which stand around characters and would hide them.
constexpr int kSightMask = -4097;
// Both ends of the sight line are raised by this much, so that it does not run along the ground.
constexpr float kEyeHeight = 1.0f;

}  // namespace

// A bot already waiting to be destroyed counts as inactive, so further hits and updates in that
// frame pass it by.
bool BotAI::IsActive() const {
    return gameObject()->activeInHierarchy() && !gameObject()->IsDestroyPending();
}

Vector3 BotAI::Position() const {
    return transform()->position();
}

Quaternion BotAI::Rotation() const {
    return transform()->rotation();
}

void BotAI::Init(int index, BotAISystem* system, BotAITypes type) {
    Index = index;
    _aiSystem = system;
    AIType = type;
    _aiParams = &BotAIProfiles::Get(type);
    _agent = GetComponent<engine::NavMeshAgent>();
    _observeTargets.clear();
}

void BotAI::ResetParams() {
    // Lets a bot that skipped Init still get the profile of its AIType.
    if (!_aiParams) _aiParams = &BotAIProfiles::Get(AIType);
    const BotAIProfile& p = *_aiParams;
    _observeTargets.clear();
    // These are copies because TakeDamage may switch some of them on for this bot alone.
    _senseOfSmellEnabled = p.SenseOfSmellEnable;
    _mainVisionEnabled = p.MainVisionEnabled;
    _peripheralVisionEnabled = p.PeripheralVisionEnabled;
    _criticalVisionEnabled = p.CriticalVisionEnabled;
    _movingEnabled = p.MovingEnable;
    if (_agent) _agent->stoppingDistance = p.StoppingDistance;
    Health = static_cast<float>(p.Health);
}

void BotAI::Spawn(float x, float y, float z, float yaw) {
    ResetParams();
    // The ground search starts 1 above the given point and reaches 3 down. For y = 5 it covers 6
    // to 3, so ground up to 2 below is found; on a miss the bot stays at the given height.
    Vector3 position(x, y, z);
    engine::RaycastHit hit;
    // Trigger volumes are not ground.
    if (engine::Physics::Raycast(position + Vector3::up() * 1.0f, Vector3::down(), hit, 3.0f,
                                 engine::Physics::kAllLayers, engine::QueryTriggerInteraction::Ignore))
        position = hit.point;
    // The agent is halted before the move so that no earlier motion carries on from the new place.
    if (_agent) {
        _agent->isStopped = true;
        _agent->SetVelocity(Vector3::zero());
    }
    transform()->SetPosition(position);
    transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
}

void BotAI::AddObserveTarget(BotAITarget* target) {
    if (!target) return;
    for (const Ref<BotAITarget>& t : _observeTargets)
        if (t.get() == target) return;
    _observeTargets.push_back(target);
}

void BotAI::SetHealthAlive(float health) {
    // Can neither revive a dead bot nor kill a living one: zero, negative and NaN values are
    // ignored. Death has to come through TakeDamage, which raises the event and removes the bot.
    if (IsActive() && health > 0 && Health > 0) Health = health;
}

void BotAI::TakeDamage(BotAITarget* attacker, const Vector3& direction, float damage,
                       float switchingProbability) {
    // A NaN subtracted from Health would make it NaN, and the test for death below would then
    // never be true.
    if (!IsActive() || Health <= 0 || std::isnan(damage)) return;
    Health -= damage;
    BotAISystem* system = _aiSystem.get();
    if (Health <= 0) {
        // Clamped before the event, so listeners read 0 and not a negative value.
        Health = 0;
        if (system) {
            // The event comes before the removal, while the bot still holds its slot and listeners
            // can look it up.
            system->RaiseBotDead(this, direction);
            system->RemoveBot(this);
        } else {
            Remove();
        }
        return;
    }
    if (system) system->RaiseBotDamage(this);
    const BotAIProfile& p = *_aiParams;
    // Damage only turns abilities on. Type 1, for example, starts with smell off and gains it from
    // its first non-fatal hit.
    if (p.SenseOfSmellEnableOnDamage) _senseOfSmellEnabled = true;
    if (p.MainVisionEnabledOnDamage) _mainVisionEnabled = true;
    if (p.MovingEnableOnDamage) _movingEnabled = true;
    // Only the follow point changes here, not the main target; the next sense update that keeps or
    // finds a target overwrites it.
    if (attacker && engine::Random::value() <= switchingProbability)
        _followPoint = attacker->transform()->position();
}

void BotAI::Remove() {
    Object::Destroy(gameObject());
}

void BotAI::Measure(const Vector3& point, float& distance, float& angle) const {
    const Vector3 to = point - Position();
    distance = to.magnitude();
    // A point at the bot's own position has no direction, so it counts as straight ahead.
    angle = distance > 0 ? Vector3::Angle(transform()->forward(), to) : 0;
}

void BotAI::BotUpdate() {
    if (!IsAlive() || !_aiParams) return;
    const float now = Time::time();
    // Sensing is throttled while following is not: at 60 frames a second and an interval of 0.1 s,
    // about one frame in six senses.
    if (now >= _lastUpdateTime + _update10FPSInterval) {
        _lastUpdateTime = now;
        SenseUpdate();
    }
    FollowUpdate();
}

void BotAI::SenseUpdate() {
    const BotAIProfile& p = *_aiParams;

    // The limits for keeping a target are wider than those for finding one, so a target at the
    // edge is not gained and lost in turn. With the default vision numbers and peripheral vision
    // on, a target at 70 degrees is kept at distance 8 but dropped at 12, since beyond 55 degrees
    // only 9 is allowed. Smell ignores the angle.
    if (BotAITarget* main = _mainTarget.get()) {
        bool keep = false;
        if (main->Health > 0) {
            float d = 0, a = 0;
            Measure(main->transform()->position(), d, a);
            if (_senseOfSmellEnabled && d < p.SenseOfSmellDistance) keep = true;
            if (!keep && _mainVisionEnabled && d <= p.CentralVisionLoseSightDistance) {
                if (!_peripheralVisionEnabled)
                    keep = a <= p.CentralVisionLoseSightAngle;
                else
                    keep = a <= p.PeripheralVisionLoseSightAngle &&
                           !(a > p.CentralVisionLoseSightAngle && d > p.PeripheralVisionLoseSightDistance);
            }
        }
        if (keep)
            _followPoint = main->transform()->position();
        else
            _mainTarget = nullptr;
    }

    BotAITarget* best = nullptr;
    float bestDistance = 0;
    // The nearest candidate wins and a tie keeps the earlier one. Offering the same target twice,
    // by smell and by sight, changes nothing.
    auto consider = [&](BotAITarget* t, float d) {
        if (!best || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    };
    // Read after the keep test, so a target dropped above can be replaced in this same pass.
    const bool hasMain = static_cast<bool>(_mainTarget);
    for (const Ref<BotAITarget>& ref : _observeTargets) {
        BotAITarget* t = ref.get();
        // A new target needs at least 1 health, while one already held is kept down to just above
        // 0.
        if (!t || t->Health < 1) continue;
        float d = 0, a = 0;
        Measure(t->transform()->position(), d, a);
        if (!hasMain) {
            if (_senseOfSmellEnabled && d < p.SenseOfSmellDistance) consider(t, d);
            if (_mainVisionEnabled && d < p.CentralVisionDistance &&
                (a < p.CentralVisionAngle ||
                 (_peripheralVisionEnabled && d < p.PeripheralVisionDistance && a < p.PeripheralVisionAngle)))
                consider(t, d);
        } else if (_criticalVisionEnabled && d < p.CriticalVisionDistanceToTargetSwitching &&
                   a < p.CriticalVisionAngle) {
            // With a target already held, only critical vision can switch. If the held target is
            // within this range too, it competes here and a rival must be nearer to win.
            consider(t, d);
        }
    }

    if (best) {
        // Raised before the assignment, so listeners still see the previous main target.
        if (BotAISystem* system = _aiSystem.get()) system->RaiseBotHasFoundTarget(this);
        _mainTarget = best;
        _followPoint = best->transform()->position();
    }
}

bool BotAI::IsMainTargetVisible() const {
    const BotAITarget* main = _mainTarget.get();
    if (!main) return false;
    engine::RaycastHit hit;
    // Trigger volumes neither block the view nor count as the target.
    if (!engine::Physics::Linecast(Position() + Vector3::up() * kEyeHeight,
                                   main->transform()->position() + Vector3::up() * kEyeHeight, hit,
                                   kSightMask, engine::QueryTriggerInteraction::Ignore))
        return false;
    // The first thing hit must carry the target's own transform. A line that hits nothing counts
    // as not visible, so the target needs a collider on that transform.
    return hit.transform.get() == main->transform();
}

void BotAI::FollowUpdate() {
    // Without a follow point the whole step is skipped, including state changes and attacks.
    if (!_followPoint) return;
    const BotAIProfile& p = *_aiParams;
    const Vector3 follow = *_followPoint;
    const float d = Vector3::Distance(Position(), follow);

    bool inSight = false;
    if (!_mainTarget) {
        MovingState = MovingStates::Stay;
    } else {
        // Run is the starting choice and stays when the target is in attack range but hidden, so
        // the bot moves on towards it. With the default profile, a visible target at distance 1
        // gives StayImmediately and one at 20 gives Stay.
        MovingState = MovingStates::Run;
        if (p.MeleeAttackEnabled && d < p.MelleAttackDistance) {
            if (IsMainTargetVisible()) {
                MovingState = MovingStates::StayImmediately;
                inSight = true;
            }
        } else if (p.DistantAttackEnabled && d < p.DistantAttackDistance) {
            if (IsMainTargetVisible()) {
                MovingState = MovingStates::Stay;
                inSight = true;
            }
        } else if (_senseOfSmellEnabled) {
            // Beyond attack range, smell lets the bot face a visible target. A hurt type 1 bot
            // does just this: it turns but stays put, because its moving flag is off.
            inSight = IsMainTargetVisible();
            if (!_movingEnabled) MovingState = MovingStates::Stay;
        }
    }

    if (MovingState != _previousMovingState) {
        // Stored before the event, which is therefore raised once per change and not each frame.
        _previousMovingState = MovingState;
        if (BotAISystem* system = _aiSystem.get()) system->RaiseBotMoveState(this);
    }

    if (engine::NavMeshAgent* agent = _agent.get()) {
        switch (MovingState) {
            case MovingStates::StayImmediately:
                agent->isStopped = true;
                agent->speed = 0;
                // This sets the state apart from Stay, which leaves any remaining velocity to the
                // agent.
                agent->SetVelocity(Vector3::zero());
                break;
            case MovingStates::Stay:
                agent->isStopped = true;
                agent->speed = 0;
                break;
            case MovingStates::Walk:
            case MovingStates::Run:
                agent->isStopped = false;
                agent->speed = MovingState == MovingStates::Walk ? p.WalkSpeed : p.RunSpeed;
                agent->acceleration = 100;
                agent->angularSpeed = 1000;
                // The follow point moves at sense updates; asking for a path every frame would
                // throw the one being found away.
                if (!_requestedDestination || *_requestedDestination != follow || !agent->isOnNavMesh()) {
                    // Cleared first, so that a refused destination is asked for again on the next
                    // frame.
                    _requestedDestination.reset();
                    if (agent->SetDestination(follow)) _requestedDestination = follow;
                }
                break;
        }
    }

    if (inSight && d >= 0.1f) {
        _rotationSpeed = MovingState == MovingStates::Run ? p.RunRotateSpeed : p.WalkRotateSpeed;
        Vector3 flat = follow - Position();
        // Height is dropped so the bot turns about the vertical axis only. A target straight above
        // or below leaves almost no vector, hence the length test that follows.
        flat.y = 0;
        if (flat.sqrMagnitude() > 1e-8f) {
            const Quaternion want = Quaternion::LookRotation(flat.normalized());
            // Turns by a share of the remaining angle: at speed 25 and a 0.02 s frame, the share
            // is one half.
            transform()->SetRotation(Quaternion::Slerp(Rotation(), want, Time::deltaTime() * _rotationSpeed));
        }
    }

    // Read again because listeners of the move-state event may have changed it.
    BotAITarget* main = _mainTarget.get();
    if (!main || !(p.MeleeAttackEnabled || p.DistantAttackEnabled)) return;
    const float now = Time::time();
    // Melee and distant strikes share this one timer.
    if (now < _nextAttackAllowedTime) return;
    BotAISystem* system = _aiSystem.get();
    if (p.MeleeAttackEnabled && d < p.MelleAttackDistance) {
        // A melee strike reaches through thin cover: no line of sight needed.
        _nextAttackAllowedTime = now + p.MeleeStrikeInterval;
        // The timer is already set, so a failed roll costs the full interval as well.
        if (engine::Random::value() < p.MeleeAttackChanse) {
            main->TakeDamage(p.MeleeDamagePerStrike);
            if (system) system->RaiseBotAttack(this);
        }
    } else if (p.DistantAttackEnabled && d < p.DistantAttackDistance && inSight) {
        _nextAttackAllowedTime = now + p.DistantStrikeInterval;
        if (engine::Random::value() < p.DistantAttackChanse) {
            main->TakeDamage(p.DistantDamagePerStrike);
            if (system) system->RaiseBotAttack(this);
        }
    }
}
