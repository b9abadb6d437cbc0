// The player table: every player of a match in ten slots, what the game-server messages do to them
// (spawns, moves, shots, damage, kills, team changes) with the local player's own paths into the
// match hub, the death camera and the HUD (the last two through the seams of PLHHooks.h), and the
// avatars that show the slots in the world (bodies, smoothed movement, animation, name tags,
// spectator bars, the weapons they carry). The table is static; one component placed in the start-up
// scene loads the body templates on its first frame and updates the avatars every frame. Every
// operation checks its own ids, the shooter's and the killer's included; a slot filled again
// without a disconnect loses its old objects first.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "engine/math/Rect.h"
#include "engine/scene/Template.h"

class PLH : public Component {
public:
    static constexpr int kSlots = 10;
    static PLH* cs;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static void ResetBodyStatic();
    // By slot 0-9; an empty slot holds none.
    static std::array<std::shared_ptr<GameClass::PlayerData>, kSlots> player;
    static bool debug;  // developer output
    // The local player's own body stays hidden.
    static bool hideself;
    // The end points of the last remote shot's tracer.
    static Vector3 _start, _end;
    // The player templates, by the skin number the inventory stores per team.
    static std::vector<std::shared_ptr<engine::Template>> pgoPlayer;
    static const char* const kSkinCodes[12];
    // The name tag and the spectator bar templates (team 0 left, team 1 right), loaded on first need.
    static std::shared_ptr<engine::Template> pgoPlayerUI, pgoPlayerSBLeft, pgoPlayerSBRight;
    static const Color color_null, color_alpha;
    // The local player's position this frame, whether it has left the spawn area, and the last
    // screen point of a name tag.
    static Vector3 cp;
    static bool checkphys;
    static Vector3 uipos;
    static std::array<engine::Rect, kSlots> rPlayer;

    // Hangs a held weapon model on the body of player `pl` at body position `pos`.
    static void WeaponSetPosition_func(int pos, GameClass::PlayerData* pl,
                                       GameClass::PlayerWeaponObject* pwo);
    // Deletes every occupied slot.
    static void Clear();

    // The slot's record when the id is a slot and the slot is occupied.
    static GameClass::PlayerData* Get(int id);

    static void Add(int id, const std::string& name, int team, int gid, int avatar, int skin, int prime);
    static void Delete(int id);
    static void Move(int id, Vector3 pos, float pitch, float yaw, int bits);
    static void Spawn(int id, float x, float y, float z, float yaw);
    static void UpdateData(int id, int team, int skin, int prime);
    static void Shoot(int id);
    static void Damage(int shooter, int victim, int hitbox);
    static void Health(int id, int health, int armor);
    static void Kill(int killer, int victim, int hitbox, int weapon);
    static void SilentKill(int id);
    static void Assist(int victim);
    static void SelectWeapon(int id, int slot);
    static void Reload(int id);
    static void SetStats(int id, int field, int value);
    static void SetStats(int id, int frags, int assists, int deaths, int money);
    static void ClearWeapon(int id, int slot);
    static void ClearWeapons(int id);
    static void SetZombie(int id, int state);
    // The killed-by card for a kill of the local player by the player in slot `id`.
    static void KillBadge(int id, int weapon, int skin, int ufrags, int efrags, int udamage, int edamage);
    static void Kill_LocalPlayer(GameClass::PlayerData* p, int killer, int victim);
    static void Kill_OtherPlayer(GameClass::PlayerData* p, int killer, int victim);
    static void SpecPlayer(int id);
    // The name as plain text inside rich text: no markup of its own.
    static std::string EscapeRich(const std::string& name);

    // The parts of an avatar: the body, the overhead name tag, the spectator bar, the audio
    // object; the hit reaction; showing a body; the colliders of the other bodies off.
    static void CreatePlayerObject(GameClass::PlayerData* pl, int team, int skin);
    static void CreatePlayerUI(GameClass::PlayerData* pl);
    static void CreatePlayerUISpecBar(GameClass::PlayerData* pl);
    static std::shared_ptr<GameClass::PlayerComponent> CreatePlayerComponent(int id);
    static void DestroyPlayerUI(GameClass::PlayerData* pl);
    static void SetVisible(GameClass::PlayerObject* po, bool val);
    static void ReceiveDamage(int id, int hitbox);
    static void SetPlayerZombie(int id);
    static void SetPlayerHuman(int id);
    static void DisablePlayerPhys();
    // The body templates and their ragdolls (the first frame of the component).
    static void LoadTemplates();
    // One frame of every shown avatar.
    static void UpdateAvatars(float dt);
    static void ActivatePlayerUISpecBar(bool val);
    static void UpdatePlayerUISpecBarHealth(GameClass::PlayerData* pl);
    static void UpdatePlayerUISpecBarWeapon(GameClass::PlayerData* pl);
    static void UpdatePlayerUISpecBarPositions();
    static void SetFPSpectatingMode(GameClass::PlayerData* pl, bool activate);
    static void OnResize();
    // Destroys at once every scene object with the name.
    static void DestroyAllNamed(std::string_view name);
    // The third-person weapons of a slot. A new weapon replaces the slot's old one and stays
    // hidden until the next selection, unless `preview`; unknown items and items without a model
    // add nothing. Attachment ids of 0 fit nothing; an unknown one is logged.
    static void AddPlayerWeapon(GameClass::PlayerData* pd, int slot, int itemid, int uid, int skin,
                                int muzzle, int foregrip, int magazine, int scope, int stock, bool preview);
    static void InitBones(GameClass::PlayerWeaponObject* w, GameObject* goWeapon);
    // Fits one attachment; `data` (may be none) gives the scope offsets.
    static void CreateWeaponAttach(GameClass::PlayerWeaponObject* w, int itemid, int uid,
                                   const GameClass::WeaponObject* data);
    static void RemovePlayerWeapon(GameClass::PlayerData* pl, int slot);
    static void RemovePlayerWeapons(GameClass::PlayerData* pl);
    // A thrown, dropped or spawned entity of the item; `data` is a dropped weapon's extra data.
    static void CreateEntDynamic(int itemid, int uid, float rx, float ry, Vector3 pos, Vector3 vel, int count,
                                 int kind, const std::optional<std::array<int, 12>>& data);

    // The entities made by CreateEntDynamic: one entry per entity id and at most kMaxEntDynamic of
    // them, whatever the server sends; an entry that goes takes its object with it.
    static constexpr size_t kMaxEntDynamic = 256;
    struct EntDynamic {
        int itemid = 0, uid = 0, kind = 0;
        Vector3 pos, vel;
        std::optional<std::array<int, 12>> data;
        Ref<GameObject> go;
    };
    static std::vector<EntDynamic> entdynamic;
};
