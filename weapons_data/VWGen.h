// The weapon model generator: a side-view texture plus a marker mask of the same size becomes a
// "weaponmodel_" object with a voxel mesh (filled texels one voxel deep, the mask's red part three
// deep) and "bone_" child objects at the mask's marker pixels, where magazines, stocks, muzzles,
// scopes and foregrips are mounted. Meshes may come from the mesh cache and marker positions from
// the bones cache instead. Static state, main thread only, one build at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "world/_BlockBuilder.h"

namespace engine {
class Texture2D;
}

class VWGen {
public:
    VWGen() = delete;

    using TexturePtr = std::shared_ptr<engine::Texture2D>;

    // What a mask pixel marks.
    enum class Marker { None, Trigger, Muzzle, Scope, Magazine, Stock, Foregrip };

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // The pair of the current build.
    static TexturePtr tex;
    static TexturePtr mask;
    // Marker positions in texels (z 0); x < 0: the mask has no such marker.
    static Vector3 point_trigger, point_muzzle, point_scope, point_magazine, point_stock, point_foregrip;
    static constexpr Vector3 point_reset{-1, 0, 0};
    // Bone objects of the last build.
    static Ref<GameObject> goMagazine, goStock, goMuzzle, goScope, goForegrip;
    // Silhouette and thick part of the current build; empty outside it.
    static _BlockBuilder::Pattern m_WeaponPattern0;
    static _BlockBuilder::Pattern m_WeaponPattern1;
    // Bones cache table; present only during a catalogue load.
    static std::optional<std::map<std::string, std::vector<uint8_t>>> m_BonesCache;
    // Marker scans of a mask so far; a start whose models all have bones cache entries makes none.
    static int bonescans;
    // While present (the cache builder), every model built leaves its bones entry under "b" + key
    // and, when its mesh was generated and fits a record, its mesh record under "m" + key.
    struct CacheRecord {
        std::map<std::string, std::vector<uint8_t>> bones, meshes;
    };
    static std::optional<CacheRecord> m_Record;

    // One model (see the header). None without a texture. Throws MeshSerializer::Error when a cached
    // mesh record is damaged; the caller skips that model. `alternative` changes nothing.
    static GameObject* Build(int id, const std::string& weaponname, const TexturePtr& tex,
                             const TexturePtr& mask, bool alternative);

    static GameObject* GetBoneMagazine() { return goMagazine.get(); }
    static GameObject* GetBoneStock() { return goStock.get(); }
    static GameObject* GetBoneMuzzle() { return goMuzzle.get(); }
    static GameObject* GetBoneScope() { return goScope.get(); }
    static GameObject* GetBoneForegrip() { return goForegrip.get(); }

    // A new, empty table filled from "itemscache/wbonescache"; false when that resource is absent.
    // A damaged file keeps the entries read before the damage (with a log line).
    static bool LoadBonesCache();
    static void CleanUpBonesCache() { m_BonesCache.reset(); }
    // The six marker positions from the table's entry for key; false without the entry (or when it
    // holds fewer than 72 bytes).
    static bool TryGetBonesDataFromCache(const std::string& key);
    // Writers of the cache resource (developer side): the six current marker positions as an entry,
    // and the table in the file form as the built-in resource "itemscache/wbonescache", where
    // LoadBonesCache reads it (false when it could not be written).
    static void AddBonesDataToCache(const std::string& key);
    static bool SaveBonesCache();
    // The table in the file form: count, then key, length and value per entry.
    static std::vector<uint8_t> EncodeBonesCache();

    // What a mask colour marks: blue first, green only when blue marks nothing.
    static Marker Classify(const Color& c);
    // Resets every marker position, then stores each mask pixel's marker; the last in scan order
    // (bottom row first, left to right) wins.
    static void FindBones();
    // Fills both patterns (texture alpha; mask alpha with red above 0.75) and tells whether they are
    // equal.
    static bool TexToWeaponPatternAndCompare(int w, int h, const engine::Texture2D& tex0,
                                             const engine::Texture2D& tex1);
    // The first filled texel of m_WeaponPattern0 from the top row down, left to right; (0, 0) if none.
    static void FindFirstFilledPixel(int& x, int& y);
    // Box lines over the runs of qualifying pixels of t in each row: level 0 one voxel deep, level 1
    // (red above 0.75) three deep, level 2 (red strictly between 0.75 and 1) two lines apart.
    static void BuildTex(int w, int h, const engine::Texture2D& t, int level);
    static void BuildLine(int x, int y, int z, int x2, int depth);
};
