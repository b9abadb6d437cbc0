/*
 * Keeps the bots in numbered slots, runs them each frame and passes their events on to listeners.
 * The static calls work through Instance, so they do nothing until Awake has set it. SpawnBot
 * takes a free slot, clones the template, sets the bot up, announces it and then hands it the
 * known targets. Bots report back through the Raise methods, and RemoveBot frees the slot for
 * reuse.
 */
#include "match/BotAISystem.h"

#include <fmt/format.h>

#include <cmath>

#include "match/BotsControl.h"
#include "match/NavUtil.h"
#include "world/Map.h"

BotAISystem* BotAISystem::Instance = nullptr;

static engine::ComponentType<BotAISystem> kBotAISystemType(
    "BotAISystem", {
                       engine::Field("_debugLog", &BotAISystem::_debugLog),
                       engine::Field("_devFollowPoint", &BotAISystem::_devFollowPoint),
                   });

void BotAISystem::Awake() {
    Instance = this;
}

void BotAISystem::Start() {
    // The map's level collision is ready only once the loader has handed the scene over; a mesh
    // built from it before then would be empty, and is never built again.
    if (Map::cs && Map::cs->loading())
        StartCoroutine(GenerateAfterLoad());
    else
        NavUtil::Generate();
    LoadTemplate();
    if (auto* control = GetComponent<BotsControl>()) {
        _botsControll = control;
        control->Init();
    }
}

Routine BotAISystem::GenerateAfterLoad() {
    // The wait also ends if the map object goes away, so the coroutine cannot hang on it.
    co_await WaitUntil([] { return !Map::cs || !Map::cs->loading(); });
    NavUtil::Generate();
}

void BotAISystem::OnDestroy() {
    // Done while Instance is still set, so the static calls keep working during this teardown.
    if (BotsControl* control = _botsControll.get()) control->Destroy();
    // Another system may have taken over Instance in its own Awake; that one must stay.
    if (Instance == this) Instance = nullptr;
}

bool BotAISystem::LoadTemplate() {
    if (!_botTemplate && !_templateTried) {
        // Set before loading, so a failed load is not repeated at every spawn.
        _templateTried = true;
        _botTemplate = Template::Load(kBotTemplatePath);
    }
    return static_cast<bool>(_botTemplate);
}

void BotAISystem::Update() {
    // A bot that dies during its update only has its slot emptied, so the loop over the slots
    // stays valid.
    for (const Ref<BotAI>& ref : _bots)
        if (BotAI* bot = ref.get()) bot->BotUpdate();
    OnCustomUpdate.Invoke();
}

int BotAISystem::GetFreeIndex() const {
    // The lowest empty slot is taken, so the index of a removed bot is used again; -1 means all
    // are occupied.
    for (int i = 0; i < MaxCount; ++i)
        if (!_bots[static_cast<size_t>(i)]) return i;
    return -1;
}

BotAI* BotAISystem::GetBot(int index) const {
    if (index < 0 || index >= MaxCount) return nullptr;
    return _bots[static_cast<size_t>(index)].get();
}

BotAI* BotAISystem::SpawnBot(BotAITypes type, float x, float y, float z, float yaw) {
    BotAISystem* system = Instance;
    if (!system) return nullptr;
    // Checked before a slot or object is taken, since a NaN or infinite position would spread into
    // the transform and physics calls.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(yaw)) {
        Debug::LogErrorf("[BotAISystem] No bot at a place that is not a number: {} {} {} yaw {}", x, y, z,
                         yaw);
        return nullptr;
    }
    const int index = system->GetFreeIndex();
    if (index < 0) {
        Debug::LogError("[BotAISystem] Error! Can't get free index");
        return nullptr;
    }
    // A spawn that comes before the system's first frame still finds the template.
    if (!system->LoadTemplate()) return nullptr;
    GameObject* go =
        engine::Instantiate(*system->_botTemplate, Vector3(x, y, z), Quaternion::Euler(0, yaw, 0));
    if (!go) return nullptr;
    BotAI* bot = go->GetComponent<BotAI>();
    if (!bot) {
        Debug::LogErrorf("[BotAISystem] The bot template {} has no BotAI", kBotTemplatePath);
        // Removes the clone, which would otherwise stay in the scene with no slot pointing to it.
        Object::Destroy(go);
        return nullptr;
    }
    go->name = fmt::format("BotAI_{}", index);
    // Must come before Spawn, which copies the profile's values and halts the agent, both set
    // here.
    bot->Init(index, system, type);
    bot->Spawn(x, y, z, yaw);
    // The template's meshes only mark the bot in the editor; the visible body is made by listeners.
    if (Transform* meshes = bot->_meshesRoot.get()) {
        // Loops over a copy of the list, because destroying a child at once changes its parent's
        // children.
        const std::vector<Transform*> children = meshes->children();
        for (Transform* child : children) Object::DestroyImmediate(child->gameObject());
    }
    // Filled before the event, so listeners can find the bot by index and a removal has a slot to
    // clear.
    system->_bots[static_cast<size_t>(index)] = bot;
    system->OnBotSpawn.Invoke(bot);
    // A listener may have killed the bot already.
    if (!system->_bots[static_cast<size_t>(index)]) return nullptr;
    // Only targets active at this moment are handed over. AddBotTarget does not pass later ones to
    // bots that already exist.
    for (const Ref<BotAITarget>& t : system->_botTargets)
        if (t && t->gameObject()->activeInHierarchy()) bot->AddObserveTarget(t.get());
    return bot;
}

void BotAISystem::RemoveBot(BotAI* bot) {
    if (!bot) return;
    // The slot is cleared only if it still holds this bot; otherwise a late second removal could
    // evict a newer bot that reused the index.
    if (bot->Index >= 0 && bot->Index < MaxCount && _bots[static_cast<size_t>(bot->Index)].get() == bot)
        _bots[static_cast<size_t>(bot->Index)] = nullptr;
    bot->Remove();
}

void BotAISystem::AddBotTarget(BotAITarget* target) {
    BotAISystem* system = Instance;
    if (!system || !target) return;
    for (const Ref<BotAITarget>& t : system->_botTargets)
        if (t.get() == target) return;
    system->_botTargets.push_back(target);
}

BotAITarget* BotAISystem::DevMainPlayerBotTarget() {
    BotAISystem* system = Instance;
    if (!system || system->_botTargets.empty()) return nullptr;
    // The target registered first is taken as the main player's, so the order of AddBotTarget
    // calls matters.
    return system->_botTargets.front().get();
}

void BotAISystem::SetFollowPoint(float x, float y, float z) {
    BotAISystem* system = Instance;
    if (system && system->_devFollowPoint) system->_devFollowPoint->SetPosition(Vector3(x, y, z));
}

// The Raise methods expect a non-null bot: they pass it to listeners unchecked, and several read
// from it when logging is on.
void BotAISystem::RaiseBotMoveState(BotAI* bot) {
    if (_debugLog) Debug::Logf("OnBotMoveState: {}", static_cast<int>(bot->MovingState));
    OnBotMoveState.Invoke(bot);
}

void BotAISystem::RaiseBotHasFoundTarget(BotAI* bot) {
    if (_debugLog) Debug::Logf("OnBotHasFoundTarget: {}", bot->gameObject()->name);
    OnBotHasFoundTarget.Invoke(bot);
}

void BotAISystem::RaiseBotAttack(BotAI* bot) {
    if (_debugLog) Debug::Log("OnBotAttack");
    OnBotAttack.Invoke(bot);
}

void BotAISystem::RaiseBotDamage(BotAI* bot) {
    if (_debugLog) Debug::Logf("OnBotDamage. Health {}", bot->Health);
    OnBotDamage.Invoke(bot);
}

// BotAI calls this before RemoveBot, so listeners can still use the bot and its slot.
void BotAISystem::RaiseBotDead(BotAI* bot, const Vector3& direction) {
    if (_debugLog) Debug::Log("OnBotDead");
    OnBotDead.Invoke(bot, direction);
}
