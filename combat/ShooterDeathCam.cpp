/*
 * Poses the first-person weapon of a spectated player from that player's record instead of from
 * local input. The followed player is looked up afresh each frame; the player's moves go into the
 * shared motion record, which the inherited pose steps then read in a fixed order. Selecting a
 * weapon builds its first-person copy when there is none, stores it in the player's slot record
 * and makes it the held weapon. Replayed shots, reloads and inspections then act on that held
 * weapon and do nothing without one.
 */
#include "combat/ShooterDeathCam.h"

#include "combat/CombatHooks.h"
#include "combat/DeathCam.h"
#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "weapons_data/WAnim.h"
#include "weapons_data/WSkin.h"

using GameClass::PlayerData;
using GameClass::WeaponObject;

// Separate from Shooter::cs, which it hides: the inherited code that reads the local view's kick
// and camera swing must not find this instance.
ShooterDeathCam* ShooterDeathCam::cs = nullptr;

static engine::ComponentType<ShooterDeathCam> kShooterDeathCamType("ShooterDeathCam");

namespace {

engine::MeshRenderer* RendererOf(const Ref<GameObject>& go) {
    return go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
}

// The third-person weapon record of a player's slot; none for a bad id or slot or an empty one.
GameClass::PlayerWeaponObject* RecordOf(int playerId, int slot) {
    const PlayerData* p = PLH::Get(playerId);
    if (!p || slot < 0 || slot >= static_cast<int>(p->wpn.size())) return nullptr;
    return p->wpn[static_cast<size_t>(slot)].get();
}

}  // namespace

void ShooterDeathCam::Awake() {
    cs = this;
    if (!transform()->parent()) Object::DontDestroyOnLoad(gameObject());
}

// Null unless the camera is in first person, the new first-person option is on, the mode is
// SpecCam and the followed id is 0 to 9. Update then skips the whole chain, so the pose stays
// where it was.
PlayerData* ShooterDeathCam::Followed() {
    if (!DeathCam::FirstPerson() || !Main::DeathCamFirstPersonNew) return nullptr;
    if (DeathCam::Mode != DeathCam::DeathCamMode::SpecCam) return nullptr;
    const int id = DeathCam::FollowId();
    return id >= 0 && id <= 9 ? PLH::Get(id) : nullptr;
}

void ShooterDeathCam::Update() {
    const PlayerData* p = Followed();
    if (!p) return;
    const float dt = Time::deltaTime();
    // The motion is filled before any pose step, because the bob, the tilt and the idle sway read
    // it in this same frame. The first move axis is strafe, the second walk.
    motion.strafe = static_cast<float>(p->move[0]);
    motion.walk = static_cast<float>(p->move[1]);
    motion.speed = DeathCam::GetSpeed();
    motion.air = p->inAir;
    UpdateWeaponBase(dt);
    UpdateWeaponBob(dt);
    UpdateWeaponAngle(dt);
    UpdateWeaponSway(dt);
    UpdateWeaponOffset(dt);
    UpdateMuzzle();
    UpdateIdle(dt);
    UpdateAnimation();
    UpdateWeaponTransform();
}

void ShooterDeathCam::CreateWeapon(int slot, int uid, int deadCamPlayerId) {
    // Only followed players' weapons are shown here; the inventory's belong to the local view.
    if (deadCamPlayerId < 0) return;
    // The qualification is needed: this class's own CreateWeapon hides the base's overloads, so a
    // plain call would recurse without end. The base puts the weapon in the player's slot record,
    // which is why the record is read only afterwards.
    Shooter::CreateWeapon(slot, uid, deadCamPlayerId);
    GameClass::PlayerWeaponObject* rec = RecordOf(deadCamPlayerId, slot);
    if (!rec || !rec->deathCamWeapon || !rec->it) return;
    WeaponObject* w = rec->deathCamWeapon.get();
    // The same attachments and skin as the player's third-person weapon.
    const int cat = rec->it->cat;
    for (int id : {rec->muzzleid, rec->foregripid, rec->magazineid, rec->scopeid, rec->stockid})
        CreateWeaponAttach(slot, id, 777, cat, w, true);
    const int itemid = rec->it->id;
    const bool withStock = itemid == 69;
    const bool withMagazine = itemid == 69 || itemid == 76 || itemid == 79;
    // Only item 69 passes a stock renderer and only 69, 76 and 79 a magazine renderer; for the
    // others the skin call gets null for those parts.
    WSkin::ApplySkin(itemid, rec->skinid, rec->scopeid, RendererOf(w->goWeapon),
                     withStock ? RendererOf(w->goStock) : nullptr,
                     withMagazine ? RendererOf(w->goMagazine) : nullptr);
}

void ShooterDeathCam::SelectWeapon_DeathCam(int deadCamPlayerId, int slot,
                                            const std::shared_ptr<WeaponObject>& weaponObject,
                                            bool skipanim) {
    // A repeated report of the weapon already held ends here, so its wield animation doesn't
    // restart. A null weapon goes on, since it may still have to be built.
    if (slot < 0 || (weaponObject && weaponObject == currweapon)) return;
    if (!weaponObject || !weaponObject->go) CreateWeapon(slot, 777, deadCamPlayerId);
    GameClass::PlayerWeaponObject* rec = RecordOf(deadCamPlayerId, slot);
    if (!rec || !rec->deathCamWeapon || !rec->deathCamWeapon->go) return;
    // Must come before currweapon changes: the old animation has to end on the old weapon's model,
    // not on the new one.
    if (curranim && currweapon) FixLastFrame();
    currweapon = rec->deathCamWeapon;
    // Held in the right hand whatever the local option says.
    vPos = currweapon->camera_pos;
    vRot = vDefaultRot;
    curranim.reset();
    inPlay = false;
    if (skipanim) {
        currweapon->go->SetActive(true);
    } else if (!Controll::developer && currweapon->anim_wield) {
        StartAnim(currweapon->anim_wield);
        // Time the draw animation takes: started at 50 s with a tmaxframe of 1.2, nextattack
        // becomes 51.2.
        nextattack = Time::time() + currweapon->anim_wield->tmaxframe;
    }
    currweapon->tr->SetLocalPosition(vDefaultPos);
    currweapon->tr->SetLocalEulerAngles(vDefaultRot);
    if (Controll::developer) devammo = currweapon->magazine;
    CombatHooks::crosshairWeaponType(Shooter::CrosshairType(currweapon->it.get()));
}

void ShooterDeathCam::ForceFinishAnimation() {
    if (currweapon && curranim) FixLastFrame();
}

// The animation goes with the weapon, so no later step poses a model that is no longer held.
void ShooterDeathCam::ClearCurrWeapon_DeathCam() {
    if (!currweapon) return;
    currweapon.reset();
    curranim.reset();
}

void ShooterDeathCam::UpdateAttack_DeathCam() {
    if (!currweapon) return;
    // No fire gate: the server says the shot happened.
    const float now = Time::time();
    UpdateAttack_MuzzleFlash();
    CountShot(now);
    // Doesn't hold back the next replayed shot, as nothing here tests it; it keeps the firing
    // state current for the per-frame steps. With a firerate of 0.1, a shot at 20 s gives 20.1.
    nextattack = now + currweapon->firerate;
    KickWeapon();
    RecoilRoll(now);
    // Needs the count that CountShot has just updated, since the pattern scales with the shots in
    // the spray.
    rp = CalcRecoilPattern();
    RecoilSwing(now);
    hitdatalist.clear();
    AnimateShot();
    inIdle = false;
}

void ShooterDeathCam::StartReload_DeathCam() {
    if (!currweapon) {
        Log::Add("currweapon == null");
        return;
    }
    // No running reload, clip or reserve test, nothing sent, and even in developer mode. This view
    // counts no ammunition, so a shell-by-shell reload plays its loading section once.
    PlayReloadAnim(true);
}

void ShooterDeathCam::StartInspect_DeathCam() {
    if (!currweapon) {
        Log::Add("currweapon == null");
        return;
    }
    StartInspect();
}

// Reports for other players are dropped by the id test, so they can't overwrite the followed
// player's values on the HUD.
void ShooterDeathCam::SetUIHealth(const PlayerData* p) {
    if (!p || !DeathCam::show() || !Followed()) return;
    if (p->id == DeathCam::FollowId()) CombatHooks::showHealth(p->health, p->armor);
}
