// The attachment set-up of the weapon preview. So far the saved configuration of an item.
#pragma once

#include "core/InvItem.h"

class GUIPrevAttach {
public:
    // A new record whose aid[k] is the preference "qv_inv_" + itemid + "_" + k + "_" + Main.gid
    // (0 when missing); with localid a positive id becomes its position within its category.
    static GameClass::AttachConfig LocalLoadConfig(int itemid, bool localid);
};
