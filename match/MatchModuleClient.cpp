// The game client's hooks that the match answers: the join, the player table (movement, shots,
// health, weapons, stats), bots, map entities and the voxel world's radar once it is streamed.
#include <fmt/format.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerData.h"
#include "core/SceneLookup.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "match/CEntities.h"
#include "match/Controll.h"
#include "match/MatchModule.h"
#include "match/NMAMove.h"
#include "match/NavUtil.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "net/ClientHooks.h"
#include "world/Map.h"
#include "world/VoxelMap.h"
#include "world/VoxelRadar.h"

namespace {

template <typename T>
T* FindEntity(int uid) {
    for (T* c : SceneLookup::SceneComponents<T>())
        if (c->uid == uid) return c;
    return nullptr;
}

// A server's bot in a player slot: this client moves it with a navigation agent.
void AssignBot(int id) {
    GameClass::PlayerData* p = PLH::Get(id);
    if (!p) return;
    NavUtil::Generate();
    // A slot handed over again keeps one mover, not two.
    if (p->botagent) Object::Destroy(p->botagent.get());
    GameObject* go = GameObject::Create("Bot_");
    go->name = fmt::format("Bot_{}", go->GetInstanceID());
    go->transform()->SetPosition(p->Pos);
    NMAMove* mover = go->AddComponent<NMAMove>();
    mover->botid = id;
    p->bot = true;
    p->botagent = go;
    p->botcs = mover;
}

// A dropped item, a bomb (with its screen marker) or, in the voxel world, a power-up.
void RemoveEntity(int uid) {
    if (CEntItem* item = FindEntity<CEntItem>(uid)) {
        Object::Destroy(item->gameObject());
        return;
    }
    if (CEntBomb* bomb = FindEntity<CEntBomb>(uid)) {
        if (bomb->goUI) Object::Destroy(bomb->goUI.get());
        Object::Destroy(bomb->gameObject());
        return;
    }
    if (!Controll::voxelplayer) return;
    if (CEntPowerup* pw = FindEntity<CEntPowerup>(uid)) Object::Destroy(pw->gameObject());
}

}  // namespace

void MatchModule::RegisterClient() {
    using H = ClientHooks;
    H::joined.Set([](int slot, int mode, std::string_view map) {
        Controll::localid = slot;
        Controll::gamemode = mode;
        // The voxel world is streamed by the server; a classic map must be a map scene of this build.
        Map::Load(Controll::voxelplayer ? std::string_view("null") : map);
    });
    H::playersCleared.Set([] { PLH::Clear(); });
    H::localId.Set([] { return Controll::localid; });

    H::playerMoved.Set(
        [](int id, Vector3 pos, float pitch, float yaw, int bits) { PLH::Move(id, pos, pitch, yaw, bits); });
    H::playerJoined.Set([](int id, const std::string& name, int team, int gid, int avatar, int skin,
                           int prime) { PLH::Add(id, name, team, gid, avatar, skin, prime); });
    H::playerLeft.Set([](int id) { PLH::Delete(id); });
    H::playerSpawned.Set([](int id, Vector3 pos, float yaw) { PLH::Spawn(id, pos.x, pos.y, pos.z, yaw); });
    H::playerUpdated.Set(
        [](int id, int team, int skin, int prime) { PLH::UpdateData(id, team, skin, prime); });
    H::botAssigned.Set(AssignBot);
    H::zombie.Set([](int id, int state) { PLH::SetZombie(id, state); });

    H::playerShot.Set([](int shooter) { PLH::Shoot(shooter); });
    H::playerHit.Set([](int shooter, int victim, int hitbox) { PLH::Damage(shooter, victim, hitbox); });
    H::playerHealth.Set([](int id, int health, int armor) { PLH::Health(id, health, armor); });
    H::silentKill.Set([](int id) { PLH::SilentKill(id); });
    H::assist.Set([](int id) { PLH::Assist(id); });
    H::killBadge.Set(
        [](const std::array<int, 7>& v) { PLH::KillBadge(v[0], v[1], v[2], v[3], v[4], v[5], v[6]); });
    H::playerMoney.Set([](int id, int money) { PLH::SetStats(id, 3, money); });
    H::roundInfo.Set([](int kind, int v0, int v1) { Controll::SetMsgRoundInfo(kind, v0, v1); });

    H::selectSlot.Set([](int id, int slot) { PLH::SelectWeapon(id, slot); });
    H::reload.Set([](int id) { PLH::Reload(id); });
    H::clearWeapons.Set([](int id) { PLH::ClearWeapons(id); });
    H::clearWeapon.Set([](int id, int slot) { PLH::ClearWeapon(id, slot); });

    H::entityRemoved.Set(RemoveEntity);
    H::entDynamic.Set([](int itemid, int uid, float rx, float ry, Vector3 pos, Vector3 vel, int count,
                         int kind, const std::optional<std::array<int, 12>>& data) {
        PLH::CreateEntDynamic(itemid, uid, rx, ry, pos, vel, count, kind, data);
    });
    H::bomb.Set([](int uid, Vector3 pos) { PLHUtil::CreateBomb(uid, pos); });
    H::powerup.Set([](int uid, Vector3 pos, int kind) { PLHUtil::CreatePowerup(uid, pos, kind); });
    H::bombsRevealed.Set([] {
        for (CEntBomb* bomb : SceneLookup::SceneComponents<CEntBomb>()) bomb->visible = true;
    });

    H::mapStreamed.Set([] {
        VoxelMap::RenderAll();
        VoxelRadar::GenerateRadar();
        Controll::CreateRadar();
        VoxelMap::LoadBackground();
    });
}
