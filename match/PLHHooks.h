// What the player table hands to the floors above it: the death camera, the first-person weapon and
// the effects it shows (combat), what the HUD shows of the players (hud) and the options screen's
// state (menus). The map entities and the offline server of this folder use the same seams where they
// need the same thing. The floors above set them once at start-up; unset, a hook does nothing and
// answers false, 0 or none, so the table also runs in a test that wires nothing above it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "core/Hook.h"

namespace engine {
class Image;
}

struct PLHHooks {
    // A dropped item's attachment ids and skin, as the server sends them.
    using ItemData = std::optional<std::array<int, 12>>;

    // --- the death camera and the spectated player ------------------------------------------------
    static inline Hook<bool()> deathCamShown;                  // the death or spectator camera is on
    static inline Hook<bool()> deathCamFirstPerson;            // it looks through the followed player's eyes
    static inline Hook<int()> deathCamFollowId;                // the slot it follows
    static inline Hook<Vector3(Vector3)> deathCamScreenPoint;  // a world point on its screen
    // A death: the camera starts on the victim, looking from `pos` with `angles`, pushed along `push`.
    static inline Hook<void(int killer, int victim, Vector3 pos, Vector3 angles, Vector3 push)> deathCamStart;
    static inline Hook<void()> deathCamStop;          // the local player spawned
    static inline Hook<void(int id)> followPlayer;    // a spectator bar was clicked
    static inline Hook<void(int id)> deathCamShot;    // a remote player fired (the followed one is replayed)
    static inline Hook<void(int id)> deathCamReload;  // a remote player reloads (likewise)
    static inline Hook<void(const GameClass::PlayerData*)> watchedHealth;  // the spectated health line

    // --- the first-person weapon and the world effects --------------------------------------------
    static inline Hook<void(Vector3 start, Vector3 end, Vector3 dir, bool sniper)> tracer;
    static inline Hook<void(Vector3 at)> blood;  // a remote player's hit on a body
    static inline Hook<void()> deathSound;       // the local player died
    // After the local death: the defuse indicator closes, the weapon dies, the grenade preview hides.
    static inline Hook<void()> localDied;
    // The local player spawned: full weapons and health on the HUD, the frag streak reset, the
    // leftover effects collected.
    static inline Hook<void()> localRespawned;
    // The local player lost every weapon: the inventory, the weapon in the hands and its icon.
    static inline Hook<void()> localWeaponsCleared;
    static inline Hook<void(GameObject*, float seconds, int group)> expire;  // destroyed after a delay
    static inline Hook<void()> bombPlaced;  // a new bomb lies on the map: the weapon looks for it again
    // The objects of dropped, thrown and spawned entities (`seconds` before they go; -1 never).
    static inline Hook<GameObject*(GameClass::BaseItemInfo*, int uid, int itemid, const ItemData&,
                                   Vector2 rot, Vector3 pos, Vector3 vel, float seconds)>
        dropWeapon, dropPowerup;
    static inline Hook<GameObject*(GameClass::BaseItemInfo*, int uid, int itemid, Vector2 rot, Vector3 pos,
                                   Vector3 vel, float seconds)>
        dropGrenade;

    // --- the HUD -----------------------------------------------------------------------------------
    static inline Hook<void()> tableChanged;            // a player came, went, spawned or died: the top bar
    static inline Hook<void(int id)> slotEmptied;       // the score board's row of the slot
    static inline Hook<void(int team)> defaultWeapons;  // the buy grid's defaults for the team
    // The local player's health and armour: the HUD's bars, the buy menu's full-armour flag and, when
    // `hurt` (the health dropped), the red flashes and the hit sound.
    static inline Hook<void(int health, int armor, bool hurt)> localHealth;
    static inline Hook<void(int shooter, Vector3 from)> hitIndicator;  // the local player was hit
    static inline Hook<void(bool kill)> hitmark;                       // the local player hit someone
    static inline Hook<void(int hitbox)> fragShown;                    // the local player killed someone
    static inline Hook<void(const std::string& text)> fragMessage;     // a line of the frag messages
    static inline Hook<void()> teamMenuClosed;
    // The killed-by card for the local player's death by `killer`.
    static inline Hook<void(const GameClass::PlayerData& killer, int weapon, int skin, int ufrags, int efrags,
                            int udamage, int edamage)>
        killedByCard;
    static inline Hook<void(engine::Image*, int avatar)> avatarIcon;  // a player's avatar on an image
    static inline Hook<Color(int team)> teamDarkColor;                // a spectator bar's health colour

    // --- the menus ---------------------------------------------------------------------------------
    static inline Hook<bool()> optionsShown;  // the options screen is open over the match
};
