/*
 * Drives one zombie body from its bot. Init sets up sounds, animator and hit boxes, the event
 * methods start animations and sounds, and CustomUpdate then copies the bot's pose and lets those
 * effects run down. Hits go the other way: TakeDamage passes them to the bot first and only then
 * plays the flinch. The body holds no health of its own.
 */
#include "match/BotZombie.h"

#include <fmt/format.h>

#include "match/Controll.h"
#include "match/PLHUtil.h"

std::array<std::shared_ptr<engine::AudioClip>, 1> BotZombie::_angryClips;
std::array<std::shared_ptr<engine::AudioClip>, 4> BotZombie::_shotClips;
std::array<std::shared_ptr<engine::AudioClip>, 4> BotZombie::_footstepClips;

static engine::ComponentType<BotZombie> kBotZombieType("BotZombie");

namespace {

// Set before loading starts, so a clip that fails to load is not tried again until ResetStatic;
// PlayRandom skips missing clips.
bool g_clipsLoaded = false;

engine::AudioSource* AddSource(GameObject* go) {
    auto* s = go->AddComponent<engine::AudioSource>();
    s->spatialBlend = 1.0f;
    s->minDistance = 1.0f;
    s->maxDistance = 500.0f;
    s->rolloffMode = engine::AudioRolloffMode::Logarithmic;
    return s;
}

bool SourceActive(const Ref<engine::AudioSource>& s) {
    return s && s->isActiveAndEnabled();
}

}  // namespace

void BotZombie::ResetStatic() {
    for (auto& c : _angryClips) c.reset();
    for (auto& c : _shotClips) c.reset();
    for (auto& c : _footstepClips) c.reset();
    g_clipsLoaded = false;
}

void BotZombie::LoadClips() {
    if (g_clipsLoaded) return;
    g_clipsLoaded = true;
    _angryClips[0] = engine::AudioClip::Load("sounds/concrete0");
    for (size_t i = 0; i < 4; ++i) {
        _shotClips[i] = engine::AudioClip::Load(fmt::format("sounds/concrete{}", i));
        _footstepClips[i] = engine::AudioClip::Load(fmt::format("sounds/concrete{}", i));
    }
}

void BotZombie::PlayRandom(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip,
                           float volume) {
    if (!source || !clip) return;
    source->pitch = engine::Random::Range(0.95f, 1.05f);
    source->PlayOneShot(clip, volume);
}

bool BotZombie::AnimatorActive() const {
    return _animator && _animator->isActiveAndEnabled();
}

void BotZombie::Init(BotAI* bot, int skin) {
    LoadClips();
    _botAI = bot;
    SkinIndex = skin;
    _animator = GetComponent<engine::Animator>();
    if (_animator) {
        _animator->SetFloat("jump", 0);
        _animator->SetInteger("weapon_class", 2);
        _animator->Play("weapon_draw", 1);
    }
    // Footsteps and voice have a source each, because PlayRandom changes the pitch of the whole
    // source. The voice sits on a child 1.35 above the body's origin.
    _footstepsASource = AddSource(gameObject());
    GameObject* shot = GameObject::Create("ShotSound");
    shot->transform()->SetParent(transform(), false);
    shot->transform()->SetLocalPosition(Vector3(0, 1.35f, 0));
    _shotASource = AddSource(shot);

    tAngryValue = tShootValue = 0;
    if (bot) transform()->SetPositionAndRotation(bot->Position(), bot->Rotation());
    // BotsControl::GetHitData_SV looks colliders up in this record and passes over a zombie
    // without one.
    PlayerObject = std::make_shared<GameClass::PlayerObject>();
    PlayerObject->go = gameObject();
    PlayerObject->tr = transform();
    PlayerObject->anim = _animator;
    PLHUtil::CreateHB(PlayerObject.get());
}

void BotZombie::OnMoveState() {
    if (!_animator || !_botAI) return;
    // Any state other than Walk or Run leaves x at 0.
    float x = 0;
    if (_botAI->MovingState == BotAI::MovingStates::Walk) x = 0.4f;
    if (_botAI->MovingState == BotAI::MovingStates::Run) x = 1.0f;
    _animator->SetFloat("x", x);
    _animator->SetFloat("y", 0);
}

void BotZombie::OnFoundTarget() {
    if (!SourceActive(_shotASource)) return;
    // CustomUpdate counts this down by the frame time, so strikes make no sound for about a second
    // after the target is found.
    tAngryValue = 1;
    PlayRandom(_shotASource.get(), _angryClips[static_cast<size_t>(engine::Random::Range(0, 1))], 1.0f);
}

void BotZombie::OnAttack() {
    if (AnimatorActive()) {
        // The "shoot" parameter jumps to 1 here and fades in CustomUpdate.
        tShootValue = 1;
        _animator->SetFloat("shoot", 1);
    }
    // The growl on finding the target is not cut short by a strike.
    if (tAngryValue < 0 && SourceActive(_shotASource)) PlayShot();
}

void BotZombie::PlayShot() {
    PlayRandom(_shotASource.get(), _shotClips[static_cast<size_t>(engine::Random::Range(0, 4))], 1.0f);
}

void BotZombie::CustomUpdate() {
    BotAI* bot = _botAI.get();
    if (!bot) return;
    const float dt = Time::deltaTime();
    const Vector3 pos = bot->Position();
    transform()->SetPositionAndRotation(pos, bot->Rotation());

    tAngryValue -= dt;
    if (AnimatorActive() && tShootValue > 0) {
        // Falls by 10 a second, so a strike fades in a tenth of a second: at 0.02 s a frame it
        // loses 0.2 each time and reaches 0 in five frames.
        tShootValue = std::max(0.0f, tShootValue - 10.0f * dt);
        _animator->SetFloat("shoot", tShootValue);
    }
    // Ends the flinch by hiding animation layer 2. Each new hit resets layerdamagetime, so the 0.3
    // s run from the latest hit.
    if (blayerdamage && Time::time() - layerdamagetime >= kHitReactionTime) {
        blayerdamage = false;
        if (_animator) _animator->SetLayerWeight(2, 0);
    }

    // A zero vector means no previous position yet; without this test the first frame would count
    // the whole way from the origin as walked. Height is left out of the distance.
    if (bot->MovingState != BotAI::MovingStates::Stay && _prevPosition != Vector3()) {
        const float dx = pos.x - _prevPosition.x, dz = pos.z - _prevPosition.z;
        _dist += std::sqrt(dx * dx + dz * dz);
    }
    _prevPosition = pos;

    if (!SourceActive(_footstepsASource) || _dist < _footstepLength) return;
    // Both values are running totals: _footstepLength is the distance at which the next step
    // sounds. With _dist at 5.0 that is 6.8 to 6.85, or 7.4 to 7.45 with the voxel player.
    _footstepLength = _dist + kStepLength + engine::Random::Range(0.0f, 0.05f);
    if (Controll::voxelplayer) _footstepLength += kVoxelStepExtra;
    int index = engine::Random::Range(0, 4);
    if (index == _rndMem) {
        index = (index + (engine::Random::Range(0, 2) == 0 ? 1 : 3)) % 4;
        _rndMem = index;
    }
    PlayRandom(_footstepsASource.get(), _footstepClips[static_cast<size_t>(index)], 0.5f);
}

void BotZombie::TakeDamage(int hitbox, BotAITarget* attacker, const Vector3& direction, float damage,
                           float p) {
    // Comes before the checks below because the bot may die here and its death event destroys this
    // body.
    if (BotAI* bot = _botAI.get()) bot->TakeDamage(attacker, direction, damage, p);
    // A killing hit has already turned the body into a ragdoll.
    if (IsDestroyPending() || gameObject()->IsDestroyPending() || !AnimatorActive()) return;
    blayerdamage = true;
    layerdamagetime = Time::time();
    _animator->SetLayerWeight(2, 1);
    const int variant = engine::Random::Range(0, 2);
    _animator->Play(fmt::format("{}{}", hitbox == kHeadHitbox ? "hit_head_" : "hit_body_", variant), 2, 0);
}

void BotZombie::TakeDamageDev(const Vector3& direction, float damage) {
    TakeDamage(0, nullptr, direction, damage, 1.0f);
}

void BotZombie::TakeDamageDev(int hitbox, BotAITarget* attacker, const Vector3& direction) {
    TakeDamage(hitbox, attacker, direction, static_cast<float>(engine::Random::Range(10, 21)), 1.0f);
}
