/*
 * Remembers the height at which a debris piece starts and, when its trigger meets the local
 * player, turns the drop into damage, a camera shake and one message to the server.
 */
#include "combat/VDestr.h"

#include <algorithm>
#include <cmath>

#include "match/CEntities.h"
#include "match/CamShake.h"
#include "net/Client.h"

static engine::ComponentType<VDestr> kVDestrType("VDestr");

void VDestr::Awake() {
    startheight = transform()->localPosition().y;
}

int VDestr::FallDamage(float fall, int blockcount) {
    if (fall < 0) return 0;
    // The floor comes before the tripling: a fall of 2.5 with 3 blocks gives 7.5, then 7, then 21.
    const int damage =
        static_cast<int>(std::floor(std::max(fall, 1.0f) * static_cast<float>(blockcount))) * 3;
    if (damage < 1) return 0;
    return std::min(damage, 200);
}

void VDestr::OnTriggerEnter(engine::Collider* other) {
    if (used || !other) return;
    // The damage is the local player's, so only the local player's collider counts.
    Ref<engine::Collider> local;
    if (other != LocalPlayerCollider(local)) return;
    const int damage = FallDamage(startheight - transform()->localPosition().y, blockcount);
    if (damage < 1) return;
    CamShake::SetCameraShake(damage < 15 ? 0.3f : 0.5f, 1.0f);
    if (Client::cs) Client::cs->send_falldmg(damage);
    used = true;
}
