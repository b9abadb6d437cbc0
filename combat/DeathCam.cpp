/*
 * Runs the death view and the spectator view through one camera object, with Mode deciding which
 * of the per-frame steps act. DeathCamActivate throws the camera as a physics body and stamps the
 * start time; KillerFollowUpdate then turns it to the killer and finally tries to pass over to
 * spectating. SetSpecFollowPlayer makes the body kinematic views follow a player slot, and
 * SetFollowByID is the shared point where the old player is let go and the new one taken.
 * CreateCamera must have run before anything can be seen, though the functions here tolerate a
 * missing camera. CustomUpdate places the camera first and estimates its speed last.
 */
#include "combat/DeathCam.h"

#include "combat/CombatHooks.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/ShooterDeathCam.h"
#include "core/Layers.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "match/CamChanger.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "match/VoxelControll.h"
#include "net/Client.h"

using GameClass::PlayerData;

DeathCam::DeathCamMode DeathCam::Mode = DeathCam::DeathCamMode::None;
bool DeathCam::m_FirstPerson = true;
// Both times count from m_StartFollowTime: with 2 and 3 the camera flies untouched for 2 seconds,
// then turns to the killer until second 5.
float DeathCam::m_LookAttackDirectionTime = 2.0f;
float DeathCam::m_FollowKillerTime = 3.0f;
Ref<GameObject> DeathCam::goCam;
Ref<engine::Camera> DeathCam::csCam;
Ref<engine::AudioSource> DeathCam::aSource;
Ref<engine::Rigidbody> DeathCam::rb;
// Holds -1 for nobody, otherwise a slot from 0 to 9. SetFollowByID changes it together with
// trFollow and m_StartFollowTime, so set it through there.
int DeathCam::m_FollowID = -1;
Ref<Transform> DeathCam::trFollow;
Ref<Transform> DeathCam::trKillerFollow;
float DeathCam::m_StartFollowTime = 0;
Vector3 DeathCam::m_PrevPosition;
Vector3 DeathCam::m_Velocity;
float DeathCam::m_Speed = 0;
Vector3 DeathCam::m_MapSpectatePosition;
Vector3 DeathCam::m_MapSpectateRotation;
bool DeathCam::m_PoligonTest = false;

// The values must match the initialisers above. The camera object is not destroyed here; clearing
// goCam only lets CreateCamera build a new one.
void DeathCam::ResetStatic() {
    Mode = DeathCamMode::None;
    m_FirstPerson = true;
    m_LookAttackDirectionTime = 2.0f;
    m_FollowKillerTime = 3.0f;
    goCam = nullptr;
    csCam = nullptr;
    aSource = nullptr;
    rb = nullptr;
    m_FollowID = -1;
    trFollow = trKillerFollow = nullptr;
    m_StartFollowTime = 0;
    m_PrevPosition = m_Velocity = Vector3::zero();
    m_Speed = 0;
    m_MapSpectatePosition = m_MapSpectateRotation = Vector3::zero();
    m_PoligonTest = false;
}

namespace {

// The body transform of a player slot; none for an empty slot or a player without body.
Transform* BodyOf(const PlayerData* p) {
    return p && p->po && p->po->go ? p->po->go->transform() : nullptr;
}

Transform* CamTransform() {
    return DeathCam::goCam ? DeathCam::goCam->transform() : nullptr;
}

bool IsOffline() {
    return Client::cs && Client::cs->isOffline();
}

}  // namespace

void DeathCam::Init() {
    Mode = DeathCamMode::None;
    CreateCamera();
}

void DeathCam::CreateCamera() {
    if (goCam) return;
    GameObject* go = GameObject::Create("deathcam");
    go->transform()->SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
    auto* cam = go->AddComponent<engine::Camera>();
    cam->allowHDR = false;
    cam->allowMSAA = false;
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 60.0f;
    // Draws every layer except Hidden: the mask has all bits set but that one.
    cam->cullingMask = ~(1 << Layers::Hidden);
    // Size 4 at the object's scale of 0.25: a box of 1 m in the world.
    go->AddComponent<engine::BoxCollider>()->size = Vector3(4, 4, 4);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetFreezeRotation(true);
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    go->AddComponent<engine::AudioListener>();
    aSource = go->AddComponent<engine::AudioSource>();
    go->layer = Layers::Deathcam;
    // The static references must outlive a change of scene, so the object is kept across loads.
    Object::DontDestroyOnLoad(go);
    go->SetActive(false);
    goCam = go;
    csCam = cam;
    rb = body;
}

void DeathCam::SetFOV(float val) {
    if (csCam) csCam->fieldOfView = val;
}

engine::Camera* DeathCam::GetCamera() {
    return csCam.get();
}

Vector3 DeathCam::GetScreenPoint(const Vector3& worldPosition) {
    return csCam ? csCam->WorldToScreenPoint(worldPosition) : Vector3::zero();
}

Vector3 DeathCam::GetMove() {
    Transform* t = CamTransform();
    return t ? t->InverseTransformDirection(m_Velocity).normalized() : Vector3::zero();
}

void DeathCam::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    // An inactive camera object makes the source inactive too, so nothing is heard while another
    // camera is in use.
    if (aSource && aSource->isActiveAndEnabled() && clip) aSource->PlayOneShot(clip);
}

void DeathCam::RigidbodyReset(bool isRegdollCam) {
    if (!rb) return;
    // Kinematic while not thrown, so that gravity and collisions don't push the camera off the
    // place given by the spectator or map view.
    rb->isKinematic = !isRegdollCam;
    rb->SetFreezeRotation(isRegdollCam);
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
}

void DeathCam::SetCameraActiveOnlyForCamChanger(bool val) {
    if (goCam) goCam->SetActive(val);
}

void DeathCam::SetMapSpectatePosition(Vector3 position, Vector3 rotation) {
    m_MapSpectatePosition = position;
    m_MapSpectateRotation = rotation;
}

void DeathCam::MapSpectatorActivate() {
    CamChanger::SetActive(GameCamera::DeathCamera);
    SetFOV(60);
    // With nobody followed, SpecFollowUpdate returns early and can't move the camera off the
    // viewpoint set below.
    SetFollowByID(-1);
    if (Transform* t = CamTransform()) {
        t->SetLocalPosition(m_MapSpectatePosition);
        t->SetLocalEulerAngles(m_MapSpectateRotation);
    }
    RigidbodyReset(false);
    CombatHooks::teamSelect(false);
    PLH::ActivatePlayerUISpecBar(true);
}

bool DeathCam::IsMainPlayer(int id) {
    return id == Controll::localid;
}

void DeathCam::DeathCamActivate(int killerId, int deadPlayerId, Vector3 pos, Vector3 rot, Vector3 dir) {
    // A death view that is already running is not restarted by a further death.
    if (Mode == DeathCamMode::DeathCam || Controll::localid < 0) return;
    const PlayerData* local = PLH::Get(Controll::localid);
    const PlayerData* victim = PLH::Get(deadPlayerId);
    if (!local || !victim) return;
    const bool own = IsMainPlayer(deadPlayerId);
    // Another player's death matters only while spectating exactly that team-mate: when slot 4 is
    // followed, the death of slot 6 ends here.
    if (!own && !(Mode == DeathCamMode::SpecCam && victim->team == local->team && deadPlayerId == m_FollowID))
        return;

    // Set before SetFollowByID below, which switches first-person spectating on only in SpecCam
    // mode. The dead player's first-person view is thus released and not taken up again.
    Mode = DeathCamMode::DeathCam;
    SetFOV(60);
    if (own) {
        CamChanger::SetActive(GameCamera::DeathCamera);
        Controll::SetActive(false);
        PLH::ActivatePlayerUISpecBar(true);
    } else if (m_FirstPerson && Main::DeathCamFirstPersonNew) {
        Misc::PlayDeathSelf();
    }

    // The eye height and the push scale together: with s at 1 the camera starts 1.62 above pos.
    const float s = Controll::voxelplayer ? VoxelControll::scl : 1.0f;
    if (Transform* t = CamTransform()) {
        t->SetLocalPosition(pos + Vector3(0, 1.62f * s, 0));
        t->SetLocalEulerAngles(rot);
    }
    // Has to come before the push, because it ends the kinematic state and clears old velocity; a
    // kinematic body would not react to the force.
    RigidbodyReset(true);
    // A force over one physics step, not an impulse: how far the camera flies follows from the body.
    if (rb) rb->AddForce(dir * s, engine::ForceMode::Force);

    // When the body exists this also stamps m_StartFollowTime, from which KillerFollowUpdate
    // measures its phases.
    SetFollowByID(deadPlayerId);
    if (killerId != deadPlayerId)
        SetKillerFollowByID(killerId);
    else
        trKillerFollow = nullptr;  // by one's own hand: nobody to turn to

    // Copies the background of the player's own camera, so that the empty parts of the picture
    // look the same after the switch.
    if (Controll::csCam && csCam) {
        csCam->clearFlags = Controll::csCam->clearFlags;
        csCam->backgroundColor = Controll::csCam->backgroundColor;
    }
}

void DeathCam::SetFollowByID(int id) {
    // The previous player is released while m_FollowID still names him; once it is overwritten
    // below, his first-person state could no longer be found.
    if (m_FirstPerson && id <= 9 && m_FollowID >= 0) {
        if (ShooterDeathCam::cs) ShooterDeathCam::cs->ForceFinishAnimation();
        PLH::SetFPSpectatingMode(PLH::Get(m_FollowID), false);
        if (ShooterDeathCam::cs) ShooterDeathCam::cs->ClearCurrWeapon_DeathCam();
    }
    // Cleared before the lookup, so an id out of range or a player without a body leaves nobody
    // followed instead of a stale transform.
    m_FollowID = -1;
    trFollow = nullptr;
    m_StartFollowTime = 0;
    if (id >= 0 && id <= 9)
        if (Transform* body = BodyOf(PLH::Get(id))) {
            m_FollowID = id;
            trFollow = body;
            m_StartFollowTime = Time::time();
        }
    if (m_FirstPerson && Mode == DeathCamMode::SpecCam) PLH::SetFPSpectatingMode(PLH::Get(m_FollowID), true);
}

void DeathCam::SetKillerFollowByID(int id) {
    trKillerFollow = nullptr;
    // A killer outside slots 0 to 9, or one without a body, leaves no target, and the camera then
    // keeps its own direction.
    if (id >= 0 && id <= 9) trKillerFollow = BodyOf(PLH::Get(id));
}

void DeathCam::FollowNextPlayerOrMapCameraActivate() {
    if (!TryFollowNextSpecPlayer(-1, 0)) MapSpectatorActivate();
}

bool DeathCam::TryFollowNextSpecPlayer(int followID, int searchDirection) {
    if (Controll::localid < 0) return false;
    const PlayerData* local = PLH::Get(Controll::localid);
    if (!local || (Controll::gamemode != 2 && !m_PoligonTest)) return false;
    // Stopped even when nobody can be followed: the death view freezes where it is.
    RigidbodyReset(false);
    const int team = local->team;
    if (team == 2 && !m_PoligonTest) return false;

    int id = followID;
    // A negative id asks for a search, while a given id must be an occupied slot and, online, of
    // the local player's team. Offline any team will do.
    if (followID < 0) {
        id = GetNextSpecFollowPlayerID(team, m_FollowID, searchDirection);
    } else {
        if (followID > 9) return false;
        const PlayerData* p = PLH::Get(followID);
        if (!p || (!IsOffline() && p->team != team)) return false;
    }
    if (id < 0 || id > 9) return false;
    // Online, choosing the player already followed is refused, so his view is not released and set
    // up again.
    if (id == m_FollowID && !IsOffline()) return false;
    SetSpecFollowPlayer(id);
    return true;
}

int DeathCam::GetNextSpecFollowPlayerID(int followTeam, int currentFollowID, int searchDirection) {
    // The test switch waives team and health only: the local player, the one already followed and
    // players without a body stay excluded.
    auto allowed = [&](int id) {
        if (id == currentFollowID || id < 0 || id > 9) return false;
        const PlayerData* p = PLH::Get(id);
        if (!p || IsMainPlayer(id) || !BodyOf(p)) return false;
        return m_PoligonTest || (p->team == followTeam && p->health != 0);
    };
    // From slot 3 the upward search tries 4 to 9, then 0 to 2; the downward one tries 2 to 0, then
    // 9 to 4. From -1, nobody followed, one of the two loops covers all ten slots and the other is
    // empty.
    if (searchDirection >= 0) {
        for (int id = currentFollowID + 1; id <= 9; ++id)
            if (allowed(id)) return id;
        for (int id = 0; id < currentFollowID; ++id)
            if (allowed(id)) return id;
    } else {
        for (int id = currentFollowID - 1; id >= 0; --id)
            if (allowed(id)) return id;
        for (int id = 9; id > currentFollowID; --id)
            if (allowed(id)) return id;
    }
    return -1;
}

void DeathCam::SetSpecFollowPlayer(int id) {
    // The mode comes first because SetFollowByID turns on the first-person view of the new player
    // only when it already finds SpecCam.
    Mode = DeathCamMode::SpecCam;
    CamChanger::SetActive(GameCamera::DeathCamera);
    SetFOV(50);
    Controll::SetActive(false);
    SetFollowByID(id);
    PLH::ActivatePlayerUISpecBar(true);
}

// An empty slot or nobody followed counts as not alive, which makes ChangePlayerUpdate look for
// someone else.
bool DeathCam::IsFollowPlayerAlive() {
    if (m_FollowID < 0) return false;
    const PlayerData* p = PLH::Get(m_FollowID);
    return p && p->health != 0;
}

// Unlike the search in GetNextSpecFollowPlayerID, this neither excludes the local player or the
// one already followed nor heeds m_PoligonTest.
bool DeathCam::IsAllowPlayerFollow(const PlayerData* player, int followTeam) {
    return player && player->team == followTeam && player->health != 0 && BodyOf(player);
}

void DeathCam::Deactivate() {
    // Cleared before SetFollowByID, so that letting go of the player doesn't switch a first-person
    // view on again.
    Mode = DeathCamMode::None;
    RigidbodyReset(false);
    SetFollowByID(-1);
    PLH::ActivatePlayerUISpecBar(false);
}

// The test of ShooterDeathCam::cs is part of the answer, so callers may use the pointer without
// their own check when this is true.
bool DeathCam::Replays(int playerId) {
    return show() && m_FirstPerson && Main::DeathCamFirstPersonNew && playerId == m_FollowID &&
           ShooterDeathCam::cs;
}

void DeathCam::Shoot(int playerId) {
    if (Replays(playerId)) ShooterDeathCam::cs->TestAttack_DeathCam();
}

void DeathCam::Reload(int playerId) {
    if (Replays(playerId)) ShooterDeathCam::cs->StartReload_DeathCam();
}

void DeathCam::Inspect(int playerId) {
    if (Replays(playerId)) ShooterDeathCam::cs->StartInspect_DeathCam();
}

// The order matters: the first two steps may change the followed player, the third places the
// camera on him in the same frame, and the last measures the final position.
void DeathCam::CustomUpdate() {
    KillerFollowUpdate();
    ChangePlayerUpdate();
    SpecFollowUpdate();
    VelocityUpdate();
}

void DeathCam::KillerFollowUpdate() {
    if (Mode != DeathCamMode::DeathCam) return;
    const float e = Time::time() - m_StartFollowTime;
    if (e < m_LookAttackDirectionTime || !goCam || !goCam->activeSelf()) return;
    // While nobody can be followed the mode stays DeathCam, so the attempt repeats each frame and
    // the camera rests where it stopped.
    if (e > m_LookAttackDirectionTime + m_FollowKillerTime) {
        TryFollowNextSpecPlayer(-1, 0);
        return;
    }
    if (!trKillerFollow) return;
    Transform* t = goCam->transform();
    const Vector3 from = t->position();
    const Vector3 target = trKillerFollow->position() + Vector3(0, 1.4f, 0);
    engine::RaycastHit hit;
    // The map's static geometry hides the killer: keep looking where the camera looks.
    if (engine::Physics::Linecast(from, target, hit) && hit.collider &&
        hit.collider->gameObject()->name == "solid_group_world")
        return;
    const Vector3 to = target - from;
    // A zero vector gives no direction to look in.
    if (to.sqrMagnitude() <= 0) return;
    // Each frame blends 0.15 of the way to the target, so the turn starts fast and slows as it
    // nears the killer.
    t->SetRotation(Quaternion::Lerp(t->rotation(), Quaternion::LookRotation(to, Vector3::up()), 0.15f));
}

void DeathCam::ChangePlayerUpdate() {
    if (Mode != DeathCamMode::SpecCam) return;
    // Runs again every frame until a living team-mate is found; direction 1 searches upwards from
    // the dead player's slot.
    if (!IsFollowPlayerAlive()) TryFollowNextSpecPlayer(-1, 1);
}

void DeathCam::SpecFollowUpdate() {
    if (Mode != DeathCamMode::SpecCam) return;
    if (m_FollowID < 0 || !goCam || !goCam->activeSelf() || !trFollow) return;
    const PlayerData* p = PLH::Get(m_FollowID);
    if (!p) return;
    Transform* t = goCam->transform();
    const Vector3 local = trFollow->localEulerAngles();
    if (m_FirstPerson) {
        t->SetPosition(trFollow->position() + Vector3(0, 1.621f, 0));
        // The pitch comes from the player's data and not from the body's own x angle; only yaw and
        // roll are read from the body.
        t->SetEulerAngles(Vector3(p->AngleX, local.y, local.z));
        return;
    }
    // From behind the shoulder, pulled in where a wall is in the way.
    const Vector3 body = trFollow->localPosition();
    const Vector3 head = body + Vector3(0, 1.9f, 0);
    // For an unturned body at the origin this is (0.45, 2, -2.45): a little to the right, above
    // and behind.
    const Vector3 shoulder =
        body + Vector3(0, 2, 0) + trFollow->right() * 0.45f - trFollow->forward() * 2.45f;
    engine::RaycastHit hit;
    // The line starts at the head, so a wall between player and camera is found; the camera then
    // stops 0.25 short of the hit, on the player's side. Triggers don't count as walls.
    if (engine::Physics::Linecast(head, shoulder, hit, Shooter::layerMask,
                                  engine::QueryTriggerInteraction::Ignore))
        t->SetPosition(hit.point - (shoulder - head).normalized() * 0.25f);
    else
        t->SetPosition(shoulder);
    t->SetEulerAngles(local);
}

void DeathCam::VelocityUpdate() {
    Transform* t = CamTransform();
    if (!t) return;
    const Vector3 p = t->position();
    const float dt = Time::deltaTime();
    // A frame that took no time tells nothing about the speed.
    if (dt > 0) {
        // Moving 0.1 in 0.02 seconds gives 5, stored as 17.85 in m_Speed; m_Velocity keeps the
        // unscaled value.
        m_Speed = (p - m_PrevPosition).magnitude() / dt * 3.57f;
        m_Velocity = (p - m_PrevPosition) / dt;
    }
    // Stored even when no time passed, so the next frame measures only its own movement.
    m_PrevPosition = p;
}
