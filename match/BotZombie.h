// The visible body of one offline bot: a zombie template instance that follows its bot, with hit
// boxes, animation parameters, footsteps on the ground it walks and a voice for finding and
// striking its target. Made and run by BotsControl from the bot system's events.
#pragma once

#include <array>
#include <memory>

#include "core/EngineNames.h"
#include "core/PlayerData.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "match/BotAI.h"

class BotZombie : public Component {
public:
    static constexpr int kHeadHitbox = 3;
    static constexpr float kHitReactionTime = 0.3f;
    static constexpr float kStepLength = 1.8f;
    static constexpr float kVoxelStepExtra = 0.6f;

    // The body's record with its transform and hit boxes.
    std::shared_ptr<GameClass::PlayerObject> PlayerObject;
    int SkinIndex = 0;
    Ref<BotAI> _botAI;
    Ref<engine::Animator> _animator;
    Ref<engine::AudioSource> _footstepsASource;
    Ref<engine::AudioSource> _shotASource;
    float tAngryValue = 0;
    float tShootValue = 0;
    bool blayerdamage = false;
    float layerdamagetime = 0;  // game time the hit reaction started
    int _rndMem = 0;
    float _footstepLength = 0;
    Vector3 _prevPosition;
    float _dist = 0;

    // Shared by every zombie, loaded on first use; they outlive scene changes.
    static std::array<std::shared_ptr<engine::AudioClip>, 1> _angryClips;
    static std::array<std::shared_ptr<engine::AudioClip>, 4> _shotClips;
    static std::array<std::shared_ptr<engine::AudioClip>, 4> _footstepClips;

    void Init(BotAI* bot, int skin);

    // Reactions to the bot's events.
    void OnMoveState();
    void OnFoundTarget();
    void OnAttack();
    // The zombie's frame, after every bot has run its own.
    void CustomUpdate();

    // The bot takes the damage from the attacker (who it turns to with probability p) and the body
    // flinches.
    void TakeDamage(int hitbox, BotAITarget* attacker, const Vector3& direction, float damage, float p);
    // Entry points for trying a zombie out by hand.
    void TakeDamageDev(const Vector3& direction, float damage);
    void TakeDamageDev(int hitbox, BotAITarget* attacker, const Vector3& direction);
    void PlayShot();

    static void ResetStatic();

private:
    static void LoadClips();
    static void PlayRandom(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip,
                           float volume);
    bool AnimatorActive() const;
};
