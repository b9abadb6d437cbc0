/*
 * Connects bot events to zombie bodies. Init subscribes to the bot system and loads the four body
 * templates, a spawn event puts a body into the view array under the bot's slot, and later events
 * find it there by the same index. Death swaps the body for a ragdoll and empties the slot. The
 * two static methods serve local weapon hits: one turns a collider into a slot and hit box, the
 * other applies damage to that slot.
 */
#include "match/BotsControl.h"

#include <fmt/format.h>

#include "engine/physics/Collider.h"
#include "match/PLHUtil.h"

BotsControl* BotsControl::Instance = nullptr;

static engine::ComponentType<BotsControl> kBotsControlType("BotsControl");

void BotsControl::Awake() {
    Instance = this;
}

void BotsControl::OnDestroy() {
    Unsubscribe();
    // If another instance has taken over meanwhile, it stays registered.
    if (Instance == this) Instance = nullptr;
}

void BotsControl::Init() {
    BotAISystem* system = GetComponent<BotAISystem>();
    if (!system) system = BotAISystem::Instance;
    if (!system) return;
    // Drops earlier subscriptions, so calling Init twice does not deliver each event twice.
    Unsubscribe();
    _system = system;
    // The order matters: Unsubscribe removes each listener by its position in this array.
    _tokens = {
        system->OnBotSpawn.AddListener([this](BotAI* b) { OnBotSpawn(b); }),
        system->OnBotMoveState.AddListener([this](BotAI* b) { OnBotMoveState(b); }),
        system->OnBotHasFoundTarget.AddListener([this](BotAI* b) { OnBotHasFoundTarget(b); }),
        system->OnBotAttack.AddListener([this](BotAI* b) { OnBotAttack(b); }),
        system->OnBotDamage.AddListener([this](BotAI* b) { OnBotDamage(b); }),
        system->OnBotDead.AddListener([this](BotAI* b, Vector3 d) { OnBotDead(b, d); }),
        system->OnCustomUpdate.AddListener([this] { OnCustomUpdate(); }),
    };
    for (int skin = 0; skin < kSkins; ++skin) {
        const char* path = kBodyPaths[static_cast<size_t>(skin)];
        auto& tmpl = _prefabs[static_cast<size_t>(skin)];
        tmpl = Template::Load(path);
        if (!tmpl) {
            Debug::LogError(fmt::format("Error load zombie prefab: {}!", path));
            // The template stays empty, and OnBotSpawn gives no body to a bot that draws this
            // skin; the bot itself is not affected.
            continue;
        }
        PLHUtil::CreateRD(GameClass::EntityTypes::Zombie, tmpl, skin);
    }
}

void BotsControl::Destroy() {
    // Spawns after this get no body until Init loads the templates again.
    for (auto& t : _prefabs) t.reset();
    PLHUtil::DestroyAllRD(GameClass::EntityTypes::Zombie);
}

void BotsControl::Unsubscribe() {
    BotAISystem* s = _system.get();
    // Cleared before the listeners are removed, so a second call finds no system and does nothing.
    _system = {};
    if (!s) return;
    s->OnBotSpawn.RemoveListener(_tokens[0]);
    s->OnBotMoveState.RemoveListener(_tokens[1]);
    s->OnBotHasFoundTarget.RemoveListener(_tokens[2]);
    s->OnBotAttack.RemoveListener(_tokens[3]);
    s->OnBotDamage.RemoveListener(_tokens[4]);
    s->OnBotDead.RemoveListener(_tokens[5]);
    s->OnCustomUpdate.RemoveListener(_tokens[6]);
}

int BotsControl::GetBotPrefabRandomIndex(int slot) {
    // Seeded with the slot, so a slot starts from the same draws; the global generator is left alone.
    engine::Random rnd(static_cast<uint32_t>(slot));
    int index = 0;
    for (int draw = 0; draw < kMaxBodyDraws; ++draw) {
        index = rnd.NextRange(0, kSkins);
        // Repeats the draw while it matches the body spawned last. _lastSpawnedPrefabIndex starts
        // at 0, so the first bot also avoids skin 0. The result depends on the slot and the last
        // body together, so a slot can change its look between spawns.
        if (index != _lastSpawnedPrefabIndex) break;
    }
    _lastSpawnedPrefabIndex = index;
    return index;
}

BotZombie* BotsControl::GetBotView(int slot) const {
    if (slot < 0 || slot >= BotAISystem::MaxCount) return nullptr;
    return _botsView[static_cast<size_t>(slot)].get();
}

void BotsControl::OnBotSpawn(BotAI* bot) {
    if (!bot || bot->Index < 0 || bot->Index >= BotAISystem::MaxCount) return;
    const int skin = GetBotPrefabRandomIndex(bot->Index);
    const auto& tmpl = _prefabs[static_cast<size_t>(skin)];
    if (!tmpl) return;
    GameObject* go = engine::Instantiate(*tmpl, bot->Position(), bot->Rotation());
    if (!go) return;
    go->name = fmt::format("bot_{0}_{1}", bot->Index, go->GetInstanceID());
    auto* zombie = go->AddComponent<BotZombie>();
    zombie->Init(bot, skin);
    _botsView[static_cast<size_t>(bot->Index)] = zombie;
}

void BotsControl::OnBotMoveState(BotAI* bot) {
    // A bot can be without a body, for example when its template failed to load, so a missing view
    // is normal here and in the handlers below.
    if (BotZombie* z = bot ? GetBotView(bot->Index) : nullptr) z->OnMoveState();
}

void BotsControl::OnBotHasFoundTarget(BotAI* bot) {
    if (BotZombie* z = bot ? GetBotView(bot->Index) : nullptr) z->OnFoundTarget();
}

void BotsControl::OnBotAttack(BotAI* bot) {
    if (BotZombie* z = bot ? GetBotView(bot->Index) : nullptr) z->OnAttack();
}

void BotsControl::OnBotDamage(BotAI*) {}

void BotsControl::OnBotDead(BotAI* bot, const Vector3& direction) {
    if (!bot) return;
    BotZombie* zombie = GetBotView(bot->Index);
    if (!zombie) return;
    // The ragdoll is made while the zombie object still exists, since it is passed in along with
    // the skin that selects the matching ragdoll.
    PLHUtil::InstantiateRD(GameClass::EntityTypes::Zombie, zombie->gameObject(), zombie->SkinIndex, false,
                           bot->Position(), bot->Rotation().eulerAngles(), direction.normalized());
    // This can run inside BotZombie::TakeDamage of the same zombie, which is why that method
    // checks for a pending destroy afterwards.
    Object::Destroy(zombie->gameObject());
    // Emptying the slot at once keeps later events, frames and hits away from the dying body.
    _botsView[static_cast<size_t>(bot->Index)] = {};
}

void BotsControl::OnCustomUpdate() {
    for (const Ref<BotZombie>& z : _botsView)
        if (BotZombie* zombie = z.get()) zombie->CustomUpdate();
}

void BotsControl::BotHitboxAttack_SV(int slot, int hitbox, const Vector3& direction, int damage,
                                     float probability) {
    // The first registered target counts as the attacker.
    BotAITarget* target = BotAISystem::DevMainPlayerBotTarget();
    if (!target || !Instance) return;
    BotZombie* zombie = Instance->GetBotView(slot);
    if (!zombie) return;
    zombie->TakeDamage(hitbox, target, direction, static_cast<float>(damage), probability);
}

std::optional<GameClass::HitData> BotsControl::GetHitData_SV(const engine::Collider* collider) {
    if (!BotAISystem::Instance || !Instance || !collider) return std::nullopt;
    const Transform* tr = collider->transform();
    for (int slot = 0; slot < BotAISystem::MaxCount; ++slot) {
        const BotZombie* zombie = Instance->GetBotView(slot);
        // Bodies switched off in the scene cannot be hit.
        if (!zombie || !zombie->PlayerObject || !zombie->gameObject()->activeInHierarchy()) continue;
        const int hb = PLHUtil::GetTransformId(zombie->PlayerObject.get(), tr);
        // Hit box 0 is a valid match; a negative id means the collider is not part of this body.
        if (hb >= 0) return GameClass::HitData(slot, hb);
    }
    return std::nullopt;
}
