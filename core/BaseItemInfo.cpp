/*
 * Builds the three kinds of catalogue entry; attachments and weapons hand their arguments to the
 * base constructor, which does the naming.
 */
#include "core/BaseItemInfo.h"

#include "core/Lang.h"

namespace GameClass {

// The lookup reads the member codename, not the parameter moved from, so codename must stay
// declared before localname.
BaseItemInfo::BaseItemInfo(int id_, int cat_, std::string codename_)
    : id(id_), cat(cat_), codename(std::move(codename_)), localname(Lang::GetString(codename)) {}

AttachInfo::AttachInfo(int id_, int cat_, std::string codename_)
    : BaseItemInfo(id_, cat_, std::move(codename_)) {}

WeaponInfo::WeaponInfo(int id_, int cat_, std::string codename_)
    : BaseItemInfo(id_, cat_, std::move(codename_)) {}

}  // namespace GameClass
