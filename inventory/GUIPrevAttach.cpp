#include "inventory/GUIPrevAttach.h"

#include <fmt/format.h>

#include "core/Items.h"
#include "core/Main.h"

GameClass::AttachConfig GUIPrevAttach::LocalLoadConfig(int itemid, bool localid) {
    GameClass::AttachConfig config;
    for (int k = 0; k < 5; ++k) {
        int id = Prefs::GetInt(fmt::format("qv_inv_{}_{}_{}", itemid, k, Main::gid), 0);
        // Attachment categories are 1 (muzzle) to 5 (stock).
        if (localid && id > 0) id = id + 1 - Items::catoffset[k + 1];
        config.aid[k] = id;
    }
    return config;
}
