// The item catalogue: every weapon, attachment and scope the client knows, at most 256 entries by id,
// read once from the text resource "Res/res" with lines "item" id category code-name texture-name
// sub-id [cost]. Loading an entry loads its textures and icons and has the weapon model generator build
// its model, kept for the whole run as a template far below the world. Every model (scopes, whose
// model comes from their template file, included) is an active object parked there, so a clone of
// it is active and shows its mesh. The generator and the block model belong to the floors above and
// are reached through the seams below. Also the weapon class names, the inventory slot numbers and
// the icon-size cache. Static only; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseItemInfo.h"
#include "core/EngineNames.h"
#include "core/Hook.h"

namespace engine {
class Texture2D;
}

class Items {
public:
    Items() = delete;

    using TexturePtr = std::shared_ptr<engine::Texture2D>;

    static constexpr int MAX_ITEMS = 256;
    static constexpr int SLOT_PRIMARY = 0;
    static constexpr int SLOT_SECONDARY = 1;
    static constexpr int SLOT_MELEE = 2;
    static constexpr int SLOT_GRENADE = 3;
    static constexpr int SLOT_EXTRA = 4;
    static constexpr int SLOT_BLOCK = 5;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static std::array<std::shared_ptr<GameClass::BaseItemInfo>, MAX_ITEMS> iteminfo;
    static const std::array<std::string, 10> wpncat;
    // Per category: entries loaded so far, and the id of its first entry. Zeros before Load.
    static std::array<int, 8> catpos;
    static std::array<int, 8> catoffset;
    // Texture name -> opaque icon size; present only while Load runs.
    static std::optional<std::map<std::string, Vector2>> m_IconsSizeCache;

    // Builds the catalogue from "Res/res"; a missing resource leaves it empty.
    static void Load();
    // The same from catalogue text (the resource's contents).
    static void Load(std::string_view text);
    // Empties the catalogue and destroys its models, so that it can be loaded again.
    static void Clear();

    static GameClass::BaseItemInfo* GetItem(int id);
    static GameClass::BaseItemInfo* GetItem(std::string_view n);
    // 0 when there is none (0 is also a valid id).
    static int GetItemID(std::string_view n);
    static int LocalItemIdToGlobalItemId(int category, int localId);

    // "res/" + texname, else "res/attach/" + texname; bilinear with filter, point otherwise.
    static TexturePtr LoadTexture(std::string_view texname, bool filter = false, bool mipmap = false);
    // texname + "_icon", point filtered; the red built-in texture when there is none.
    static TexturePtr LoadIcon(std::string_view texname);
    static TexturePtr GrayScaleIcon(const TexturePtr& tex);
    // Fully transparent pixels become opaque black.
    static TexturePtr FillTextureBlack(const TexturePtr& tex);
    // Opaque white silhouette, mirrored left to right.
    static TexturePtr LoadIconWhite(const TexturePtr& tex);

    // A new map filled from "itemscache/iconsizecache"; false when that resource is absent.
    static bool LoadIconsSizesCache();
    // A new map filled from the cache file's bytes. A damaged file keeps the records read before the
    // damage and gives false.
    static bool ReadIconsSizesCache(std::span<const uint8_t> bytes);
    static Vector2 TryGetIconSizeFromCache(const std::string& texName, const TexturePtr& icon);
    static void CleanUpIconsSizesCache() { m_IconsSizeCache.reset(); }
    // The map in the cache file form, and written under the data folder (developer side).
    static std::vector<uint8_t> EncodeIconsSizesCache();
    static bool SaveIconsSizesCache();

    // The stand-in for icons that are missing.
    static TexturePtr RedTexture();

    // The marker bones of the model the generator built last; any may be none.
    struct ModelBones {
        GameObject* magazine = nullptr;
        GameObject* stock = nullptr;
        GameObject* muzzle = nullptr;
        GameObject* scope = nullptr;
    };
    // Seams to the floors above, set at start-up.
    // The weapon model generator's model from an item's texture and mask; none when it makes none,
    // or when its cached mesh is damaged (logged).
    static Hook<GameObject*(int id, const std::string& name, const TexturePtr& tex, const TexturePtr& mask,
                            bool alternative)>
        buildModel;
    static Hook<ModelBones()> builtBones;
    // The generator's bones cache, read before the catalogue is loaded and dropped after.
    static Hook<void()> loadBonesCache;
    static Hook<void()> dropBonesCache;
    // The block item's model in the voxel kind (the block cursor's shape); none in the classic kind.
    static Hook<GameObject*()> blockModel;

private:
    static void LoadLine(std::string_view line, int n);
    static void LoadWeapon(const std::vector<std::string_view>& w, int id, int n);
    static void LoadAttach(const std::vector<std::string_view>& w, int id, int cat, int n);
    static void LoadScope(const std::vector<std::string_view>& w, int id);
    static GameObject* WeaponTemplate(int id, GameClass::WeaponInfo& it);
    static void MountMagazine(GameClass::WeaponInfo& it, GameObject* model);
    static void MountStock(GameClass::WeaponInfo& it, GameObject* model);
    static void BuildSecondLook(GameClass::WeaponInfo& it, GameObject* model);
};
