// The weapon skin table and how a skin is put on a weapon. Every skin belongs to one weapon of the
// catalogue, one case and one rarity; the built-in table is filled once (after the catalogue) and
// only read afterwards. Skins are stored and looked up by their skin id (1..255); a row whose weapon
// is missing leaves its id empty, and everything that walks the table skips empty ids. Putting a skin
// on changes the main texture of each given renderer's own material. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/WeaponSkin.h"
#include "engine/render/MeshRenderer.h"

class WSkin {
public:
    static constexpr int kMaxSkins = 256;
    static constexpr int kTableRows = 229;
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // Skins by id, kMaxSkins entries; id 0 and ids without a skin hold none.
    static std::vector<std::shared_ptr<GameClass::WeaponSkin>> skin;
    // One past the highest id stored so far; 1 while the table is empty.
    static int count;

    // The built-in table, ids 1..229.
    static void Load();
    // One row "w_<weapon>_<skin>" at its id; a row whose weapon is not in the catalogue, a malformed
    // name or an id outside 1..255 is left out with a line in the debug log.
    static void LoadSkin(int id, std::string_view skinname, int caseid, int rarity);
    // The skin of the id; none outside 0..255 and for an empty id.
    static std::shared_ptr<GameClass::WeaponSkin> Get(int id);

    // Nothing and none for a skin id below 1 or an empty id. Otherwise the skin's texture (its
    // alternative one for item 34 with a scope fitted) goes on each given renderer's own material;
    // returns the texture.
    static std::shared_ptr<engine::Texture2D> ApplySkin(int itemid, int skinid, int scopeid,
                                                        engine::MeshRenderer* mr,
                                                        engine::MeshRenderer* mrStock,
                                                        engine::MeshRenderer* mrMagazine);
    // The same for the menus, where a skin id below 1 shows the weapon's stock texture.
    static std::shared_ptr<engine::Texture2D> ApplySkinMenu(int itemid, int skinid, int scopeid,
                                                            engine::MeshRenderer* mr,
                                                            engine::MeshRenderer* mrStock,
                                                            engine::MeshRenderer* mrMagazine);
    // "res/" + the item's texture name ("_full" added for the items whose stock and magazine share
    // the weapon's texture), loaded anew on every call; the grey built-in texture when it is missing.
    static std::shared_ptr<engine::Texture2D> GetTextureStock(int itemid);

private:
    static std::shared_ptr<engine::Texture2D> SkinTexture(int itemid, int skinid, int scopeid);
    static void Put(const std::shared_ptr<engine::Texture2D>& tex, engine::MeshRenderer* mr,
                    engine::MeshRenderer* mrStock, engine::MeshRenderer* mrMagazine);
};
