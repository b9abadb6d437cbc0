/*
 * Constructors of the inventory records and the identity test between items.
 */
#include "core/InvItem.h"

namespace GameClass {

InvItem::InvItem(int type_, int id_, int uid_, int menu_, std::string sign_, int cat_)
    : type(type_), id(id_), uid(uid_), menu(menu_), sign(std::move(sign_)), cat(cat_) {}

// Items differing only in menu, sign or cat still match.
bool InvItem::isDublicate(int type_, int id_, int uid_) const {
    return type == type_ && id == id_ && uid == uid_;
}

// The list starts with one entry, even for a null item.
InvStackItem::InvStackItem(std::shared_ptr<InvItem> item, std::shared_ptr<CCase> idcase, int rarity)
    : itemlist{std::move(item)}, rar(rarity), caseid(std::move(idcase)) {}

}  // namespace GameClass
