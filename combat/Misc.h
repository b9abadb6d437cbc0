// Shared world effects and one-shot sounds of a match: bullet holes kept in a pool, blood puffs and
// decals, impact smoke, shell casings, block and glass break particles, the rate-limited hit-marker
// sounds, the periodic unloading of unused assets, the logarithmic roll-off curve of 3D sounds and
// two small calculations. All static; main thread only.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3Int.h"
#include "engine/physics/Physics.h"

class Misc {
public:
    // Holes from other players stop at this many while no pooled hole is free.
    static constexpr int kMaxHoles = 64;

    struct HoleData {
        Ref<GameObject> go;
        float endtime = 0;
    };
    static std::vector<HoleData> BulletHole;
    // Taken from the front: a queue.
    static std::deque<HoleData> BulletHolePull;

    static std::shared_ptr<Template> pgoBulletHole, pgoBlood, pgoDebrisSmoke, pgovfxblock, pgovfxglass,
        pgoShellPistol;
    static std::shared_ptr<engine::AudioClip> sHitmark, sHitmarkObj, sHitself, sMiss, sDeathself,
        sDefuseStart, sDefuseEnd, sRoundEnd, sPowerupPick, sPowerupEnd;
    static float lasthitmarksound, lasthitmarksoundObj, lasthitselfsound;
    static float gctime;
    static const Color red, blue;

    // Loads every template and sound that is missing.
    static void Init();
    // Back to the state before start-up (tests); hole objects are left to the scene.
    static void ResetStatic();

    // A local bullet hole on the surface hit, reported to the game server; none over an edge.
    static void CreateHole(const engine::RaycastHit& hit);
    // A bullet hole another client reported.
    static void CreateHole(Vector3 pos, Vector3 rot);
    // Returns the holes in a block cell (given by its corner), or in a box of cells, to the pool.
    static void DeleteHoles(int x, int y, int z);
    static void DeleteHoles(engine::Vector3Int pos, engine::Vector3Int size);
    // Returns expired holes to the pool (the timed clean-up list calls it every frame).
    static void Update();

    static void CreateDecalBlood(const engine::RaycastHit& hit, int hitbox);
    // Blood on the wall behind a hit player, within 3 units along the shot.
    static void CreateWallBlood(Vector3 point, Vector3 direction, int layerMask, int hb);
    static void CreateBlood(Vector3 pos, float scale);
    static void CreateSmoke(Vector3 pos, Color c);
    // Ejects a shell casing from a first-person weapon.
    static void CreateShell(GameClass::WeaponObject* w);
    // Block-break and glass-break particles at the centre of the cell, for 2 s.
    static void CreateBlockFX(int x, int y, int z, const Color& c);
    static void CreateGlassFX(int x, int y, int z, const Color& c);

    // Each silent until 0.05 s after its last call, played or not.
    static void PlayHitMark();
    static void PlayHitMarkObj();
    static void PlayHitSelf();
    static void PlayMiss();
    static void PlayDefuseStart();
    static void PlayDefuseEnd();
    static void PlayRoundEnd();
    static void PlayPowerupPick();
    static void PlayPowerupEnd();
    static void PlayDeathSelf();

    // Unloads unused assets, at most once a minute of game time.
    static void GC();

    // Roll-off over the distance normalised to the source's maximum distance.
    static engine::AnimationCurve Logarithmic(float timeStart, float timeEnd, float logBase);
    static float LogarithmicValue(float distance, float minDistance, float rolloffScale);
    // Bearing from one screen point to another (y up), degrees in [0, 360): 0 left, 90 up, 180 right.
    static float AngleTo(Vector2 from, Vector2 to);
    // Rounds a reload moves into the magazine.
    static int PredictReloadClip(int currclip, int currammo, int maxclip);
    static void CameraShake(GameObject*) {}

private:
    static void PlayOnWeapon(const std::shared_ptr<engine::AudioClip>& clip);
    static void RateLimited(const std::shared_ptr<engine::AudioClip>& clip, float& limit);
    static void ToPool(size_t live);
};
