/*
 * Drives an offline match on the client: OnMapLoaded prepares the breakables, places bombs from
 * the map's text configuration, then fills and arms slot 0, with an extra path for voxel maps.
 * Shots and block hits arrive through the OnRecv methods and act directly on the bots or the voxel
 * map. A reload only stores its end time in tReload, and Update finishes it once that time has
 * passed. Random choices go through Draw, so a replaced generator makes a match repeatable.
 */
#include "match/SV.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <vector>

#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/Console.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/WeaponObject.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "match/BotsControl.h"
#include "match/Controll.h"
#include "match/MapTriggers.h"
#include "match/PLH.h"
#include "match/PLHHooks.h"
#include "match/VoxelControll.h"
#include "net/Client.h"
#include "world/CMapEnt.h"
#include "world/Map.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"

SV* SV::cs = nullptr;

static engine::ComponentType<SV> kSVType("SV");

namespace {

constexpr int kBombItem = 63;
constexpr int kShotDamage = 15;

// The pieces are views into text, which must outlive them. Neighbouring separators give empty
// pieces: "a", two spaces and "b" split into three.
std::vector<std::string_view> SplitAt(std::string_view text, auto isSep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // The index runs one past the end so that the last piece is stored too; an empty text gives
    // one empty piece.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || isSep(text[i])) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

bool ParseFloat(std::string_view s, float& out) {
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be a number: "12x" parses as 12 but stops before the end and is refused.
    return ec == std::errc() && end == s.data() + s.size();
}

void PlaceBomb(const Vector3& at) {
    GameObject* go = nullptr;
    const auto& info = Items::iteminfo[kBombItem];
    if (info && info->pgo) go = engine::Instantiate(info->pgo.get());
    // Without a model in the catalogue the bomb is an empty object with its trigger and marker.
    if (!go) go = GameObject::Create("bomb");
    go->SetActive(true);
    go->transform()->SetPositionAndRotation(Vector3(at.x, at.y + 0.03f, at.z), Quaternion::Euler(270, 0, 0));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(32, 32, 16);
    // Centre 8 with depth 16 makes the box run from 0 to 16 along the local z axis, starting at
    // the object itself instead of straddling it.
    box->center = Vector3(0, 0, 8);
    go->AddComponent<cebomb>();
}

bool IsOffline() {
    // Having no client at all counts as offline.
    return !Client::cs || Client::cs->isOffline();
}

}  // namespace

void SV::Awake() {
    cs = this;
}

void SV::OnDestroy() {
    // Another instance may have taken over cs in its Awake; that one must stay registered.
    if (cs == this) cs = nullptr;
}

int SV::Draw(int min, int maxExclusive) {
    return random ? random(min, maxExclusive) : engine::Random::Range(min, maxExclusive);
}

void SV::OnMapLoaded() {
    if (Map::cs)
        for (auto& b : Map::cs->objects_break)
            if (b && !b->gameObject()->GetComponent<cebreakable>())
                b->gameObject()->AddComponent<cebreakable>();
    LoadConfig(Map::mapname);

    Controll::localid = 0;
    const int team = Draw(0, 2);
    // The slot has to exist before its health can be set, so Add comes first. The drawn team, 0 or
    // 1, also picks the starter weapon below.
    PLH::Add(0, Main::playername, team, 0, Main::avatar, team, Main::prime);
    // Through the table, so that the HUD shows it too (after a death it still shows 0); a new slot
    // has no armour.
    PLH::Health(0, 100, 0);
    // The top bar was drawn when the slot came, still without health: it shows the player alive.
    PLHHooks::tableChanged();
    Console::Command(team == 1 ? "tw 31" : "tw 14");
    PLHHooks::defaultWeapons(team);
    std::string armed;
    if (const auto* wpn = inventory())
        for (const auto& w : *wpn)
            if (w && w->info) armed += fmt::format(" {} in slot {}", w->info->id, w->slot);
    engine::Debug::Logf("offline match on '{}': slot 0, team {}, armed with{}", Map::mapname, team,
                        armed.empty() ? " nothing" : armed);
    // The in-map advert boards are not part of this client, so a classic map is ready here.
    if (Controll::voxelplayer) StartVoxel();
}

void SV::StartVoxel() {
    Console::Command("qvmap " + voxelMapName());
    Console::Command("tw 2");
    static constexpr std::array<int, 6> kSecond = {24, 33, 37, 40, 47, 1};
    // Draw excludes its upper bound, so 6 yields the indices 0 to 5 and matches the table's size.
    Console::Command(fmt::format("tw {}", kSecond[static_cast<size_t>(Draw(0, 6))]));
    if (CMapEnt* ent = VoxelMap::GetEnt(1)) {
        // The position is read before DelEnt removes the entity.
        VoxelControll::SetPos(ent->GetPos());
        VoxelMap::DelEnt(*ent);
    }
}

void SV::LoadConfig(std::string_view map) {
    const std::string path = fmt::format("maps/{}/{}_cfg", map, map);
    std::optional<std::string> text;
    // The name becomes part of a resource path, so only a plain one is loaded; a refused name ends
    // in the same log line as a missing file.
    if (Console::IsPlainName(map)) text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Debug::Log("not load config: " + path);
        return;
    }
    for (std::string_view line : SplitAt(*text, [](char c) { return c == '\r' || c == '\n'; })) {
        auto words = SplitAt(line, [](char c) { return c == ' '; });
        // A line needs a kind and three coordinates. This also drops the empty lines that a "\r\n"
        // ending produces, because both characters separate.
        if (words.size() < 4) continue;
        Vector3 p;
        if (!ParseFloat(words[1], p.x) || !ParseFloat(words[2], p.y) || !ParseFloat(words[3], p.z)) continue;
        // "info_spawn" and "info_checkpoint" are known kinds without an effect here.
        if (words[0] == "info_bomb") PlaceBomb(p);
    }
}

void SV::OnRecvAttack(std::span<const GameClass::HitData> hits, Vector3 direction) {
    for (const auto& hit : hits)
        BotsControl::BotHitboxAttack_SV(hit.id, hit.hb, direction, kShotDamage, 1.0f);
}

void SV::OnRecvAttackBlock(int x, int y, int z) {
    // The draw gives 0, 1 or 2 and only 0 goes on. It comes before the cell is looked at, so a hit
    // on an empty cell uses up a draw as well.
    if (Draw(0, 3) != 0) return;
    const int type = VoxelMap::GetBlock(x, y, z);
    if (type <= 0) return;
    // Type and colour are taken before the cell is emptied, since blockShotAway needs both
    // afterwards.
    const Color color = VoxelMap::GetLastColorFixed();
    VoxelMap::SetBlock(x, y, z, Color(1, 1, 1, 1), 0);
    VoxelMap::RenderBlock(x, y, z);
    VoxelMap::TryRenderGlass();
    blockShotAway(x, y, z, color, type == VoxelAtlas::FlagGlassDynamic);
    moneyEarned(1, 1);
}

void SV::OnRecvReload(float seconds) {
    tReload = Time::time() + seconds;
}

void SV::ReloadFill(int clip, int backpack, int size, int& newclip, int& newbackpack) {
    // The sum is made in 64 bits so that a huge backpack cannot overflow it. With size 30, clip 7
    // and backpack 20 give 27 and 0, while clip 10 and backpack 90 give 30 and 70.
    const long long total = static_cast<long long>(clip) + backpack;
    if (total < size) {
        newclip = static_cast<int>(total);
        newbackpack = 0;
    } else {
        newclip = size;
        newbackpack = static_cast<int>(total - size);
    }
}

void SV::Update() {
    if (IsOffline()) UpdateReload();
}

void SV::UpdateReload() {
    if (!Controll::inReload || Time::time() < tReload) return;
    int slot = -1;
    GameClass::WeaponObject* w = heldWeapon(slot);
    // Without a weapon inReload stays set, so the reload is tried again on the next frame.
    if (!w) return;
    const auto& mag = w->ait[2];
    // Subid 2 or 3 in attachment place 2 selects the extended magazine size; an empty place or
    // another subid means the normal one.
    const int size = mag && (mag->subid == 2 || mag->subid == 3) ? w->magazine_ext : w->magazine;
    int clip = 0, backpack = 0;
    ReloadFill(w->_clip, w->_backpack, size, clip, backpack);
    w->SetAmmo(clip, backpack);
    ammoRefilled(slot, clip, backpack);
    Controll::inReload = false;
}

void SV::SaveCheckpoint(GameObject* go) {
    goCheckpoint = go;
}

void SV::LocalSpawn() {
    Transform* at = nullptr;
    if (goCheckpoint) at = goCheckpoint->transform();
    if (!at)
        if (GameObject* spawn = GameObject::Find("LocalSpawn", true)) at = spawn->transform();
    if (!at)
        if (GameObject* root = GameObject::Find("object", true))
            if (auto* point = root->GetComponentInChildren<CInfoSpawn>(true)) at = point->transform();
    if (!at) return;
    // Only the yaw of the spawn object is used, so a tilted marker does not tilt the player.
    Controll::Spawn(at->localPosition(), at->localEulerAngles().y);
}

void SV::SetDamage(int) {
    LocalSpawn();
}
