// Everything the game client hands to the floors above it, in one place. The receive handlers
// (Client::recv_*) read and bound each message here in net/ and then call the hook of the folder
// that owns the effect: world for the voxel world and map entities, match for players, combat for
// shots and debris, hud for what the interface shows, menus for screens, social and inventory for
// theirs. Where one message's effect spans several floors, the highest of them sets one hook that
// runs the whole effect in its order. The senders ask their few values the same way. Each hook is
// set once at start-up (`<Folder>Module::RegisterClient`); an unset one does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "core/Hook.h"
#include "core/ServerData.h"
#include "engine/math/Vector3Int.h"

class BaseClient;

// A weapon the server gives a player (AddWeapon), with the inventory slot of its class.
struct ServerWeapon {
    int player = 0;
    int slot = 0;
    int item = 0;
    int uid = 0;
    int skin = 0;
    int scope = 0;
    int muzzle = 0;
    int foregrip = 0;
    int magazine = 0;
    int stock = 0;
};

struct ClientHooks {
    // Entries of the gun-game ladder a GgList message carries.
    static constexpr int kGunGameLadder = 32;

    // --- connection, join and leaving (menus, inventory, social, hud)
    // The join state: 1 once the server took the join, 0 from each new connection.
    static inline Hook<int()> clientAuth;
    static inline Hook<void(int)> setClientAuth;
    static inline Hook<void()> clearSentLoadout;  // a new connection sends the loadout messages again
    // The pending start of a user-hosted server and its password, taken for the join.
    static inline Hook<std::optional<GameClass::PacketStartServer>()> takeStartServer;
    static inline Hook<std::optional<GameClass::PacketPassword>()> takePassword;
    static inline Hook<void(std::string_view)> showError;  // the main menu's error line
    // A join that failed: the server's row (when there is a server) and the play screen's log line.
    static inline Hook<void(const BaseClient*, std::string_view)> joinFailed;
    static inline Hook<void()> retryJoin;  // the next try of the selected mode after a full server
    // A text pop-up on the home screen; `cached` is passed on as given (a text is never held back).
    static inline Hook<void(std::string_view text, bool cached)> notice;
    static inline Hook<void()> exitToMenu;  // leaves the match (or the demo) for the main menu
    // The join state of the match and the map named by the join reply; the player table emptied.
    static inline Hook<void(int slot, int mode, std::string_view map)> joined;
    static inline Hook<void()> playersCleared;
    static inline Hook<void(int gid, int rawip, int rawport)> playingOn;  // friends hear the server
    static inline Hook<void(int fps, int ping)> statsUpdated;             // the statistics overlay

    // --- game end (hud, menus)
    static inline Hook<void()> teamMenuHidden;
    static inline Hook<bool()> inGameMenuOpen;        // the in-match pause menu is open
    static inline Hook<void()> customizeControlsOff;  // the control-layout editor closes
    static inline Hook<void()> inGameMenusClosed;     // the options and the pause menu close
    static inline Hook<void()> gameEndShown;          // the final scores and the end-of-match screen

    // --- players (match)
    static inline Hook<void(int id, Vector3 pos, float pitch, float yaw, int bits)> playerMoved;
    static inline Hook<void(int id, const std::string& name, int team, int gid, int avatar, int skin,
                            int prime)>
        playerJoined;
    static inline Hook<void(int id)> playerLeft;
    static inline Hook<void(int id, Vector3 pos, float yaw)> playerSpawned;
    static inline Hook<void(int id, int team, int skin, int prime)> playerUpdated;
    static inline Hook<void(int id)> botAssigned;  // the slot becomes a bot this client moves
    static inline Hook<void(int id, int state)> zombie;
    static inline Hook<int()> localId;  // the local player's slot

    // --- shots, health, kills (match, combat, hud)
    static inline Hook<void(int shooter)> playerShot;
    static inline Hook<void(int shooter, int victim, int hitbox)> playerHit;
    static inline Hook<void(int id, int health, int armor)> playerHealth;
    static inline Hook<void(int killer, int victim, int hitbox, int weapon)> kill;  // and the kill feed
    static inline Hook<void(int id)> silentKill;
    static inline Hook<void(int id)> assist;
    static inline Hook<void(const std::array<int, 7>& fields)> killBadge;
    static inline Hook<void(int value)> shield;
    static inline Hook<void()> shieldHit;
    static inline Hook<void(int damage, bool headshot, bool kill)> damageCount;
    static inline Hook<void(Vector3 pos, Vector3 normal)> bulletHole;  // smoke and a hole

    // --- chat, scores, rounds, money (menus, hud, match, weapons_data)
    static inline Hook<void(int sender, int teamflag, const std::string& text)> chatMessage;
    static inline Hook<void(int team0, int team1)> score;
    static inline Hook<void(int seconds)> timeLeft;
    static inline Hook<void(int id, int field, int value)> playerStat;  // and the scoreboard row
    static inline Hook<void(int id, int frags, int assists, int deaths, int money)> playerStats;  // same
    static inline Hook<void(int id, int money)> playerMoney;
    static inline Hook<void(int inside)> buyZone;
    static inline Hook<void(int seconds)> buyTime;               // and the freeze until it ends
    static inline Hook<void(const std::string& text)> fragInfo;  // an information line of the kill feed
    static inline Hook<void(int kind, int v0, int v1)> roundInfo;
    static inline Hook<void(int value)> localMoney;
    static inline Hook<void(int kind, int value)> money;
    static inline Hook<void(int state)> warmup;
    static inline Hook<void(int theme)> theme;  // the weapon models of a theme above 0

    // --- weapons (match, combat, hud)
    static inline Hook<void(int id, int slot)> selectSlot;
    static inline Hook<void(int id)> reload;
    static inline Hook<void(int slot, int clip, int reserve)> setAmmo;  // the local weapon
    static inline Hook<void(const ServerWeapon&)> addWeapon;            // and the local inventory
    static inline Hook<void(int slot)> forceSelect;
    static inline Hook<void(int id)> clearWeapons;
    static inline Hook<void(int id, int slot)> clearWeapon;
    static inline Hook<void(int slot)> clearLocalWeapon;

    // --- map entities, spectating, gun game, adverts (match, world, combat, hud, social)
    static inline Hook<void(int uid)> entityRemoved;
    static inline Hook<void(int itemid, int uid, float rx, float ry, Vector3 pos, Vector3 vel, int count,
                            int kind, const std::optional<std::array<int, 12>>& data)>
        entDynamic;
    static inline Hook<void(int uid, Vector3 pos)> bomb;
    static inline Hook<void(int uid, Vector3 pos, int kind)> powerup;
    static inline Hook<void(int index, int state)> breakableState;
    static inline Hook<void(int index, int attacker)> breakableGibbed;
    static inline Hook<void()> bombsRevealed;
    static inline Hook<void()> bombFound;  // the local weapon knows it
    static inline Hook<void(int id, int state)> defuse;
    static inline Hook<void()> spectate;  // the spectator view of the map or of the next player
    static inline Hook<void(const std::array<int, kGunGameLadder>& ids, int length)> gunGameLadder;
    static inline Hook<void(int level, int flag)> gunGameLevel;
    static inline Hook<void(const std::string& text)> advert;

    // --- voxel world (world, match, combat, hud)
    // A packed 16-block cube at cube coordinates, unpacked into the world.
    static inline Hook<void(int cx, int cy, int cz, std::span<const uint8_t> packed)> chunk;
    static inline Hook<void()> mapStreamed;  // the whole world meshed and shown, with its radar
    // The world's extent in blocks, from the origin: no block lies beyond it (zero without a world).
    static inline Hook<engine::Vector3Int()> worldExtent;
    static inline Hook<void()> mapReset;  // palette, atlas and an empty world before a new size
    static inline Hook<void(int x, int y, int z)> mapCreate;      // in 16-block units, already capped
    static inline Hook<void(int x, int y, int z)> blockAttacked;  // and its break effect
    // A built block; no colour index when the frame was cut short (white, fallback type).
    static inline Hook<void(int x, int y, int z, std::optional<int> colour, int type)> blockBuilt;
    // One block of a multi-block break: re-meshed at once, or marked for one pass in a batch.
    static inline Hook<void(int x, int y, int z, bool batch)> blockCleared;
    static inline Hook<void(bool dirty)> editsRendered;  // the marked chunks (when dirty) and the glass
    static inline Hook<void(int kind, int seconds)> powerupShown;
    static inline Hook<void(int phase)> hastePhase;

    // --- destruction of a box of blocks: recv_destruction walks the cells the frame holds and caps
    // the debris; these do the blocks and the pieces (world, combat)
    static inline Hook<void()> debrisMeshStarted;               // a new debris mesh in the mesh builder
    static inline Hook<void()> debrisMeshDropped;               // the mesh builder's debris mesh thrown away
    static inline Hook<bool(int x, int y, int z)> glassBroken;  // false where there is no dynamic glass
    static inline Hook<void()> boxClearStarted;  // the chunks the cleared blocks touch are collected
    // Clears a solid block and, when `build`, adds its cube at `offset` in the box to the debris
    // mesh; answers the mesh's vertex count then, or -1 where there was air.
    static inline Hook<int(engine::Vector3Int block, engine::Vector3Int offset, bool build)> blockToDebris;
    // One falling piece from the debris mesh (none for an empty mesh), removed after `lifetime`.
    static inline Hook<void(Vector3 position, float lifetime, Vector3 torque, int blockcount)> debrisPiece;
    // The collected chunks and the glass re-meshed, the bullet holes in the box removed.
    static inline Hook<void(engine::Vector3Int corner, engine::Vector3Int size)> boxCleared;

    // --- what the senders ask (match, menus, inventory)
    static inline Hook<int()> adStatus;                       // the advertising status for ClientInfo
    static inline Hook<std::span<const int>()> weaponLevels;  // Wp: the levels by weapon id
    static inline Hook<std::string_view()> weaponLevelsKey;   // and their signature
};
