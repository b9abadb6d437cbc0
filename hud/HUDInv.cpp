#include "hud/HUDInv.h"

#include "engine/Debug.h"

// Until the first-person weapons exist, say what was handed out.
void HUDInv::AddWeapon(int slot, int itemid, int uid, int skin, int muzzle, int foregrip, int magazine,
                       int scope, int stock) {
    engine::Debug::Logf("HUDInv.AddWeapon slot {} item {} uid {} skin {} attach {} {} {} {} {}", slot, itemid,
                        uid, skin, muzzle, foregrip, magazine, scope, stock);
}
void HUDInv::RefillWeapon(int) {}
