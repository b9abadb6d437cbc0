/*
 * Turns a catalogue item into a scene object, either thrown or as a still display model. The
 * public drops share one path: they write view angles, position, velocity and throw force into the
 * static fields, CalcVectors turns the angles into a direction, and DropItem builds the object and
 * gives it a Grenade. They then add what is special to them, such as a fuse, a CEntItem or a ring,
 * through temp and b, which point to the latest build. Because this state is shared, one drop must
 * be finished before the next starts.
 */
#include "combat/ItemTools.h"

#include <fmt/format.h>

#include "combat/GOC.h"
#include "combat/Grenade.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Layers.h"
#include "core/PlayerWeaponObject.h"
#include "core/WeaponObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "match/CEntities.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "match/VoxelControll.h"
#include "weapons_data/WSkin.h"

namespace {
constexpr const char* kObj = "prefabs/obj";
constexpr const char* kPowerupBase = "Prefabs/powerups/powerup_base_line";
std::shared_ptr<Template> tObj;
}  // namespace

Ref<GameObject> ItemTools::pgoObj;
Vector2 ItemTools::lr;
Vector3 ItemTools::lp, ItemTools::lv;
float ItemTools::lf = 8.0f;
Vector3 ItemTools::direction, ItemTools::bankingAxis, ItemTools::horizonAxis, ItemTools::rotation;
Ref<GameObject> ItemTools::temp;
Ref<Grenade> ItemTools::b;
Ref<GameObject> ItemTools::pgoPowerupBase;

void ItemTools::ResetStatic() {
    tObj.reset();
    pgoObj = nullptr;
    lr = Vector2();
    lp = lv = Vector3();
    lf = 8.0f;
    direction = bankingAxis = horizonAxis = rotation = Vector3();
    temp = nullptr;
    b = nullptr;
    pgoPowerupBase = nullptr;
}

void ItemTools::IntiVoxel() {
    PLHUtil::PreloadPowerup(kPowerupBase, pgoPowerupBase);
}

void ItemTools::GetPlayerData() {
    GetPlayerData(lr.x, lr.y, lp, lv);
}

void ItemTools::GetPlayerData(float& rx, float& ry, Vector3& pos, Vector3& vel) {
    rx = Controll::GetPlayerRotX();
    ry = Controll::GetPlayerRotY();
    pos = Controll::GetPlayerCameraPos();
    vel = Controll::GetPlayerSpeed();
}

// Yaw turns the forward axis first, then pitch tilts it about the sideways axis. That axis is
// direction cross up, hence the minus sign: a positive rx looks down. With rx 0 and ry 90 the
// direction is (1, 0, 0); with rx 90 and ry 0 it is (0, -1, 0).
void ItemTools::CalcVectors(float rx, float ry) {
    direction = Vector3(0, 0, 1);
    bankingAxis = Vector3(0, 1, 0);
    direction = Quaternion::AngleAxis(ry, bankingAxis) * direction;
    horizonAxis = Vector3::Cross(direction, bankingAxis);
    direction = Quaternion::AngleAxis(-rx, horizonAxis) * direction;
    rotation = Vector3(rx, ry, 0);
}

float ItemTools::ItemScale(const GameClass::BaseItemInfo& it, int itemid) {
    // The subid wins over the item id, so this test has to stay ahead of the switch.
    if (it.subid == 6) return 0.015f;
    switch (itemid) {
        case 64:
        case 65:
        case 66:
        case 88:
        case 89:
            return 0.05f;
        case 92:
            return 0.047f;
        default:
            return 0.0235f;
    }
}

GameObject* ItemTools::Build(GameClass::BaseItemInfo* it, const char* prefix) {
    GameObject* go = nullptr;
    if (it->pgo) {
        go = engine::Instantiate(it->pgo.get());
    } else {
        if (!tObj) tObj = Template::Load(kObj);
        if (tObj) go = engine::Instantiate(*tObj);
    }
    if (!go) return nullptr;
    go->SetActive(true);
    // The instance id makes the name unique, which Grenade::Spin relies on when it looks up the
    // model by name.
    go->name = fmt::format("{}{}", prefix, go->GetInstanceID());
    return go;
}

// Reads lp, lv, lr, lf, direction and rotation, so the caller must have set them. Returns null
// without an item or a model; temp and b then still point to an earlier drop, so callers test the
// result before they use b.
GameObject* ItemTools::DropItem(GameClass::BaseItemInfo* it, float t, int uid, int itemid, const Data& data) {
    if (!it) return nullptr;
    GameObject* go = Build(it, "dropitem_");
    if (!go) return nullptr;
    // Has to be set before AddData, which works on temp.
    temp = go;
    if (it->pgo) {
        const float s = ItemScale(*it, itemid);
        go->transform()->SetLocalScale(Vector3(s, s, s));
        if (data) AddData(data, itemid, false);
    }
    go->transform()->SetLocalPosition(lp);
    go->transform()->SetLocalEulerAngles(rotation + Vector3(340, 215, 0));
    go->layer = Layers::Clip;
    // In the voxel world the size and the throw force are scaled by the same factor.
    const float vscale = Controll::voxelplayer ? VoxelControll::scl : 1.0f;
    if (Controll::voxelplayer) go->transform()->SetLocalScale(go->transform()->localScale() * vscale);

    Grenade* g = go->AddComponent<Grenade>();
    b = g;
    // Type 0 is also what plain weapons and items get. It has no effect on them, because
    // ExplodeEffect stays -1 until DropGrenade arms the object.
    g->m_Type = 0;
    if (itemid == 88 || itemid == 89) {
        g->m_Type = 3;
        g->m_Mask = (1 << Layers::LevelCollision) | (1 << Layers::Clip);
    } else if (itemid == 65) {
        g->m_Type = 1;
    } else if (itemid == 66) {
        g->m_Type = 2;
    }
    g->m_Gravity = -9.8f;
    g->m_Direction = direction;
    g->m_Force = lf * vscale;
    // The thrower's velocity goes into the first velocity but not into m_Direction or m_Force,
    // from which Flight rebuilds the velocity at a contact. It is therefore lost at the first
    // bounce.
    g->m_CurrentVelocity = direction * g->m_Force + lv;
    g->m_Friction = 0.6f;
    g->m_Bounce = 0.5f;
    g->rx = lr.x;
    g->ry = lr.y;
    g->uid = uid;
    if (itemid == 88 || itemid == 89) {
        // The velocity has to be computed again after the force changes. With lf 30 and scale 1,
        // item 88 flies with force 150 and item 89 with 60; bounce 0 makes both rest where they
        // first touch.
        g->m_Force *= itemid == 88 ? 5.0f : 2.0f;
        g->m_CurrentVelocity = direction * g->m_Force + lv;
        g->m_Bounce = 0;
    }
    g->SetEnabled(true);
    // A negative t keeps the object off the timed list, so whoever asked for the drop has to
    // remove it.
    if (t >= 0) GOC::Add(go, t, 0);
    return go;
}

GameObject* ItemTools::Drop(GameClass::BaseItemInfo* it, int uid, int itemid, const Data& data, Vector2 r,
                            Vector3 p, Vector3 v, float t) {
    lr = r;
    lp = p;
    lv = v;
    CalcVectors(r.x, r.y);
    lf = 6.0f;
    GameObject* go = DropItem(it, t, uid, itemid, data);
    // A negative uid means there is no entity behind the drop, so it gets no CEntItem.
    if (!go || uid < 0) return go;
    auto* item = go->AddComponent<CEntItem>();
    item->uid = uid;
    item->itemid = itemid;
    item->g = b;
    return go;
}

GameObject* ItemTools::DropPowerup(GameClass::BaseItemInfo* it, int uid, int itemid, const Data& data,
                                   Vector2 r, Vector3 p, Vector3 v, float t) {
    GameObject* go = Drop(it, uid, itemid, data, r, p, v, t);
    if (!go || uid < 0) return go;
    // Loads the ring here if IntiVoxel has not done so. Without it the power-up is still dropped,
    // just with no ring.
    if (!pgoPowerupBase) PLHUtil::PreloadPowerup(kPowerupBase, pgoPowerupBase);
    if (!pgoPowerupBase) return go;
    GameObject* ring = engine::Instantiate(pgoPowerupBase.get(), go->transform());
    if (!ring) return go;
    // The ring is a child and takes on the item's small scale: 50 times the usual 0.0235 makes
    // about 1.18.
    ring->transform()->SetLocalScale(Vector3(50, 50, 50));
    ring->transform()->SetLocalEulerAngles(Vector3());
    ring->transform()->SetLocalPosition(Vector3());
    ring->layer = Layers::Clip;
    return go;
}

GameObject* ItemTools::DropGrenade(GameClass::BaseItemInfo* it, int uid, int itemid, Vector2 r, Vector3 p,
                                   Vector3 v, float t) {
    lr = r;
    lp = p;
    lv = v;
    CalcVectors(r.x, r.y);
    lf = 30.0f;
    GameObject* go = DropItem(it, t, uid, itemid, std::nullopt);
    if (!go || !b) return go;
    // DropItem leaves the grenade unarmed, so arming comes after it. The fuse is 3 s of real time;
    // for items 88 and 89, which are of the impact type, the first contact can cut it short.
    b->BounceEffect = 1;
    b->ExplodeEffect = 0;
    b->tExplodeTime = Time::realtimeSinceStartup() + 3.0f;
    if (itemid == 88) {
        // Item 88 does not spin and points along the throw, so the tilt DropItem added is replaced
        // by the plain view rotation.
        b->localrotation = false;
        go->transform()->SetLocalEulerAngles(rotation);
    }
    return go;
}

GameObject* ItemTools::DropLocalPlayer(GameClass::BaseItemInfo* it, float t, int uid, int itemid) {
    GetPlayerData();
    CalcVectors(lr.x, lr.y);
    lf = 6.0f;
    // Has to come before DropItem, which adds lv to the throw velocity.
    if (lv.y < 0) lv.y = 0;
    GameObject* go = DropItem(it, t, uid, itemid, std::nullopt);
    if (!go || uid < 0) return go;
    auto* item = go->AddComponent<CEntItem>();
    item->uid = uid;
    item->itemid = itemid;
    item->g = b;
    return go;
}

GameObject* ItemTools::DummyItem(GameClass::BaseItemInfo* it, const Data& data) {
    if (!it) return nullptr;
    GameObject* go = Build(it, "dummyitem_");
    if (!go) return nullptr;
    temp = go;
    if (it->pgo) {
        const float s = ItemScale(*it, it->id);
        go->transform()->SetLocalScale(Vector3(s, s, s));
        if (data) AddData(data, it->id, true);
    }
    // Uses the position and rotation left by the last drop, so a caller that wants the model
    // elsewhere has to move it.
    go->transform()->SetLocalPosition(lp);
    go->transform()->SetLocalEulerAngles(rotation + Vector3(340, 215, 0));
    return go;
}

// The five attachments hang on the bones of the built model through a throw-away third-person weapon
// record; a display model also loads the weapon's parameters so the scope sits at its offset.
void ItemTools::AddData(const Data& data, int itemid, bool zoffset) {
    if (!data || !temp) return;
    // Must live until the loop below is done, since scopedata points to it.
    GameClass::WeaponObject wdata;
    const GameClass::WeaponObject* scopedata = nullptr;
    if (zoffset) {
        GameClass::BaseItemInfo* it = Items::GetItem(itemid);
        if (!it) return;
        GUIDevWeapon::LoadWeaponData(wdata, "c", it->codename, false);
        scopedata = &wdata;
    }
    GameClass::PlayerWeaponObject w(0, 0, nullptr);
    PLH::InitBones(&w, temp.get());
    // Only index 3, the scope, is given the weapon parameters, and only for a display model; the
    // other attachments get null.
    for (size_t i = 0; i < 5; ++i) PLH::CreateWeaponAttach(&w, (*data)[i], 777, i == 3 ? scopedata : nullptr);

    // Item 69 has its stock and magazine in the weapon's texture, items 76 and 79 the magazine.
    auto renderer = [](const Ref<GameObject>& go) {
        return go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
    };
    const bool withStock = itemid == 69;
    const bool withMagazine = itemid == 69 || itemid == 76 || itemid == 79;
    WSkin::ApplySkin(itemid, (*data)[5], (*data)[3], temp->GetComponent<engine::MeshRenderer>(),
                     withStock ? renderer(w.goStock) : nullptr,
                     withMagazine ? renderer(w.goMagazine) : nullptr);
}
