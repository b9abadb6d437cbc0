// What the weapon floor does for the map loader: offline play takes the controls with the first
// weapon in the hands, and a shattered breakable throws its gibs.
#include "combat/CombatModule.h"
#include "combat/Gib.h"
#include "combat/Shooter.h"
#include "core/PlayerData.h"
#include "match/CFuncBreakable.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "world/Map.h"
#include "world/WorldHooks.h"

void CombatModule::RegisterWorld() {
    WorldHooks::localControls.Set([] {
        Controll::SetActive(true);
        if (Shooter::cs) Shooter::cs->SelectWeapon(0, false, false);
    });
    WorldHooks::shatterEnt.Set([](Map& map, int index, int attacker) {
        Vector3 origin = Vector3::zero();
        if (const GameClass::PlayerData* p = PLH::Get(attacker)) origin = p->Pos + Vector3(0.0f, 1.6f, 0.0f);
        for (const auto& b : map.objects_break) {
            if (!b || b->index != index) continue;
            const Vector3 pos = b->transform()->position();
            Gib::Spawn(b->gibmodel, pos, 10, (pos - origin).normalized());
            return;
        }
    });
}
