// The weapon's keyboard keys: reload, the buy menu inside a buy zone and the scoreboard while Tab
// is held; and the weapon editor's reset key in developer mode.
#include "combat/CombatHooks.h"
#include "combat/Shooter.h"
#include "core/GUIDevWeapon.h"
#include "engine/input/Input.h"
#include "match/Controll.h"

using engine::Input;
using engine::KeyCode;

void Shooter::UpdateKey() {
    if (lockkey) return;
    if (Input::GetKeyDown(KeyCode::R)) StartReload();
    if (Input::GetKeyDown(KeyCode::B) && Controll::inBuy) CombatHooks::toggleBuyMenu();
    if (Input::GetKeyDown(KeyCode::Tab)) CombatHooks::showScores(true);
    if (Input::GetKeyUp(KeyCode::Tab)) CombatHooks::showScores(false);
}

void Shooter::UpdateDeveloper() {
    if (!Controll::developer || !GUIDevWeapon::show || !Input::GetKeyDown(KeyCode::R)) return;
    Controll::rx = Controll::ry = 0;
    // Found one at a time; each goes at once so the next search moves on.
    while (GameObject* hole = GameObject::Find("hole")) Object::DestroyImmediate(hole);
    if (currweapon) devammo = currweapon->magazine;
}
