// One case of the case registry, and its contents: one weapon-skin item per skin of the case.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameClassFwd.h"
#include "engine/render/Texture2D.h"

namespace GameClass {

class CCase {
public:
    CCase(int id, std::string casename, std::string texturename);

    int id = 0;
    std::string codename;
    std::string localname;
    std::string texturename;
    // The contents once collected; no list before that.
    std::optional<std::vector<std::shared_ptr<InvItem>>> itemlist;
    std::shared_ptr<engine::Texture2D> tex;  // not loaded by the registry

    // A new content list from the skins of this case, in table order; nothing when the table is
    // empty. Empty table entries are skipped.
    void CollectItems(const std::vector<std::shared_ptr<WeaponSkin>>& skins);
    // The first content item with id `wid`; none without a list or such an item.
    std::shared_ptr<InvItem> GetItem(int wid) const;
};

}  // namespace GameClass
