// The local weapon finds its own hits: each ray goes from the eye along the view turned by the spread,
// breaks glass and goes on, stops on the first other player's hit box that is really in sight, damages
// map breakables, marks everything else, and in the voxel world reports the block it struck. The
// player hits of a shot are then reported to the game server, or handed to the offline server. No
// damage is applied here: the server answers with its own messages.
#include <algorithm>
#include <cmath>

#include "combat/CombatHooks.h"
#include "combat/GlassPane.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/Tracer.h"
#include "core/BaseItemInfo.h"
#include "match/BotsControl.h"
#include "match/CFuncBreakable.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "match/SV.h"
#include "match/VoxelControll.h"
#include "match/cebreakable.h"
#include "net/Client.h"
#include "world/VoxelMap.h"

namespace {

bool Offline() {
    return Client::cs && Client::cs->isOffline();
}

}  // namespace

void Shooter::FireRays() {
    hitdatalist.clear();
    float range = -1;
    int rays = 0;
    const auto& it = currweapon->it;
    const int id = it ? it->id : -1, cls = it ? it->subid : -1;
    if (id == 3 || cls == 6) {
        range = 2.25f;
        rays = 1;
    } else if (id == 64 || id == 65 || id == 66) {
    } else if (cls == 1) {
        range = 32;
        rays = 8;
    } else if (cls != 9) {
        range = 100;
        rays = 1;
    }

    if (rays > 0) {
        CalcBulletData(bx, by, range);
        if (rays == 1) {
            BulletHitScan2();
        } else {
            for (int i = 0; i < rays; ++i) {
                BulletHitScan2();
                CalcBulletSpread();
                CalcBulletData(bx, by, range);
            }
            CombatHooks::hitmarkPellets(&hitdatalist);
        }
    }

    if (Offline()) {
        if (SV::cs) {
            Transform* cam = Controll::trCamera.get();
            SV::cs->OnRecvAttack(hitdatalist, cam ? cam->forward() : Vector3::forward());
        }
    } else if (Client::cs) {
        Client::cs->send_attackv2(hitdatalist, bullet_startpos);
    }
    // The scope closing for a moment after a shot comes with the zoom.
}

void Shooter::CalcBulletData(float bx_, float by_, float dist) {
    if (dist < 0) return;
    // Both kinds give their view angles and feet the same way the rest of the match reads them.
    const float p = Controll::GetPlayerRotX(), y = Controll::GetPlayerRotY();
    Vector3 pos;
    float h = 1.621f;
    if (Controll::voxelplayer) {
        pos = VoxelControll::currPos;
        h = VoxelControll::camheight;
    } else if (Controll::goCharacter) {
        pos = Controll::goCharacter->transform()->position();
    }
    Vector3 dir = Quaternion::AngleAxis(y + by_, base_bankingAxis) * base_direction;
    const Vector3 horizon = Vector3::Cross(dir, base_bankingAxis);
    dir = Quaternion::AngleAxis(-p + bx_, horizon) * dir;
    bullet_startpos = bullet_pos = pos + Vector3::up() * h;
    bullet_dir = dir;
    bullet_dist = dist;
}

bool Shooter::BulletHitScan2() {
    if (!engine::Physics::Raycast(bullet_pos, bullet_dir, hit, bullet_dist, layerMask)) return false;
    if (CheckLocalGlass() && !engine::Physics::Raycast(bullet_pos, bullet_dir, hit, bullet_dist, layerMask))
        return false;
    if (CheckPlayerCollider()) return true;
    CheckBreakable();
    Misc::CreateSmoke(hit.point, smoke());
    DrawLocalTracer();
    CheckVoxelBlock();
    return false;
}

bool Shooter::CheckLocalGlass() {
    GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    if (!go || !go->CompareTag(GlassPane::kTag)) return false;
    go->SendMessage(GlassPane::kShatter, GlassPane::Shatter{hit.point, bullet_dir});
    bullet_pos = hit.point;
    return true;
}

bool Shooter::CheckPlayerCollider() {
    const engine::Collider* c = hit.collider.get();
    auto data = Offline() ? BotsControl::GetHitData_SV(c) : PLHUtil::GetHitData(c);
    if (!data) return false;
    // Only a box really in sight counts: a box poking through a wall is hit from the wrong side.
    if (engine::Physics::Linecast(hit.point, bullet_pos, backhit, layerMask4)) return false;
    data->p = hit.point;
    hitdatalist.push_back(*data);
    Misc::CreateBlood(hit.point,
                      std::clamp((hit.point - bullet_pos).magnitude() * 0.015f + 1.0f, 1.0f, 8.0f));
    PLH::ReceiveDamage(data->id, data->hb);
    Misc::CreateWallBlood(hit.point, bullet_dir, layerMask, data->hb);
    bullet_pos = hit.point;
    return true;
}

void Shooter::CheckBreakable() {
    if (CFuncBreakable* ent = PLHUtil::GetFuncBreakable(hit.collider.get())) {
        CombatHooks::hitmarkBreakable();
        if (!Offline()) {
            if (Client::cs) Client::cs->send_breakable(ent->index);
        } else if (auto* ce = ent->gameObject()->GetComponent<cebreakable>()) {
            ce->ReceiveDamage(-1, currweapon ? currweapon->damage : 10);
        }
        return;
    }
    // Knife reach makes no holes.
    if (bullet_dist > 3) Misc::CreateHole(hit);
}

void Shooter::DrawLocalTracer() {
    if (!currweapon || !currweapon->trBoneMuzzle) return;
    const int id = currweapon->it ? currweapon->it->id : -1,
              cls = currweapon->it ? currweapon->it->subid : -1;
    if (cls == 9) return;
    const Vector3 from = currweapon->trBoneMuzzle->position();
    if (cls == 4 && !(id >= 55 && id <= 58))
        Tracer::Add(from, hit.point, 1);
    else if (currweapon->_clip % 3 == 0)
        Tracer::Add(from, hit.point, 0);
}

void Shooter::CheckVoxelBlock() {
    if (!Controll::voxelplayer) return;
    const Vector3 c = hit.point - hit.normal * 0.5f;
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y), z = static_cast<int>(c.z);
    if (VoxelMap::GetBlock(x, y, z) <= 0) return;
    if (SV::cs)
        SV::cs->OnRecvAttackBlock(x, y, z);
    else if (Client::cs)
        Client::cs->send_attackblock(x, y, z);
}
