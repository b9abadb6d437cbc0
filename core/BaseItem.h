// The local player's loadout as inventory entries: one item (`BaseItem`) and one carried weapon
// with its fitted attachments (`Weapon`); the HUD keeps six weapons by slot.
#pragma once

#include <memory>
#include <string>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"

namespace GameClass {

class BaseItem {
public:
    std::shared_ptr<BaseItemInfo> info;
    int uid = 0;
    Ref<GameObject> go;
    Vector3 pos, rot;
    int zone = 0;  // 0 for a weapon; for an attachment the uid of the weapon carrying it
    int count = 0;
    std::string sCount;
    bool hiderender = false, hideground = false;

    void SetCount(int c);
    void HideRender() { hiderender = true; }
    void HideGround() { hideground = true; }
};

class Weapon : public BaseItem {
public:
    Weapon() = default;
    explicit Weapon(int slot_) : slot(slot_) {}

    int slot = 0;
    std::shared_ptr<BaseItem> muzzle, foregrip, magazine, scope, cheekpad, stock;  // empty when none
};

}  // namespace GameClass
