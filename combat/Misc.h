// Impact and break effects.
#pragma once

#include <vector>

#include "core/EngineNames.h"

class Misc {
public:
    static constexpr int kMaxHoles = 64;

    // Loads the effect sounds and templates, each once.
    static void Init();
    // Bearing from one screen point to another (y up), degrees in [0, 360): 0 left, 90 up, 180 right.
    static float AngleTo(Vector2 from, Vector2 to);
    // An impact smoke puff of the colour; counted until the effect template exists.
    static void CreateSmoke(Vector3 position, Color colour);
    // A bullet hole facing the normal; at most kMaxHoles, the oldest reused.
    static void CreateHole(Vector3 position, Vector3 normal);

    struct Hole {
        Vector3 pos, normal;
    };
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static std::vector<Hole> holes;
    static int smokes;
    static Color lastsmoke;
    // Block-break and glass-break particles in the colour at the centre of the cell, for 2 s.
    static void CreateBlockFX(int x, int y, int z, const Color& color);
    static void CreateGlassFX(int x, int y, int z, const Color& color);
    // Returns the bullet holes on a cell, and on a box of cells, to the pool.
    static void DeleteHoles(int x, int y, int z);
    static void DeleteHoles(engine::Vector3Int position, engine::Vector3Int size);

    // A blood puff at the point; counted until the effect template exists.
    static void CreateBlood(Vector3 position, float scale);
    static int bloods;
    // The effect sounds, counted until the clips exist.
    static void PlayRoundEnd() { ++roundends; }
    static void PlayDeathSelf() { ++deathselfs; }
    static void PlayHitSelf() { ++hitselfs; }
    static int roundends, deathselfs, hitselfs;
    // The hit-marker, defuse and power-up sounds, counted the same way.
    struct Plays {
        int hitmark = 0, miss = 0, hitmarkobj = 0, defusestart = 0, defuseend = 0;
        int poweruppick = 0, powerupend = 0;
    };
    static Plays plays;
    static void PlayHitMark() { ++plays.hitmark; }
    static void PlayMiss() { ++plays.miss; }
    static void PlayHitMarkObj() { ++plays.hitmarkobj; }
    static void PlayDefuseStart() { ++plays.defusestart; }
    static void PlayDefuseEnd() { ++plays.defuseend; }
    static void PlayPowerupPick() { ++plays.poweruppick; }
    static void PlayPowerupEnd() { ++plays.powerupend; }
    // Releases resources nothing references, at most once a minute of game time.
    static void GC();
    static int gcs;
    static float gctime;
};
