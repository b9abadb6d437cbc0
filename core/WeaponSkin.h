// One weapon skin of the skin table, with its two textures loaded on first use.
#pragma once

#include <memory>
#include <string>

#include "core/GameClassFwd.h"
#include "engine/render/Texture2D.h"

namespace GameClass {

class WeaponSkin {
public:
    WeaponSkin(int id, std::shared_ptr<BaseItemInfo> it, std::string skinname, std::string texturename,
               int caseid, int rarity);

    int id = 0;
    std::string codename;
    std::string localname;
    std::string texturename;
    int caseid = 0;  // the case that holds it
    int rarity = 0;
    std::shared_ptr<BaseItemInfo> it;  // the weapon

    // "weapons/skins/" + texturename (and + "_alt"), loaded on first use; the grey built-in
    // texture while the load fails, and a failed load is tried again on the next call.
    std::shared_ptr<engine::Texture2D> GetTexture();
    std::shared_ptr<engine::Texture2D> GetAltTexture();

private:
    std::shared_ptr<engine::Texture2D> tex, alttex;
};

}  // namespace GameClass
