/*
 * Builds a skin record, translating its name once at construction, and fetches its pictures
 * through LoadOnce, with a separate cache slot for each.
 */
#include "core/WeaponSkin.h"

#include "core/Lang.h"
#include "core/TEX.h"

namespace GameClass {

namespace {
std::shared_ptr<engine::Texture2D> LoadOnce(std::shared_ptr<engine::Texture2D>& slot,
                                            const std::string& path) {
    if (!slot) slot = engine::Texture2D::Load(path);
    // The grey texture is returned but not stored, so the slot stays empty for another try.
    return slot ? slot : TEX::tGray;
}
}  // namespace

// Members initialise in declaration order, so codename is already filled when localname looks it
// up.
WeaponSkin::WeaponSkin(int id_, std::shared_ptr<BaseItemInfo> it_, std::string skinname,
                       std::string texturename_, int caseid_, int rarity_)
    : id(id_),
      codename(std::move(skinname)),
      localname(Lang::GetString(codename)),
      texturename(std::move(texturename_)),
      caseid(caseid_),
      rarity(rarity_),
      it(std::move(it_)) {}

std::shared_ptr<engine::Texture2D> WeaponSkin::GetTexture() {
    return LoadOnce(tex, "weapons/skins/" + texturename);
}

std::shared_ptr<engine::Texture2D> WeaponSkin::GetAltTexture() {
    return LoadOnce(alttex, "weapons/skins/" + texturename + "_alt");
}

}  // namespace GameClass
