/*
 * Applies each match event to a slot's record first, then to its scene objects and the HUD hooks.
 * Events find their record through Get, or through WithBody when a body record is needed, and an
 * event for an empty slot stops there. Add builds the record with a hidden body, Spawn shows it,
 * Move stores targets that the per-frame avatar code eases towards, and Kill hides the body once
 * its ragdoll exists. The local player branches off to Controll and the hooks. Changes to who is
 * present, alive or on which team end with tableChanged.
 */
#include "match/PLH.h"

#include <algorithm>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/NMAMove.h"
#include "match/PLHHooks.h"
#include "match/PLHUtil.h"
#include "net/Client.h"
#include "net/DemoRec.h"

using GameClass::PlayerData;

std::array<std::shared_ptr<PlayerData>, PLH::kSlots> PLH::player;
bool PLH::debug = false;
bool PLH::hideself = true;
// Shoot writes both points only for a weapon that has a muzzle object, so after other shots they
// still hold the earlier values.
Vector3 PLH::_start;
Vector3 PLH::_end;
// Empty until LoadTemplates gives it twelve entries; an entry stays null when its template could
// not be loaded, so readers test it.
std::vector<std::shared_ptr<engine::Template>> PLH::pgoPlayer;
// Kept oldest first: CreateEntDynamic appends at the back and evicts from the front.
std::vector<PLH::EntDynamic> PLH::entdynamic;

// Forgets the references without destroying any scene object; Clear is the call that takes the
// objects away too.
void PLH::ResetStatic() {
    player.fill(nullptr);
    debug = false;
    hideself = true;
    _start = _end = Vector3();
    pgoPlayer.clear();
    entdynamic.clear();
    ResetBodyStatic();
}

void PLH::Clear() {
    for (int i = 0; i < kSlots; ++i)
        if (player[i]) Delete(i);
}

// The pointer is borrowed from the table, so it must not be kept across a Delete or a second Add
// of the same slot. Any integer may be passed, which lets the message handlers hand over ids
// unchecked.
PlayerData* PLH::Get(int id) {
    if (id < 0 || id >= kSlots) return nullptr;
    return player[id].get();
}

// A record with a body.
static PlayerData* WithBody(int id) {
    // Tests the body record, not the scene object. A spectator passes with po->go empty, so
    // callers that need the object test it themselves.
    PlayerData* p = PLH::Get(id);
    return p && p->po ? p : nullptr;
}

static bool IsLocal(int id) {
    // An id outside the table or of an empty slot counts as not local, so Damage and Kill treat
    // such a shooter as a remote one.
    const PlayerData* p = PLH::Get(id);
    return p && p->localplayer;
}

std::string PLH::EscapeRich(const std::string& name) {
    // A zero-width space after each '<' keeps a name from opening or closing a tag.
    std::string out;
    out.reserve(name.size());
    // Going byte by byte does not split UTF-8 characters, because the byte of '<' never occurs
    // inside a multi-byte sequence. "<b>" grows from 3 to 6 bytes.
    for (char c : name) {
        out += c;
        if (c == '<') out += "\xE2\x80\x8B";
    }
    return out;
}

void PLH::Add(int id, const std::string& name, int team, int gid, int avatar, int skin, int prime) {
    if (id < 0 || id >= kSlots || team < 0 || team > 2) return;
    // A slot the server fills again without a disconnect first: the old objects go with it.
    if (player[id]) Delete(id);
    auto p = std::make_shared<PlayerData>();
    p->id = id;
    p->playername = name;
    p->team = team;
    p->gid = gid;
    p->avatar = avatar;
    p->skin = skin;
    p->prime = prime;
    // Decided once, here, so Controll::localid must already be set when the local player's own
    // slot is added.
    p->localplayer = id == Controll::localid;
    p->SpectatingMode = false;
    // The record enters the table before its parts are built, because the builders read the table:
    // CreatePlayerUI looks up the local player there, and the bar layout counts the bars of all
    // slots.
    player[id] = p;
    // Every slot has a body record; spectators never get a body, tag or bar in it.
    p->po = std::make_shared<GameClass::PlayerObject>();
    p->po->pdata = p;
    if (team != 2) {
        CreatePlayerObject(p.get(), team, skin);
        CreatePlayerUI(p.get());
        CreatePlayerUISpecBar(p.get());
    }
    // Outside the team test, so spectators get an audio object as well.
    p->pc = CreatePlayerComponent(id);
    PLHHooks::tableChanged();
}

void PLH::Delete(int id) {
    PlayerData* p = Get(id);
    if (!p) return;
    // Told first, while the record and its objects can still be looked up by id.
    PLHHooks::slotEmptied(id);
    // Must come before po is reset, since the tag and the bar are reached through it.
    DestroyPlayerUI(p);
    if (Main::DeathCamFirstPersonNew) RemovePlayerWeapons(p);
    if (p->pc && p->pc->go) Object::Destroy(p->pc->go.get());
    if (p->po) {
        if (p->po->goDot) Object::Destroy(p->po->goDot.get());
        if (p->po->go) Object::Destroy(p->po->go.get());
        p->po.reset();
    }
    if (p->bot && p->botagent) Object::Destroy(p->botagent.get());
    player[id].reset();
    PLHHooks::tableChanged();
}

void PLH::Move(int id, Vector3 pos, float pitch, float yaw, int bits) {
    PlayerData* p = WithBody(id);
    if (!p) return;
    p->prevPos = p->Pos;
    p->prevRot = p->Rot;
    p->Pos = pos;
    // Index 0 is pitch and index 1 is yaw; SmoothMovement relies on this order.
    p->Rot = {pitch, yaw};
    // Left wins over right and back over forward when both bits come.
    p->move[0] = (bits & GameClass::minus_x) ? -1 : (bits & GameClass::plus_x) ? 1 : 0;
    p->move[1] = (bits & GameClass::minus_z) ? -1 : (bits & GameClass::plus_z) ? 1 : 0;
    p->inAir = (bits & GameClass::inair) != 0;
    p->inDuck = (bits & GameClass::induck) != 0;
    // Adds up horizontal travel of remote players only. A step from (0,0,0) to (3,5,4) adds 5, as
    // the height is dropped; being moved without a movement bit adds nothing.
    if ((p->move[0] != 0 || p->move[1] != 0) && !p->localplayer) {
        Vector3 d = p->Pos - p->prevPos;
        d.y = 0.0f;
        p->dist += d.magnitude();
    }
    // Pitch as the sender's camera reports it: 270-360 looking up, 0-90 looking down.
    if (pitch >= 270.0f && pitch <= 360.0f) {
        // A pitch of 315 is 45 degrees up: trxUnclamped becomes -45 and trx 2 * 45 / 89, capped at
        // 1. The cap is reached at 44.5 degrees, so trx saturates halfway while trxUnclamped goes
        // on to -89.
        const float t = std::min(360.0f - pitch, 89.0f) / 89.0f;
        p->trxUnclamped = -89.0f * t;
        p->trx = std::min(2.0f * t, 1.0f);
    } else if (pitch >= 0.0f && pitch <= 90.0f) {
        // The mirrored case: a pitch of 22.25 gives t = 0.25, trxUnclamped 22.25 and trx -0.5. The
        // two values have opposite signs.
        const float t = std::min(pitch, 89.0f) / 89.0f;
        p->trxUnclamped = 89.0f * t;
        p->trx = std::max(-2.0f * t, -1.0f);
    } else {
        p->trx = pitch;
    }
    Vector3 dir = Quaternion::AngleAxis(yaw, Vector3::up()) * Vector3::forward();
    // At yaw 0 dir is (0,0,1) and this axis is (-1,0,0), so turning by -pitch about it equals
    // turning by pitch about +x. The raw pitch is used, not the capped one, and Shoot traces along
    // the result.
    const Vector3 horizon = Vector3::Cross(dir, Vector3::up());
    p->Dir = Quaternion::AngleAxis(-pitch, horizon) * dir;
}

void PLH::Spawn(int id, float x, float y, float z, float yaw) {
    PlayerData* p = Get(id);
    if (!p) return;
    p->health = 100;
    UpdatePlayerUISpecBarHealth(p);
    p->zombie = false;
    // orgmat is filled the first time the player turns zombie; while it is empty the body still
    // wears its own materials.
    if (p->smr && !p->orgmat.empty()) p->smr->SetSharedMaterials(p->orgmat);
    if (p->localplayer) {
        // A recording has no controller to place and no server to acknowledge the spawn to.
        if (!DemoRec::isDemo()) {
            PLHHooks::deathCamStop();
            Controll::SetActive(true);
            // With the options open, the canvas, the crosshair and touch input are left as they
            // are.
            if (!PLHHooks::optionsShown()) {
                if (Main::goCanvas) Main::goCanvas->SetActive(true);
                if (Main::goCanvasCrosshair) Main::goCanvasCrosshair->SetActive(true);
                ControllTouch::active = true;
            }
            PLHHooks::teamMenuClosed();
            Controll::Spawn(x, y, z, yaw);
            if (!hideself && p->po) {
                SetVisible(p->po.get(), true);
                Move(id, Vector3(x, y, z), 0.0f, yaw, 0);
                p->lerpPos = Vector3(x, y, z);
                p->lerpRot = {0.0f, yaw};
            }
            PLHHooks::localRespawned();
            if (Client::cs) Client::cs->send_spawn();
            // The other bodies must not block the local player at the spawn; UpdateAvatars starts
            // switching their colliders again once he is more than 5 units away on x or z.
            DisablePlayerPhys();
        }
    } else if (p->po) {
        if (PLHHooks::deathCamFirstPerson() && Main::DeathCamFirstPersonNew) p->po->SetDefaultLayers();
        SetVisible(p->po.get(), true);
        Move(id, Vector3(x, y, z), 0.0f, yaw, 0);
        // The smoothed position starts at the target; otherwise the body would glide across the
        // map from where it last stood.
        p->lerpPos = Vector3(x, y, z);
        p->lerpRot = {0.0f, yaw};
        if (p->bot && p->botcs) p->botcs->Spawn(p, x, y, z);
    }
    PLHHooks::tableChanged();
}

// Replaces the body, since team and skin decide its template. The new body is inactive, so the
// player stays unseen until the next Spawn.
void PLH::UpdateData(int id, int team, int skin, int prime) {
    PlayerData* p = Get(id);
    if (!p) return;
    p->team = team;
    p->skin = skin;
    p->prime = prime;
    if (p->localplayer) {
        // Team mates who are now enemies leave the radar.
        for (auto& o : player) {
            if (!o || o.get() == p || !o->po || o->team == team || !o->po->goDot) continue;
            o->po->goDot->name += "_del";
            Object::Destroy(o->po->goDot.get());
            o->po->goDot = {};
            o->po->rtDot = {};
            o->po->imgDot = {};
        }
    }
    if (p->po && p->po->go) {
        // The old body gives up its name, so a lookup by name cannot return it while it is being
        // destroyed.
        p->po->go->name += "_del";
        Object::Destroy(p->po->go.get());
        // A change to team 2 builds no new body, and the frame update and Kill_OtherPlayer
        // recognise that by the empty reference.
        p->po->go = {};
        p->po->tr = {};
    }
    if (!p->po) {
        p->po = std::make_shared<GameClass::PlayerObject>();
        p->po->pdata = player[id];
    }
    if (team == 2) {
        DestroyPlayerUI(p);
    } else {
        CreatePlayerObject(p, team, skin);
        CreatePlayerUI(p);
        CreatePlayerUISpecBar(p);
    }
    // Who gets a name tag depends on the local player's team, so a change of it rebuilds the tags
    // of all slots. p->team must already hold the new value, as CreatePlayerUI reads it from the
    // table.
    if (p->localplayer) {
        for (auto& o : player) {
            if (!o || !o->po) continue;
            CreatePlayerUI(o.get());
            CreatePlayerUISpecBar(o.get());
        }
        PLHHooks::defaultWeapons(team);
    }
    PLHHooks::tableChanged();
}

void PLH::Shoot(int id) {
    PlayerData* p = WithBody(id);
    if (!p || p->localplayer || !p->currwpn) return;
    GameClass::PlayerObject* po = p->po.get();
    // Starts a pulse that DriveAnimator drains to 0 in a tenth of a second.
    po->tShootValue = 1.0f;
    // Flips between 0 and 1, so two shots in a row send the animator different values.
    po->bShootSelector = po->bShootSelector == 0 ? 1 : 0;
    if (po->anim && po->anim->isActiveAndEnabled()) {
        po->anim->SetFloat("shoot", po->tShootValue);
        po->anim->SetInteger("shootsel", po->bShootSelector);
    }
    GameClass::PlayerWeaponObject* w = p->currwpn.get();
    const int subid = w->it ? w->it->subid : 0;
    if (engine::AudioSource* ash = p->pc ? p->pc->ash.get() : nullptr) {
        ash->pitch = engine::Random::Range(0.9f, 1.1f);
        // A suppressor (muzzle attachment of sub-id 2) has its own clip, which may still be loading.
        const bool suppressed = w->ait[0] && w->ait[0]->subid == 2;
        const std::shared_ptr<engine::AudioClip>& clip = suppressed ? w->sFireS : w->sFire;
        if (clip) ash->PlayOneShot(clip);
    }
    if (w->goMuzzle[0] && subid != 9) {
        const int pick = engine::Random::Range(0, 2);
        if (GameObject* flash = w->goMuzzle[pick].get()) {
            flash->SetActive(true);
            const float sc = engine::Random::Range(0.9f * w->muzzlescale, 1.1f * w->muzzlescale);
            flash->transform()->SetLocalEulerAngles(
                Vector3(0.0f, 90.0f, static_cast<float>(engine::Random::Range(0, 360))));
            flash->transform()->SetLocalScale(Vector3(sc, sc, sc));
        }
        // MuzzleTimeOut hides the flash on the first frame after these 25 milliseconds.
        w->muzzletime = Time::time() + 0.025f;
        w->bMuzzle = true;
        ++p->bulletcount;
        // The ray starts at muzzle 0 whichever flash was picked, and a miss ends 500 units out.
        _start = w->goMuzzle[0]->transform()->position();
        engine::RaycastHit hit;
        // The local hit scan's mask: trigger volumes, ragdolls and body roots do not stop a shot.
        _end = engine::Physics::Raycast(_start, p->Dir, hit, 500.0f, PLHUtil::kShotMask)
                   ? hit.point
                   : _start + p->Dir * 500.0f;
        // A sniper shot always draws a tracer; other weapons draw one when the count, already
        // raised for this shot, is 3, 6, 9 and so on.
        const bool sniper = subid == 4 && (w->itemid < 55 || w->itemid > 58);
        if (sniper || p->bulletcount % 3 == 0) PLHHooks::tracer(_start, _end, p->Dir, sniper);
    }
    PLHHooks::deathCamShot(id);
}

void PLH::Damage(int id, int victim, int hitbox) {
    PlayerData* v = WithBody(victim);
    if (!v) return;
    if (!IsLocal(id)) {
        // The blood appears at the smoothed position, where the body is drawn, not at the newest
        // reported one.
        PLHHooks::blood(v->lerpPos + Vector3(0.0f, 1.5f, 0.0f));
        ReceiveDamage(victim, hitbox);
    }
    PlayerData* shooter = Get(id);
    if (v->localplayer && shooter) {
        PLHHooks::hitIndicator(id, shooter->Pos);
    } else if (shooter && shooter->localplayer && v->health > 0) {
        // A victim already at 0 health gives no mark here; Kill shows its own.
        PLHHooks::hitmark(false);
    }
}

void PLH::Health(int id, int health, int armor) {
    PlayerData* p = Get(id);
    if (!p) return;
    // Must run before the new value is stored, because the last argument compares with the old
    // one: 100 to 73 reports a loss, 40 to 100 does not.
    if (p->localplayer) PLHHooks::localHealth(health, armor, health < p->health);
    p->health = health;
    p->armor = armor;
    UpdatePlayerUISpecBarHealth(p);
    if (!p->localplayer) PLHHooks::watchedHealth(p);
}

void PLH::Kill(int id, int victim, int hitbox, int) {
    PlayerData* p = WithBody(victim);
    if (!p) return;
    // Set before the branch below, so watchedHealth in Kill_OtherPlayer already sees 0.
    p->health = 0;
    UpdatePlayerUISpecBarHealth(p);
    if (IsLocal(id)) {
        PLHHooks::hitmark(true);
        if (id != victim) PLHHooks::fragShown(hitbox);
    }
    if (p->localplayer)
        Kill_LocalPlayer(p, id, victim);
    else
        Kill_OtherPlayer(p, id, victim);
    // Comes last because the two kill paths hand the body to the ragdoll and the remote one reads
    // its transform.
    SetVisible(p->po.get(), false);
    PLHHooks::tableChanged();
}

// A dead zombie's ragdoll wears the zombie materials.
static void GiveZombieLook(const PlayerData* p, GameObject* rd) {
    if (!rd || !p->zombie || p->zombiemat.empty()) return;
    Transform* model = rd->transform()->Find("model");
    if (!model) model = rd->transform()->Find("qvx/model");
    if (!model) return;
    if (auto* smr = model->gameObject()->GetComponent<engine::SkinnedMeshRenderer>())
        smr->SetSharedMaterials(p->zombiemat);
}

void PLH::Kill_LocalPlayer(PlayerData* p, int id, int vid) {
    if (!p || DemoRec::isDemo()) return;
    const Vector3 angles(Controll::GetPlayerRotX(), Controll::GetPlayerRotY(), 0.0f);
    const Vector3 dir = Controll::GetPlayerDir() * -1.0f;
    GiveZombieLook(
        p, PLHUtil::InstantiateRD(GameClass::EntityTypes::Player, p->po ? p->po->go.get() : nullptr, p->skin,
                                  true, p->Pos, angles, dir));
    PLHHooks::deathCamStart(id, vid, p->Pos, angles, dir * 300.0f);
    PLHHooks::deathSound();
    // Coming from Kill the record already holds 0, so the hook is told of no loss; the call is
    // what clears the armor.
    Health(vid, 0, 0);
    PLHHooks::localDied();
}

void PLH::Kill_OtherPlayer(PlayerData* p, int id, int vid) {
    if (!p || !p->po || !p->po->go) return;
    Transform* t = p->po->go->transform();
    // A victim of the local player falls along the local player's view; any other falls backwards
    // from its own facing.
    const Vector3 dir = IsLocal(id) ? Controll::GetPlayerDir() : t->forward() * -1.0f;
    PLHHooks::watchedHealth(p);
    GiveZombieLook(p, PLHUtil::InstantiateRD(GameClass::EntityTypes::Player, p->po->go.get(), p->skin, false,
                                             t->localPosition(), t->localEulerAngles(), dir));
    PLHHooks::deathCamStart(id, vid, p->Pos, t->localEulerAngles(), dir * 300.0f);
}

// Removes the player from play as Kill does, but without ragdoll, death camera, hit mark or
// elimination message.
void PLH::SilentKill(int id) {
    PlayerData* p = WithBody(id);
    if (!p) return;
    p->health = 0;
    UpdatePlayerUISpecBarHealth(p);
    SetVisible(p->po.get(), false);
    PLHHooks::tableChanged();
}

void PLH::Assist(int victim) {
    PlayerData* p = Get(victim);
    if (!p) return;
    PLHHooks::fragMessage(Lang::GetString("ASSIST_ELIMINATION") + " <color=orange>" +
                          EscapeRich(p->playername) + "</color>");
}

void PLH::SpecPlayer(int id) {
    PLHHooks::followPlayer(id);
}

void PLH::Reload(int id) {
    PlayerData* p = WithBody(id);
    if (!p || p->localplayer || !p->po->anim || !p->po->anim->isActiveAndEnabled()) return;
    // Starting at time 0 makes a second reload begin the animation anew.
    p->po->anim->Play("weapon_reload", 1, 0.0f);
    PLHHooks::deathCamReload(id);
}

void PLH::SetStats(int id, int field, int value) {
    PlayerData* p = Get(id);
    if (!p) return;
    switch (field) {
        case 0:
            p->frags = value;
            break;
        case 1:
            p->assists = value;
            break;
        case 2:
            p->deaths = value;
            break;
        case 3:
            p->money = value;
            break;
        default:
            break;
    }
}

void PLH::SetStats(int id, int frags, int assists, int deaths, int money) {
    PlayerData* p = Get(id);
    if (!p) return;
    p->frags = frags;
    p->assists = assists;
    p->deaths = deaths;
    p->money = money;
}

void PLH::SetZombie(int id, int state) {
    PlayerData* p = Get(id);
    if (!p) return;
    if (state == 1) {
        SetPlayerZombie(id);
    } else if (state == 0) {
        // A remote zombie turns human at its next spawn.
        SetPlayerHuman(id);
    }
}

void PLH::KillBadge(int id, int weapon, int skin, int ufrags, int efrags, int udamage, int edamage) {
    const PlayerData* killer = Get(id);
    if (killer) PLHHooks::killedByCard(*killer, weapon, skin, ufrags, efrags, udamage, edamage);
}

void PLH::CreateEntDynamic(int itemid, int uid, float rx, float ry, Vector3 pos, Vector3 vel, int, int kind,
                           const std::optional<std::array<int, 12>>& data) {
    GameClass::BaseItemInfo* it = Items::GetItem(itemid);
    // An unknown item changes nothing, not even an existing entry with the same uid.
    if (!it) return;
    EntDynamic e{itemid, uid, kind, pos, vel, kind == 3 ? std::nullopt : data, {}};
    // One entry per entity, and never more than kMaxEntDynamic: the oldest goes first.
    auto same = std::find_if(entdynamic.begin(), entdynamic.end(),
                             [uid](const EntDynamic& d) { return d.uid == uid; });
    if (same != entdynamic.end()) {
        if (same->go) Object::Destroy(same->go.get());
        entdynamic.erase(same);
    }
    // Checked after a duplicate is removed, so replacing an entity in a full list evicts no other.
    // With 256 entries and a new uid, the front one goes and the append below brings the count
    // back to 256.
    if (entdynamic.size() >= kMaxEntDynamic) {
        if (entdynamic.front().go) Object::Destroy(entdynamic.front().go.get());
        entdynamic.erase(entdynamic.begin());
    }
    const Vector2 r(rx, ry);
    if (kind == 3)
        e.go = PLHHooks::dropGrenade(it, uid, itemid, r, pos, vel, -1);
    else if (kind == 4)
        e.go = PLHHooks::dropPowerup(it, uid, itemid, e.data, r, pos, vel, 60);
    else
        e.go = PLHHooks::dropWeapon(it, uid, itemid, e.data, r, pos, vel, 60);
    entdynamic.push_back(std::move(e));
}
