/*
 * Keeps the changing state of a held weapon: its fire mode, its ammunition and the placement of
 * its moving parts. The mode functions follow the family number in firemode, while Refill derives
 * both ammunition counts from the magazine sizes and the fitted magazine.
 */
#include "core/WeaponObject.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/BaseItemInfo.h"

namespace GameClass {

void WeaponObject::ResetMode() {
    if (firemode < 0 || firemode > 4) return;
    _mode = firemode == 0 ? 0 : 1;
}

bool WeaponObject::ToggleMode() {
    switch (firemode) {
        case 2:
            _mode = _mode == 0 ? 1 : 0;
            return true;
        case 3:
            _mode = _mode == 0 ? 1 : _mode == 1 ? 2 : 0;
            return true;
        case 4:
            // This family leaves out mode 0: mode 1 goes to 2, and any other value goes to 1.
            _mode = _mode == 1 ? 2 : 1;
            return true;
        default:
            return false;
    }
}

void WeaponObject::Refill() {
    const auto& mag = ait[2];
    bool extended = mag && (mag->subid == 2 || mag->subid == 3);
    _clip = extended ? magazine_ext : magazine;
    // Weapon data may hold any number; the reserve saturates instead of overflowing.
    int64_t reserve = int64_t{4} * _clip;
    // A magazine of 30 gives 120; the 64-bit product cannot overflow before the clamp.
    _backpack = static_cast<int>(
        std::clamp<int64_t>(reserve, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void WeaponObject::SetAmmo(int clip, int backpack) {
    _clip = clip;
    _backpack = backpack;
}

void WeaponObject::RestoreAnimation() {
    if (goMagazine) {
        goMagazine->transform()->SetLocalPosition(vMagazinePos);
        goMagazine->transform()->SetLocalEulerAngles(vMagazineRot);
    }
    if (goStock) {
        goStock->transform()->SetLocalPosition(vStockPos);
        goStock->transform()->SetLocalEulerAngles(vStockRot);
    }
}

}  // namespace GameClass
