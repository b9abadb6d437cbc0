// The offline local server: stands in for the game server when a map is played without a
// connection. Present only in offline play; everything happens at once on the main thread.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "core/Hook.h"
#include "core/PlayerData.h"

namespace GameClass {
class Weapon;
}

class SV : public Component {
public:
    static SV* cs;

    // Game time at which the running reload completes (the weapon writes it when it starts one).
    float tReload = 0;
    // The last checkpoint a checkpoint trigger saved.
    Ref<GameObject> goCheckpoint;
    // Uniform draw from [min, maxExclusive); the engine's generator unless a test sets another.
    std::function<int(int, int)> random;

    void Awake() override;
    void OnDestroy() override;
    // Completes a running reload once its time has come (offline only).
    void Update() override;

    // Starts the offline match on the loaded map: breakables, configuration, the local player in
    // slot 0 with full health (on the HUD too, whatever the last match left there) and a starter
    // weapon.
    void OnMapLoaded();
    // Reads "maps/<map>/<map>_cfg"; a missing file is logged and skipped.
    void LoadConfig(std::string_view map);
    // One local shot: every bot hit takes 15 damage, in list order.
    void OnRecvAttack(std::span<const GameClass::HitData> hits, Vector3 direction);
    // A bullet struck the voxel block at the cell: one hit in three removes it and earns 1 money.
    void OnRecvAttackBlock(int x, int y, int z);
    void OnRecvReload(float seconds);
    void SaveCheckpoint(GameObject* go);
    // Places the local player at the saved checkpoint, the object "LocalSpawn" or the first
    // spawn point below "object", in that order; with none of them nothing happens.
    void LocalSpawn();
    // A damage volume sends the player back to the last checkpoint; the value is not used.
    void SetDamage(int value);
    void InitOfflineEnts() {}

    // The clip after a reload: the sum of clip and backpack fills a magazine of `size`, the rest
    // stays in the backpack.
    static void ReloadFill(int clip, int backpack, int size, int& newclip, int& newbackpack);

    // Seams to the floors above, set at start-up.
    // The weapon in the hands, with its inventory slot into `slot`; none without one.
    static inline Hook<GameClass::WeaponObject*(int& slot)> heldWeapon;
    static inline Hook<void(int slot, int clip, int backpack)> ammoRefilled;  // a reload completed
    // A shot took the voxel block at the cell away: its bullet holes go and its pieces fly.
    static inline Hook<void(int x, int y, int z, const Color& color, bool glass)> blockShotAway;
    static inline Hook<void(int kind, int amount)> moneyEarned;  // a money line on the HUD
    // The local player's weapon inventory by slot (for the start line of the log); none without one.
    static inline Hook<const std::array<std::shared_ptr<GameClass::Weapon>, 6>*()> inventory;
    static inline Hook<std::string()> voxelMapName;  // the voxel map chosen in the play menu

private:
    int Draw(int min, int maxExclusive);
    void UpdateReload();
    void StartVoxel();
};
