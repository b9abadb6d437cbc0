// Building, fitting and removing the first-person weapons, and choosing the one in the hands.
#include "combat/Shooter.h"

#include <cmath>

#include "combat/CombatHooks.h"
#include "combat/DeathCam.h"
#include "core/Anim.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "match/Controll.h"
#include "match/ExampleCharacterController.h"
#include "match/PLH.h"
#include "net/Client.h"
#include "weapons_data/FWeapon.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/VisualCounterOnMesh.h"
#include "weapons_data/WAnim.h"

using GameClass::BaseItemInfo;
using GameClass::WeaponObject;

Shooter* Shooter::cs = nullptr;
int Shooter::killed = 0;
// First-person models already built, by slot. Null means not built, even when the inventory
// carries a weapon there; currweapon shares ownership of the held one.
std::array<std::shared_ptr<WeaponObject>, 6> Shooter::weapon;
int Shooter::lefthand = 0;
bool Shooter::lockkey = false;
float Shooter::smoke_r = 0.35f;
float Shooter::smoke_g = 0.35f;
float Shooter::smoke_b = 0.35f;
float Shooter::smoke_a = 0.35f;

// Releases the weapon references without destroying their objects; RemoveWeapon is the method that
// does both.
void Shooter::ResetStatic() {
    cs = nullptr;
    smoke_r = smoke_g = smoke_b = smoke_a = 0.35f;
    smokelist.clear();
    updatesmoke = false;
    cSmoke = Color(0.39215687f, 0.39215687f, 0.39215687f, 0);
    killed = 0;
    weapon.fill(nullptr);
    lefthand = 0;
    lockkey = false;
}

static engine::ComponentType<Shooter> kShooterType("Shooter");

// Hands over the kick gathered so far and clears it, so no part of it is applied twice; a second
// call right after gets zero.
Vector3 Shooter::TakeKick() {
    if (!cs) return Vector3::zero();
    const Vector3 kick = cs->vAddRot;
    cs->vAddRot = Vector3::zero();
    return kick;
}

void Shooter::Awake() {
    cs = this;
    if (!transform()->parent()) Object::DontDestroyOnLoad(gameObject());
}

namespace {

// The carried weapon of a slot; none for an empty or unknown slot.
std::shared_ptr<GameClass::Weapon> Carried(int slot) {
    auto* carried = CombatHooks::carriedWeapons();
    if (!carried || slot < 0 || slot >= static_cast<int>(carried->size())) return nullptr;
    return (*carried)[static_cast<size_t>(slot)];
}

// Asks the inventory, not the weapon array: a slot can be carried before its model is built.
bool HasSlot(int slot) {
    return Carried(slot) != nullptr;
}

bool IsSlot(int slot) {
    return slot >= 0 && slot < static_cast<int>(Shooter::weapon.size());
}

// Clearing the reference at once makes a repeated detach do nothing and lets later null checks see
// the part as gone.
void DestroyRef(Ref<GameObject>& go) {
    if (go) Object::Destroy(go.get());
    go = nullptr;
}

// Switches off only the drawing and leaves the object active, since an attached magazine hangs
// under the weapon's own magazine and would vanish with it.
void SetRendererEnabled(const Ref<GameObject>& go, bool on) {
    if (!go) return;
    if (auto* mr = go->GetComponent<engine::MeshRenderer>()) mr->SetEnabled(on);
}

// A copy of the item's model under `parent` at the given placement; none without model or parent.
GameObject* PlaceModel(const BaseItemInfo& item, Transform* parent, Vector3 scale, Vector3 pos, Vector3 rot) {
    if (!parent || !item.pgo) return nullptr;
    GameObject* go = engine::Instantiate(item.pgo.get(), parent);
    go->SetActive(true);
    Transform* t = go->transform();
    t->SetLocalScale(scale);
    t->SetLocalPosition(pos);
    t->SetLocalEulerAngles(rot);
    return go;
}

// The flash copies of one kind, variants 0 and 1; an empty object where the template is missing.
void MakeFlashes(WeaponObject& w, int kind) {
    for (int v = 0; v < 2; ++v) {
        GameObject* tpl = nullptr;
        // An unknown kind still yields two objects, so both flash slots are filled. Flashes
        // already in w are overwritten, not destroyed; a caller replacing them has to destroy them
        // first, as AttachMuzzle does.
        if (kind >= 0 && kind < PrefabGen::kFlashKinds) tpl = PrefabGen::goMuzzleF[kind][v].get();
        GameObject* go = tpl ? engine::Instantiate(tpl) : GameObject::Create("muzzle");
        go->SetActive(false);
        w.goMuzzle[v] = go;
        w.trMuzzle[v] = go->transform();
    }
}

void ParentFlashes(WeaponObject& w, Vector3 local) {
    for (int v = 0; v < 2; ++v) {
        if (!w.goMuzzle[v]) continue;
        Transform* t = w.goMuzzle[v]->transform();
        // Parenting keeps the local placement, so local is measured in the muzzle bone's frame.
        // Without a bone the flash has no parent and local counts as a world position.
        if (w.trBoneMuzzle) t->SetParent(w.trBoneMuzzle.get(), false);
        t->SetLocalPosition(local);
        w.trMuzzle[v] = t;
    }
}

}  // namespace

// Builds a weapon in one of two modes. A negative deadCamPlayerId takes the item from the local
// inventory, hangs it on Controll's camera and stores it in weapon[slot]. Otherwise the item comes
// from that player's record, the parent is the death camera and the result goes into the record.
// Nothing is stored when a lookup fails.
void Shooter::CreateWeapon(int slot, int uid, int deadCamPlayerId) {
    if (!IsSlot(slot)) return;
    std::shared_ptr<BaseItemInfo> item;
    Transform* parent = nullptr;
    std::shared_ptr<GameClass::PlayerWeaponObject> pwo;
    if (deadCamPlayerId < 0) {
        // An existing model is kept, which lets SelectWeapon call this on each switch.
        if (weapon[slot] || !HasSlot(slot)) return;
        item = Carried(slot)->info;
        parent = Controll::trCamera.get();
    } else {
        if (deadCamPlayerId >= PLH::kSlots) return;
        const auto& p = PLH::player[static_cast<size_t>(deadCamPlayerId)];
        if (!p || !p->wpn[slot]) return;
        pwo = p->wpn[slot];
        item = pwo->it;
        if (DeathCam::goCam) parent = DeathCam::goCam->transform();
    }
    if (!item) return;
    auto w = FWeapon::Create(parent, item);
    if (!w || !w->go) return;
    w->go->name = "weapon_" + std::to_string(w->go->GetInstanceID());
    // Loaded before the placement, because the position, rotation and scale fields read below
    // belong to this data.
    GUIDevWeapon::LoadWeaponData(*w, "p", item->codename, false);
    GUIDevWeapon::LoadWeaponData(*w, "c", item->codename, false);

    w->tr->SetLocalPosition(w->camera_pos);
    w->tr->SetLocalScale(Vector3::one());
    if (w->goLArm[0]) {
        w->goLArm[0]->transform()->SetLocalPosition(w->lhand_pos);
        w->goLArm[0]->transform()->SetLocalEulerAngles(w->lhand_rot);
    }
    if (w->goRArm[0]) {
        w->goRArm[0]->transform()->SetLocalPosition(w->rhand_pos);
        w->goRArm[0]->transform()->SetLocalEulerAngles(w->rhand_rot);
    }
    // The weapon hangs on the second right-arm part and moves with it, so weapon_pos, weapon_rot
    // and weapon_scl are relative to that part.
    if (w->goWeapon && w->goRArm[1]) {
        Transform* t = w->goWeapon->transform();
        t->SetParent(w->goRArm[1]->transform(), false);
        t->SetLocalPosition(w->weapon_pos);
        t->SetLocalEulerAngles(w->weapon_rot);
        t->SetLocalScale(w->weapon_scl);
    }

    MakeFlashes(*w, w->muzzletype);
    ParentFlashes(*w, Vector3::zero());

    if (!Controll::developer)
        for (const auto* arm : {&w->goLArm, &w->goRArm})
            for (const auto& part : *arm)
                if (part)
                    if (auto* box = part->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);

    if (w->goMagazine) {
        w->vMagazinePos = w->goMagazine->transform()->localPosition();
        w->vMagazineRot = w->goMagazine->transform()->localEulerAngles();
    }
    if (w->goStock) {
        w->vStockPos = w->goStock->transform()->localPosition();
        w->vStockRot = w->goStock->transform()->localEulerAngles();
    }

    const std::string& code = item->codename;
    WAnim::Load("f", code, "wield", w->anim_wield, *w);
    WAnim::Load("f", code, "reload", w->anim_reload, *w);
    WAnim::Load("f", code, "attack", w->anim_attack, *w);
    WAnim::Load("f", code, "inspect", w->anim_inspect, *w);
    if (item->subid == 6) WAnim::Load("f", code, "attack2", w->anim_attack2, *w);
    // Events are loaded into the animation objects, so the animations have to be loaded first.
    WAnim::LoadEvents("f", code, "wield_events", w->anim_wield);
    WAnim::LoadEvents("f", code, "reload_events", w->anim_reload);
    WAnim::LoadEvents("f", code, "attack_events", w->anim_attack);
    WAnim::LoadEvents("f", code, "inspect_events", w->anim_inspect);

    // The smooth texture is preferred and the plain one is the fallback: codename x tries
    // f_x_base_smooth, then f_x_base.
    w->fBase = Items::LoadTexture("f_" + code + "_base_smooth");
    w->fBaseAttack = Items::LoadTexture("f_" + code + "_base_smooth_attack");
    if (!w->fBase) w->fBase = Items::LoadTexture("f_" + code + "_base");
    w->fDot = Items::LoadTexture("f_" + code + "_dot");

    // Has to follow the placement above, as it replaces the weapon_scl set there for these three
    // ids.
    if (item->id >= 64 && item->id <= 66 && w->goWeapon)
        w->goWeapon->transform()->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));

    // Left inactive, so building a weapon shows nothing until it is activated, as SelectWeapon
    // does with skipanim.
    w->go->SetActive(false);
    w->ResetMode();
    w->uid = uid;
    if (pwo) {
        // A spectated copy is no inventory weapon: the player's record names its slot.
        pwo->deathCamWeapon = std::move(w);
        pwo->slot = slot;
    } else {
        // Set before the move, which leaves w null. HeldSlot later reads _slot to find the
        // inventory slot.
        w->_slot = slot;
        weapon[slot] = std::move(w);
    }
}

void Shooter::CreateWeaponAttach(int slot, int itemid, int uid, int cat, int skipscopeinfo) {
    if (!IsSlot(slot)) return;
    CreateWeaponAttach(slot, itemid, uid, cat, weapon[slot].get(), skipscopeinfo);
}

// The id decides between three outcomes: 0 leaves the weapon as it is, an id Items does not know
// removes the part of category cat, and a known id attaches that item. In the last case the item's
// own category counts and cat is ignored.
void Shooter::CreateWeaponAttach(int slot, int itemid, int uid, int cat, WeaponObject* w, int skipscopeinfo) {
    if (itemid == 0) return;
    BaseItemInfo* item = Items::GetItem(itemid);
    if (!item) {
        CreateWeaponAttach_deattach(itemid, cat, w);
        return;
    }
    CreateWeaponAttach_attach(slot, itemid, uid, item, w, skipscopeinfo);
}

void Shooter::CreateWeaponAttach_attach(int slot, int itemid, int uid, BaseItemInfo* item, WeaponObject* w,
                                        int skipscopeinfo) {
    if (!item || !w) return;
    const int cat = item->cat;
    const int first = cat >= 0 && cat < static_cast<int>(Items::catoffset.size()) ? Items::catoffset[cat] : 0;
    // The part's number within its category, counted from 1: if a category started at id 130, item
    // 137 would be number 8. At zero or below, the old part is still removed but no new one is
    // mounted.
    const int n = itemid + 1 - first;
    // The ait entries share ownership, which the raw item pointer cannot give, so the item is
    // fetched from the table; an id outside the table gives null.
    const auto shared = itemid >= 0 && itemid < static_cast<int>(Items::iteminfo.size())
                            ? Items::iteminfo[static_cast<size_t>(itemid)]
                            : nullptr;
    const Vector3 ahead(0, 0, -0.5f);
    switch (cat) {
        case 1:
            DestroyRef(w->goMuzzleAtt);
            if (n > 0) AttachMuzzle(*w, *item);
            break;
        case 2:
            DestroyRef(w->goForegrip);
            if (n > 0 && w->trBoneForegrip) {
                const bool wide = itemid == 137 || itemid == 130;
                w->goForegrip = PlaceModel(
                    *item, w->trBoneForegrip.get(), wide ? Vector3(1.01f, 1, 1.01f) : Vector3::one(),
                    wide ? Vector3(0, 0, 2.5f) : ahead, wide ? Vector3(0, 90, 0) : Vector3::zero());
                // Parts are recorded at index cat - 1. SelectWeapon reads this entry for the left
                // hand's pose and entry 4, the stock, for the wield speed.
                w->ait[1] = shared;
            }
            break;
        case 3:
            SetRendererEnabled(w->goMagazine, false);
            DestroyRef(w->goMagazineAtt);
            if (n > 0 && w->goMagazine) {
                w->goMagazineAtt =
                    PlaceModel(*item, w->goMagazine->transform(), Vector3::one(), ahead, Vector3::zero());
                w->ait[2] = shared;
            }
            break;
        case 4:
            DestroyRef(w->goScope);
            if (n > 0) AttachScope(*item, *w, n, itemid, slot, uid, skipscopeinfo);
            break;
        case 5:
            SetRendererEnabled(w->goStock, false);
            DestroyRef(w->goStockAtt);
            if (n > 0 && w->trBoneStock) {
                w->goStockAtt =
                    PlaceModel(*item, w->trBoneStock.get(), Vector3::one(), ahead, Vector3::zero());
                w->ait[4] = shared;
            }
            break;
        default:
            break;
    }
}

void Shooter::AttachMuzzle(WeaponObject& w, BaseItemInfo& item) {
    if (!w.trBoneMuzzle) return;
    GameObject* att =
        PlaceModel(item, w.trBoneMuzzle.get(), Vector3::one(), Vector3(0, 0, -0.5f), Vector3::zero());
    w.goMuzzleAtt = att;
    if (item.id >= 0 && item.id < static_cast<int>(Items::iteminfo.size()))
        w.ait[0] = Items::iteminfo[static_cast<size_t>(item.id)];
    // The old pair goes before the subid is looked at, so the default case leaves both slots empty
    // instead of pointing at destroyed objects.
    for (auto& f : w.goMuzzle) DestroyRef(f);
    w.trMuzzle = {};
    int type = -1;
    switch (item.subid) {
        case 0:
            type = 5;
            break;
        case 1:
            type = 4;
            break;
        case 2:
            type = 6;
            break;
        default:
            return;  // no flash at all
    }
    MakeFlashes(w, type);
    float e = 0;
    // extents.x is half the mesh's size along x, so 2 * e is its full length: an extent of 0.3
    // puts the flash 0.6 along the bone's x axis. Without a mesh the flash sits at the bone.
    if (att)
        if (auto* mf = att->GetComponentInChildren<engine::MeshFilter>(true); mf && mf->mesh())
            e = mf->mesh()->bounds().extents.x;
    ParentFlashes(w, Vector3(2 * e, 0, 0));
}

// n is the scope's number within its category, as computed in CreateWeaponAttach_attach. Numbers
// not listed give 1, no magnification.
float Shooter::ScopeMagnification(int n) {
    switch (n) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 9:
        case 10:
            return 1.2f;
        case 5:
            return 2;
        case 6:
        case 8:
            return 4;
        case 7:
            return 5;
        case 11:
            return 3;
        case 12:
            return 6;
        case 13:
            return 3.5f;
        default:
            return 1;
    }
}

void Shooter::AttachScope(BaseItemInfo& item, WeaponObject& w, int n, int itemid, int slot, int uid,
                          int skipscopeinfo) {
    if (!w.trBoneScope) return;
    // Scope numbers outside the placement table sit at the mount itself.
    const float z = n >= 0 && n < static_cast<int>(w.scopezoffset.size()) ? w.scopezoffset[n] : 0.0f;
    w.goScope = PlaceModel(item, w.trBoneScope.get(), Vector3::one(), Vector3(z, 0, 0), Vector3::zero());
    w.ScopeID = n;
    const float c = ScopeMagnification(n);
    // The tangent of the half angle is divided by the magnification: a factor of 1 gives 50
    // degrees, a factor of 4 gives 2 * atan(0.1166), about 13.3. ScopeSpeed grows in step, to 400
    // at factor 4.
    w.ScopeFov = 2.0f * std::atan(0.9326153f / (2.0f * c)) * Mathf::Rad2Deg;
    w.ScopeSpeed = 100.0f * c;
    // Records the scope on the inventory weapon too. The slot is looked up in the local inventory
    // whatever w is, so a caller fitting a spectated copy must set skipscopeinfo, or the player's
    // own weapon in that slot would get the scope.
    if (!skipscopeinfo && HasSlot(slot)) {
        auto s = std::make_shared<GameClass::BaseItem>();
        if (itemid >= 0 && itemid < static_cast<int>(Items::iteminfo.size()))
            s->info = Items::iteminfo[static_cast<size_t>(itemid)];
        s->uid = uid;
        const auto carried = Carried(slot);
        s->zone = carried->uid;
        s->count = 1;
        carried->scope = std::move(s);
    }
    if (itemid >= 0 && itemid < static_cast<int>(Items::iteminfo.size()))
        w.ait[3] = Items::iteminfo[static_cast<size_t>(itemid)];
    // Item 34 looks different with a scope: mesh and texture are swapped where alternatives exist,
    // and the detach method puts the originals back.
    if (w.it && w.it->id == 34 && w.goWeapon) {
        if (auto* mf = w.goWeapon->GetComponent<engine::MeshFilter>(); mf && w.it->altmesh)
            mf->SetMesh(w.it->altmesh);
        if (auto* mr = w.goWeapon->GetComponent<engine::MeshRenderer>(); mr && mr->material() && w.it->alttex)
            mr->material()->SetMainTexture(w.it->alttex);
    }
}

// Takes off the part of category cat; the item id is not used. The weapon's own magazine and stock
// only need their renderers switched on again, since attaching left the objects in place.
void Shooter::CreateWeaponAttach_deattach(int, int cat, WeaponObject* w) {
    if (!w) return;
    switch (cat) {
        case 1:
            DestroyRef(w->goMuzzleAtt);
            break;
        case 2:
            DestroyRef(w->goForegrip);
            break;
        case 3:
            SetRendererEnabled(w->goMagazine, true);
            DestroyRef(w->goMagazineAtt);
            break;
        case 4:
            DestroyRef(w->goScope);
            if (w->it && w->it->id == 34 && w->goWeapon) {
                if (auto* mf = w->goWeapon->GetComponent<engine::MeshFilter>(); mf && w->it->mesh)
                    mf->SetMesh(w->it->mesh);
                if (auto* mr = w->goWeapon->GetComponent<engine::MeshRenderer>();
                    mr && mr->material() && w->it->tex)
                    mr->material()->SetMainTexture(w->it->tex);
            }
            break;
        case 5:
            SetRendererEnabled(w->goStock, true);
            DestroyRef(w->goStockAtt);
            break;
        default:
            break;
    }
}

void Shooter::CreateWeaponAttach_attach_statsfrag(GameObject* pgo, WeaponObject* w) {
    if (!pgo || !w || !w->goWeapon) return;
    GameObject* go = engine::Instantiate(pgo, w->goWeapon->transform());
    go->SetActive(true);
    go->transform()->SetLocalScale(Vector3(20, 20, 20));
    const WeaponObject* held = cs && cs->currweapon ? cs->currweapon.get() : w;
    go->transform()->SetLocalPosition(Vector3(held->statsfragX, held->statsfragY, held->statsfragZ));
    go->transform()->SetLocalEulerAngles(Vector3::zero());
    w->goStatsFrag = go;
    w->StatsFrag = go->GetComponentInChildren<VisualCounterOnMesh>(true);
}

void Shooter::AddStatsFfag() {
    auto t = Template::Load("prefabs/statsfrag/statsfrag");
    Debug::Log("AddStatsFfag 2");
    if (!t || !currweapon) return;
    GameObject* tpl = engine::Instantiate(*t);
    // The attach method puts its own copy of the given object under the weapon, so the
    // intermediate one is destroyed right after.
    CreateWeaponAttach_attach_statsfrag(tpl, currweapon.get());
    Object::Destroy(tpl);
    Debug::Log("AddStatsFfag 3");
    if (currweapon->StatsFrag) currweapon->StatsFrag->SetNum(123456);
}

void Shooter::RemoveWeapon(int slot) {
    if (!IsSlot(slot)) return;
    auto& w = weapon[slot];
    if (!w) return;
    // Compared while the array still holds the weapon. The reload flag is cleared here because
    // SetAmmo ends a reload only for the held weapon, and after this none is held.
    if (cs && cs->currweapon == w) {
        cs->currweapon.reset();
        cs->currhudweapon.reset();
        Controll::inReload = false;
    }
    if (w->go) Object::Destroy(w->go.get());
    w.reset();
}

// The models stay in the array for reuse; only the held references go. A caller that needs the
// held slot must read it before, as SelectWeapon does.
void Shooter::HideWeapons() {
    for (const auto& w : weapon)
        if (w && w->go) w->go->SetActive(false);
    currweapon.reset();
    currhudweapon.reset();
    Controll::inReload = false;
}

void Shooter::HideWeaponRender() {
    auto& w = currweapon;
    // The show flag makes hiding and showing take turns, so the muzzle shift below is applied once
    // and undone once.
    if (!w || !w->show) return;
    for (auto* go : {&w->goLArm[0], &w->goScope, &w->goMuzzleAtt, &w->goForegrip, &w->goMagazineAtt,
                     &w->goStockAtt, &w->goMagazine})
        if (*go) (*go)->SetActive(false);
    // Looked up once and kept, since ShowWeaponRender switches on only the arm and weapon
    // renderers remembered here.
    for (int i = 0; i < 2; ++i)
        if (!w->mrRArm[i] && w->goRArm[i]) w->mrRArm[i] = w->goRArm[i]->GetComponent<engine::MeshRenderer>();
    if (!w->mrWeapon && w->goWeapon) w->mrWeapon = w->goWeapon->GetComponent<engine::MeshRenderer>();
    for (auto& mr : w->mrRArm)
        if (mr) mr->SetEnabled(false);
    if (w->mrWeapon) w->mrWeapon->SetEnabled(false);
    // Carries the flashes hanging on the bone far to the side. ShowWeaponRender applies the exact
    // opposite, so the two vectors must be changed together.
    if (w->trBoneMuzzle) w->trBoneMuzzle->Translate(Vector3(-30, -5, 0));
    w->show = false;
}

void Shooter::ShowWeaponRender() {
    auto& w = currweapon;
    if (!w || w->show) return;
    // Activating the magazine object does not touch its renderer, so one replaced by an attachment
    // stays undrawn.
    for (auto* go : {&w->goLArm[0], &w->goScope, &w->goMuzzleAtt, &w->goForegrip, &w->goMagazineAtt,
                     &w->goStockAtt, &w->goMagazine})
        if (*go) (*go)->SetActive(true);
    for (auto& mr : w->mrRArm)
        if (mr) mr->SetEnabled(true);
    if (w->mrWeapon) w->mrWeapon->SetEnabled(true);
    if (w->trBoneMuzzle) w->trBoneMuzzle->Translate(Vector3(30, 5, 0));
    w->show = true;
}

void Shooter::SetAmmo(int slot, int clip_, int reserve_) {
    if (!HasSlot(slot)) return;
    // Stored even when the slot's model is not built, in which case only these two arrays change.
    clip[slot] = clip_;
    reserve[slot] = reserve_;
    const auto& w = weapon[static_cast<size_t>(slot)];
    if (!w) return;
    w->SetAmmo(clip_, reserve_);
    if (w != currweapon) return;
    CombatHooks::showAmmo(w->_clip, w->_backpack);
    // The count for the held weapon is what ends its reload.
    Controll::inReload = false;
}

// The inventory weapon answers when no model is held; -1 means empty hands.
int Shooter::HeldSlot() const {
    if (currweapon) return currweapon->_slot;
    return currhudweapon ? currhudweapon->slot : -1;
}

// Puts the weapon of a slot into the hands, building its model on demand, and reports it to the
// server and the display. Choosing the weapon already held returns at once with nothing sent; the
// last parameter is not used.
void Shooter::SelectWeapon(int slot, bool skipanim, bool) {
    if (!HasSlot(slot) || (currhudweapon && Carried(slot) == currhudweapon)) return;
    SetZoom(false);
    inZoomClose = inZoomAuto = false;
    CreateWeapon(slot, 0);
    // The order matters: FixLastFrame runs while the old weapon is still current, and the held
    // slot is read before HideWeapons clears it. Going from slot 1 to 2 thus leaves lastweaponslot
    // at 1.
    if (curranim) FixLastFrame();
    if (const int held = HeldSlot(); held >= 0) lastweaponslot = held;
    HideWeapons();
    // A failed build ends here with empty hands, since the old weapon has already been put away.
    if (!weapon[slot] || !weapon[slot]->go) return;
    currweapon = weapon[slot];
    currhudweapon = Carried(slot);
    vPos = currweapon->camera_pos;
    vRot = vDefaultRot;
    // Left-handed play mirrors the weapon: the x offset changes sign and the x scale becomes -1.
    if (lefthand > 0) vPos.x = -vPos.x;
    currweapon->tr->SetLocalScale(lefthand > 0 ? Vector3(-1, 1, 1) : Vector3::one());
    curranim.reset();
    inPlay = false;
    if (skipanim) {
        currweapon->go->SetActive(true);
    } else if (!Controll::developer && currweapon->anim_wield) {
        StartAnim(currweapon->anim_wield);
        const auto& foregrip = currweapon->ait[1];
        if (foregrip && foregrip->subid == 1) WAnim::SetOverrideFrame(1, currweapon->vlhand_rot, 1);
        if (currweapon->ait[4]) WAnim::SetSpeed(1.3f);
        nextattack = Time::time() + currweapon->anim_wield->tmaxframe;
    }
    if (Client::cs) Client::cs->send_selectslot(slot);
    currweapon->tr->SetLocalPosition(vDefaultPos);
    currweapon->tr->SetLocalEulerAngles(vDefaultRot);
    CombatHooks::showAmmo(currweapon->_clip, currweapon->_backpack);
    CombatHooks::showWeapon(currhudweapon->info.get(), currweapon->ScopeID);
    // The slot's default sound plays only when the wield animation has no sound events of its own,
    // or the two would overlap.
    const bool wieldSounds = currweapon->anim_wield && currweapon->anim_wield->soundframecount > 0;
    if (!wieldSounds && Controll::asW && Controll::asW->isActiveAndEnabled())
        Controll::asW->PlayOneShot(sWieldDefault[static_cast<size_t>(slot)]);
    if (Controll::developer) devammo = currweapon->magazine;
    CombatHooks::crosshairWeaponType(CrosshairType(currweapon->it.get()));

    if (Controll::voxelplayer || !Controll::goCharacter) return;
    auto* ctrl = Controll::goCharacter->GetComponent<ExampleCharacterController>();
    const auto& info = Carried(slot)->info;
    if (ctrl && info) ctrl->ApplyWeapon(info->subid);
}

int Shooter::CrosshairType(const GameClass::BaseItemInfo* it) {
    if (!it) return 0;
    // The subid is tested first, so an item with id 65 and subid 1 gives 2, not 1.
    if (it->subid == 1) return 2;
    return it->id >= 64 && it->id <= 66 ? 1 : 0;
}

void Shooter::ClearCurrWeapon() {
    // Read first, because HeldSlot depends on the references reset below.
    const int slot = HeldSlot();
    if (slot < 0) return;
    PLH::RemovePlayerWeapon(PLH::Get(Controll::localid), slot);
    CombatHooks::clearCarried(slot);
    currweapon.reset();
    currhudweapon.reset();
    CombatHooks::clearWeaponIcon();
}

void Shooter::AutoSelectWeapon() {
    ++autoselects;
    // The lowest carried slot wins: with 2 and 3 carried, 2 is chosen. Slots 4 and 5 are not
    // considered, so a weapon there has to be selected directly.
    for (int slot = 0; slot <= 3; ++slot)
        if (HasSlot(slot)) {
            SelectWeapon(slot, false, false);
            return;
        }
    // Nothing left to hold: only the scope comes down.
    SetZoom(false);
}
