// Inventory items: one item (`InvItem`) with the attachments and skin chosen for it
// (`AttachConfig`, `SkinConfig`), and like items shown as one tile (`InvStackItem`). The inventory
// owns them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"

namespace GameClass {

class AttachConfig {
public:
    // Attachment ids by kind: [0] muzzle, [1] foregrip, [2] magazine, [3] scope, [4] stock; 0 = none.
    std::array<int, 5> aid{};
    std::string sign = "_";
    bool gamesend = false;  // already sent to the current game server
};

class SkinConfig {
public:
    int skinid = 0;
    bool gamesend = false;
};

class InvItem {
public:
    // Built-in items, and the contents of cases, carry this unique id.
    static constexpr int kBuiltInUid = 777;

    InvItem() = default;
    InvItem(int type, int id, int uid, int menu, std::string sign, int cat);

    int type = 0;  // 0 weapon, 1 character skin, 2 weapon skin, 3 case, 10 bundle
    int id = 0;    // catalogue id, skin id or case id by type
    int uid = 0;   // 0 or less marks a developer item
    int menu = 0;  // inventory tab
    std::string sign;
    int cat = 0;
    bool gamesend = false;
    std::shared_ptr<BaseItemInfo> info;
    std::shared_ptr<AttachConfig> attcfg;
    std::shared_ptr<void> procfg;  // not set
    std::shared_ptr<SkinConfig> skincfg;
    Ref<GameObject> goUI;
    bool svauth = false;
    std::string uiName;
    int uiCount = 0, uiRarity = 0;  // sort keys of the inventory list
    bool IsUnlockable = false;

    bool isDublicate(int type, int id, int uid) const;
    void SetUnlockable() { IsUnlockable = true; }
};

class InvStackItem {
public:
    InvStackItem() = default;
    InvStackItem(std::shared_ptr<InvItem> item, std::shared_ptr<CCase> idcase, int rarity);

    std::vector<std::shared_ptr<InvItem>> itemlist;
    Ref<GameObject> goUI;
    int rar = 0;
    std::shared_ptr<CCase> caseid;  // the case the items come from
};

}  // namespace GameClass
