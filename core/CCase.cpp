/*
 * Builds a case's item list by filtering the skin table on the case id, and looks items up in it
 * by linear search. GetItem finds nothing until CollectItems has run with a table that has
 * entries.
 */
#include "core/CCase.h"

#include "core/InvItem.h"
#include "core/Lang.h"
#include "core/WeaponSkin.h"

namespace GameClass {

CCase::CCase(int id_, std::string casename, std::string texturename_)
    : id(id_),
      codename(std::move(casename)),
      localname(Lang::GetString(codename)),
      texturename(std::move(texturename_)) {}

void CCase::CollectItems(const std::vector<std::shared_ptr<WeaponSkin>>& skins) {
    // An empty table keeps an earlier list, while a table without a matching skin replaces it with
    // an empty one.
    if (skins.empty()) return;
    std::vector<std::shared_ptr<InvItem>> list;
    for (const auto& skin : skins) {
        if (!skin || skin->caseid != id) continue;
        list.push_back(std::make_shared<InvItem>(2, skin->id, InvItem::kBuiltInUid, -1, "_", 1));
    }
    itemlist = std::move(list);
}

std::shared_ptr<InvItem> CCase::GetItem(int wid) const {
    if (!itemlist) return nullptr;
    for (const auto& item : *itemlist)
        if (item && item->id == wid) return item;
    return nullptr;
}

}  // namespace GameClass
