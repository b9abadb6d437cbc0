/*
 * Moves thrown and dropped objects by line tests instead of a rigid body, and sets off armed ones
 * once their fuse time has passed. Update runs the fuse checks, then the delayed destruction, then
 * spin and flight. An explosion can end in a report of the players in reach, sent through the
 * client; a flash goes on through LateUpdate to a coroutine that captures the screen.
 * ProjectilePredict repeats the flight formula on static state to preview a throw: Set first, then
 * Calc. A change to Flight belongs in its Step too, or preview and real path part.
 */
#include "combat/Grenade.h"

#include <fmt/format.h>

#include <algorithm>

#include "combat/CombatHooks.h"
#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "core/Game.h"
#include "core/Log.h"
#include "core/PlayerData.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "match/CamShake.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "net/Client.h"

// Named so that templates of thrown objects (the developer throw harness) can carry one.
static engine::ComponentType<Grenade> kGrenadeType("Grenade", {engine::Field("active", &Grenade::active)});

using engine::Physics;
using engine::RaycastHit;

std::shared_ptr<engine::AudioClip> Grenade::sWeaponBounce, Grenade::sGrenadeBounce, Grenade::sExplode,
    Grenade::sExplodeFlash, Grenade::sExplodeSmoke;
std::shared_ptr<Template> Grenade::pgoExplode, Grenade::pgoSmoke;
// Init leaves these out; FireWorks loads the one it draws on first use.
std::shared_ptr<Template> Grenade::pgoFireWorks[8];
int Grenade::explosions = 0, Grenade::smokes = 0, Grenade::flashes = 0, Grenade::fireworks = 0;

namespace {

// A load that gives null is tried again at the next call, because null also means not loaded yet.
void NeedClip(std::shared_ptr<engine::AudioClip>& c, std::string_view path) {
    if (!c) c = engine::AudioClip::Load(path);
}

bool NeedTemplate(std::shared_ptr<Template>& t, std::string_view path) {
    if (!t) t = Template::Load(path);
    return t != nullptr;
}

// The line test of one flight step: the segment itself, then again from just above its start, so
// that an object lying on a floor still finds the floor.
bool StepContact(Vector3 from, Vector3 to, int mask, RaycastHit& hit) {
    if (Physics::Linecast(from, to, hit, mask)) return true;
    return Physics::Linecast(from + Vector3(0, 0.1f, 0), to, hit, mask);
}

// Spawns an effect copy at `pos` with a uniform scale, handed to the world clean-up group.
GameObject* Effect(const Template& t, Vector3 pos, float scale, float seconds) {
    // The effect is a separate object with its own lifetime, so it can outlast the grenade: the
    // explosion effect is handed over for 3 s, while its grenade goes after 2.5 s.
    GameObject* go = engine::Instantiate(t, pos, Quaternion::identity());
    go->transform()->SetLocalScale(Vector3(scale, scale, scale));
    GOC::Add(go, seconds, 0);
    return go;
}

}  // namespace

void Grenade::Init() {
    NeedClip(sWeaponBounce, "sounds/weapon_bounce");
    NeedClip(sGrenadeBounce, "sounds/grenade_bounce");
    NeedClip(sExplode, "sounds/explode");
    NeedClip(sExplodeFlash, "sounds/explodeflash");
    NeedClip(sExplodeSmoke, "sounds/explodesmoke");
    NeedTemplate(pgoExplode, "FireExplosion");
    NeedTemplate(pgoSmoke, "Prefabs/smoke/SmokeExplode");
}

void Grenade::ResetStatic() {
    sWeaponBounce = sGrenadeBounce = sExplode = sExplodeFlash = sExplodeSmoke = nullptr;
    pgoExplode = pgoSmoke = nullptr;
    for (auto& t : pgoFireWorks) t = nullptr;
    explosions = smokes = flashes = fireworks = 0;
}

void Grenade::Start() {
    Init();
    // Taken before the first flight step turns the object; Flight goes back to this yaw when the
    // object lands on flat ground.
    startrot = transform()->localEulerAngles();
    auto* src = gameObject()->AddComponent<engine::AudioSource>();
    src->spatialBlend = 1.0f;
    src->minDistance = 0.1f;
    src->maxDistance = 32.0f;
    src->rolloffMode = engine::AudioRolloffMode::Custom;
    // The first argument is minDistance divided by maxDistance, so the three numbers have to
    // change together.
    src->SetCustomCurve(Misc::Logarithmic(0.1f / 32.0f, 1.0f, 1.0f));
    a = src;
}

void Grenade::Update() {
    // The fuse checks stand before the active test because a grenade that has come to rest is
    // inactive but must still go off. Each check returns at once for a type that is not its own.
    CheckExplode();
    CheckSmoke();
    CheckFlash();
    if (bDestroy && Time::time() >= tDestroy) {
        Object::Destroy(gameObject());
        bDestroy = false;
    }
    if (!active) return;
    const float dt = Time::deltaTime();
    Spin(dt);
    Flight(dt);
}

void Grenade::Spin(float dt) {
    if (!localrotation) return;
    if (!ltr) {
        // The model is found by path, which relies on the object having a unique name. The
        // transform is kept once found; without a model the search runs again on the next frame.
        GameObject* model = GameObject::Find(gameObject()->name + "/Model", true);
        if (!model) return;
        ltr = model->transform();
    }
    lrot.x += 250.0f * dt;
    lrot.z += 500.0f * dt;
    ltr->SetLocalEulerAngles(lrot);
}

void Grenade::Flight(float dt) {
    Transform* tr = transform();
    // Friction takes the share dt * m_Friction of the velocity, at 0.6 and 0.02 s that is 1.2
    // percent. The cap at 1 keeps a very long frame from turning the velocity round.
    m_CurrentVelocity = m_CurrentVelocity + (Vector3() - m_CurrentVelocity) * std::min(1.0f, dt * m_Friction);
    const Vector3 from = tr->position();
    const Vector3 to = from + m_CurrentVelocity * dt;
    // Gravity comes after the end point is computed, so it first counts in the next step.
    // ProjectilePredict::Step keeps the same order.
    m_CurrentVelocity.y += m_Gravity * dt;

    RaycastHit hit;
    if (!StepContact(from, to, m_Mask, hit)) {
        tr->SetPosition(to);
        lastbounce = false;
        return;
    }
    // A fuse time of zero has already passed, so the next Update sets off an armed impact grenade.
    // An unarmed one is not affected, since ExplodeEffect is tested first.
    if (m_Type == kTypeImpact) tExplodeTime = 0;
    // The velocity is rebuilt from the mirrored throw direction: what the object had at the moment of
    // contact does not matter.
    m_Direction = Vector3::Reflect(m_Direction, hit.normal);
    // The force shrinks with every contact until the object rests. A unit direction with force 30
    // and bounce 0.5 leaves at 15, 7.5, 3.75, 1.875, then 0.9375, which is under 1, so it stops at
    // the fifth contact. With bounce 0 it stops at the first.
    m_Force *= m_Bounce;
    m_CurrentVelocity = m_Direction * m_Force;
    tr->SetPosition(hit.point);
    if (m_CurrentVelocity.magnitude() < 1.0f) {
        m_CurrentVelocity = Vector3();
        active = false;
    }
    // A zero normal gives no direction to look along, so the rotation is then left alone.
    if (hit.normal.sqrMagnitude() > 0) tr->SetRotation(Quaternion::LookRotation(hit.normal));
    // On nearly level ground, within about 8 degrees, the normal points straight up and says
    // nothing useful about yaw, so the starting yaw is put back. A throw between straight up (rx
    // 270) and about 70 degrees up (rx 289.9) gets half a turn more.
    if (hit.normal.y > 0.99f) {
        const Vector3 e = tr->localEulerAngles();
        const float yaw = (rx >= 270.0f && rx <= 289.9f) ? startrot.y + 180.0f : startrot.y;
        tr->SetLocalEulerAngles(Vector3(e.x, yaw, e.z));
    }
    // Steps in contact one after another make one sound; a step without contact clears lastbounce
    // and allows the next.
    if (a && !lastbounce) {
        if (BounceEffect == 0 && sWeaponBounce) a->PlayOneShot(sWeaponBounce);
        if (BounceEffect == 1 && sGrenadeBounce) a->PlayOneShot(sGrenadeBounce);
    }
    lastbounce = true;
}

void Grenade::HideRenderer() {
    auto* mr = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!mr) mr = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (mr) mr->SetEnabled(false);
}

// Disarms the grenade so that its check cannot fire twice, and puts off the destruction because
// the sound plays on the grenade's own audio source. The callers run this before PlayOneShot, so
// the wider range of 128 is set when the sound starts.
void Grenade::GoneOff(float destroyAfter) {
    active = false;
    ExplodeEffect = -1;
    bDestroy = true;
    tDestroy = Time::time() + destroyAfter;
    if (a) a->maxDistance = 128.0f;
}

void Grenade::CheckExplode() {
    if (m_Type != kTypeExplosive && m_Type != kTypeImpact) return;
    // Fuses run on real time since start-up, whereas tDestroy is in Time::time; the two must not
    // be mixed.
    if (ExplodeEffect < 0 || Time::realtimeSinceStartup() <= tExplodeTime) return;
    const Vector3 p = transform()->position();
    GoneOff(2.5f);
    if (NeedTemplate(pgoExplode, "FireExplosion"))
        Effect(*pgoExplode, p, 3.0f, 3.0f);
    else
        Log::Add("ERROR!");
    ++explosions;
    if (a && sExplode) a->PlayOneShot(sExplode);
    HideRenderer();
    const float d = Vector3::Distance(Controll::GetPlayerPos(), p);
    // The shake has two steps: 0.4 at a distance of 10, 0.2 at 20, none from 32 on.
    if (d < 32.0f) CamShake::SetCameraShake(d < 16.0f ? 0.4f : 0.2f, 1.0f);
    // With theme 1 a firework takes the place of Explode, so no hit report is sent.
    if (Game::theme == 1) {
        FireWorks();
        return;
    }
    Explode();
}

void Grenade::CheckSmoke() {
    if (m_Type != kTypeSmoke || ExplodeEffect < 0) return;
    if (Time::realtimeSinceStartup() <= tExplodeTime) return;
    const Vector3 p = transform()->position();
    // Unlike the other two checks this one leaves the renderer on, so the canister stays visible
    // until it is destroyed after 11.5 s.
    GoneOff(11.5f);
    if (NeedTemplate(pgoSmoke, "Prefabs/smoke/SmokeExplode"))
        Effect(*pgoSmoke, p, 6.0f, 15.0f);
    else
        Log::Add("ERROR!");
    ++smokes;
    if (a && sExplodeSmoke) a->PlayOneShot(sExplodeSmoke);
    Shooter::AddSmoke(p);
}

void Grenade::CheckFlash() {
    if (m_Type != kTypeFlash || ExplodeEffect < 0) return;
    if (Time::realtimeSinceStartup() <= tExplodeTime) return;
    GoneOff(2.5f);
    if (a && sExplodeFlash) a->PlayOneShot(sExplodeFlash);
    HideRenderer();
    // False is the signal here: it lets LateUpdate start the recording in this frame.
    flashexplode = false;
}

void Grenade::LateUpdate() {
    if (m_Type != kTypeFlash || flashexplode || done) return;
    // Set before the camera test, so a flash without a camera is not tried again later.
    done = true;
    if (Controll::trCamera) StartCoroutine(RecordFrame(), "RecordFrame");
}

// Picks the flash by distance, facing and screen position. Up to 3 units facing does not matter.
// At 10 units a flash on screen gives 1.5 and 3.5, one in front but off screen 0.1 and 1.0, one
// behind nothing. At 30 units it must be in front and on screen, and has half the strength; from
// 40 on there is none.
Grenade::Flash Grenade::FlashCase(float d, bool infront, bool onscreen) {
    if (d <= 3.0f) return {1.0f, 3.0f, 5.0f, true};
    if (d <= 20.0f) {
        if (!infront) return {};
        return onscreen ? Flash{1.0f, 1.5f, 3.5f, false} : Flash{1.0f, 0.1f, 1.0f, false};
    }
    if (d < 40.0f && infront && onscreen) return {0.5f, 0.0f, 1.0f, false};
    return {};
}

Routine Grenade::RecordFrame() {
    // The capture needs the finished picture of the frame. The camera is tested again after the
    // wait because it may have gone in the meantime.
    co_await engine::WaitEndOfFrame();
    engine::Camera* cam = Controll::csCam.get();
    if (!cam || !Controll::trCamera) co_return;
    const Vector3 p = transform()->position();
    const Vector3 vPos = cam->WorldToScreenPoint(p);
    const Vector3 campos = Controll::trCamera->position();
    RaycastHit hit;
    // The aim is 0.1 above the grenade so that the floor it lies on does not block the line. A
    // blocked line ends the routine with no flash at all.
    if (Physics::Linecast(campos, p + Vector3(0, 0.1f, 0), hit, Shooter::layerMask4)) {
        Log::Add("linecast " + (hit.collider ? hit.collider->gameObject()->name : std::string()));
        co_return;
    }
    auto shot = engine::Screenshot::CaptureScreen();
    const float d = Vector3::Distance(campos, p);
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    const bool onscreen = vPos.x >= 0 && vPos.x <= w && h - vPos.y >= 0 && h - vPos.y <= h;
    // The sign of z is needed because a point behind the camera can also project inside the
    // screen. An empty result still counts as a flash and still reaches the hook, with the default
    // values.
    const Flash f = FlashCase(d, vPos.z >= 0, onscreen);
    if (f.close) Log::Add(fmt::format("(CLOSE) vPos {:.1f} {:.1f}", vPos.x, vPos.y));
    ++flashes;
    CombatHooks::flash(shot, f.strength, f.solid, f.total);
}

// Collects the slots to report: the local player and players of other teams that are near and pass
// the line test; teammates are left out. The cheap distance test at 9 units comes first to spare
// line tests.
std::vector<int> Grenade::ReportIds(Vector3 p) {
    std::vector<int> ids;
    const int local = Controll::localid;
    if (local < 0 || local >= PLH::kSlots || !PLH::player[local]) return ids;
    const int team = PLH::player[local]->team;
    for (int id = 0; id < PLH::kSlots; ++id) {
        const auto& pl = PLH::player[id];
        if (!pl || !pl->po || !pl->po->go) continue;
        if (pl->team == team && id != local) continue;
        if (Vector3::Distance(pl->Pos, p) > 9.0f) continue;
        // The local player is tested through the controller's transform, with a separate test for
        // the voxel player, rather than through the slot's player object.
        if (id == local) {
            Transform* tr = Controll::GetPlayerTransform();
            if (!tr) continue;
            const bool seen = Controll::voxelplayer ? PLHUtil::RaycastPlayerFixed15(tr, p, 7.0f)
                                                    : PLHUtil::RaycastPlayerFixed(tr, p, 7.0f);
            if (!seen) continue;
        } else if (!PLHUtil::RaycastPlayer(pl->po.get(), p, 7.0f)) {
            continue;
        }
        ids.push_back(id);
    }
    return ids;
}

void Grenade::Explode() {
    if (!Client::cs || Client::cs->isOffline()) return;
    const Vector3 p = transform()->position();
    const std::vector<int> ids = ReportIds(p);
    // ReportIds also returns an empty list for a bad local slot, and an empty list passes the next
    // test for a voxel player, so the slot has to be tested here as well.
    if (Controll::localid < 0 || Controll::localid >= PLH::kSlots || !PLH::player[Controll::localid]) return;
    if (ids.empty() && !Controll::voxelplayer) return;
    Client::cs->send_explode(uid, p, ids);
}

int Grenade::FireWorks() {
    // A local stream seeded with the uid: every client draws the same firework for one grenade, and
    // the shared generator is left alone.
    engine::Random rnd(static_cast<uint32_t>(uid));
    // The draw is used as an index, so its bounds must follow the size of pgoFireWorks.
    const int i = rnd.NextRange(0, 8);
    if (NeedTemplate(pgoFireWorks[i], "fireworks/fireworks_" + std::to_string(i)))
        Effect(*pgoFireWorks[i], transform()->position(), 1.0f, 5.0f);
    ++fireworks;
    return i;
}

// --- the throw preview ---------------------------------------------------------------------------

std::vector<Vector3> ProjectilePredict::points;
std::vector<ProjectilePredict::Contact> ProjectilePredict::bounces;
Vector3 ProjectilePredict::m_CurrentPosition, ProjectilePredict::m_Direction,
    ProjectilePredict::m_CurrentVelocity = Vector3(1, 0, 0);
float ProjectilePredict::m_Force = 0, ProjectilePredict::m_Gravity = -9.81f,
      ProjectilePredict::m_Friction = 0.01f, ProjectilePredict::m_Bounce = 0;
int ProjectilePredict::m_BounceLimit = 0, ProjectilePredict::m_BounceCount = 0;

void ProjectilePredict::ResetStatic() {
    points.clear();
    bounces.clear();
    m_CurrentPosition = m_Direction = Vector3();
    m_CurrentVelocity = Vector3(1, 0, 0);
    m_Force = 0;
    m_Gravity = -9.81f;
    m_Friction = 0.01f;
    m_Bounce = 0;
    m_BounceLimit = m_BounceCount = 0;
}

// Needed before each Calc: Step moves this shared state on, so a second Calc without it would go
// on from the old end and append to the old points.
void ProjectilePredict::Set(int BounceLimit, Vector3 Position, Vector3 Direction, float Force, float Gravity,
                            float Friction, float Bounce, Vector3 Velocity) {
    m_BounceLimit = BounceLimit;
    m_CurrentPosition = Position;
    m_Direction = Direction;
    m_Force = Force;
    m_Gravity = Gravity;
    m_Friction = Friction;
    m_Bounce = Bounce;
    m_CurrentVelocity = Velocity;
    m_BounceCount = 0;
    points.clear();
    bounces.clear();
}

void ProjectilePredict::Step(float dt) {
    m_CurrentVelocity = m_CurrentVelocity + (Vector3() - m_CurrentVelocity) * std::min(1.0f, dt * m_Friction);
    const Vector3 from = m_CurrentPosition;
    const Vector3 to = from + m_CurrentVelocity * dt;
    m_CurrentVelocity.y += m_Gravity * dt;
    RaycastHit hit;
    if (!StepContact(from, to, levelcollisionmask, hit)) {
        m_CurrentPosition = to;
        return;
    }
    // Each contact is kept with its point, normal and object; a hit without a collider is stored
    // with an empty reference.
    bounces.push_back({hit.point, hit.normal,
                       hit.collider ? Ref<GameObject>(hit.collider->gameObject()) : Ref<GameObject>()});
    ++m_BounceCount;
    m_Direction = Vector3::Reflect(m_Direction, hit.normal);
    m_Force *= m_Bounce;
    m_CurrentVelocity = m_Direction * m_Force;
    m_CurrentPosition = hit.point;
    // Nothing marks the object as resting here, so gravity acts again in the next step. Calc ends
    // the run by the bounce limit or the step count.
    if (m_CurrentVelocity.magnitude() < 1.0f) m_CurrentVelocity = Vector3();
}

// Runs up to two steps per segment, keeps every second position and returns the number of steps
// run. After Set, points ends up with exactly `segments` entries: for 3 segments, steps 0, 2 and 4
// are kept.
int ProjectilePredict::Calc(int segments, float dt) {
    const int n = 2 * segments;
    if (n < 1) return 0;
    for (int i = 0;; ++i) {
        Step(dt);
        if (i % 2 == 0) points.push_back(m_CurrentPosition);
        // When the limit is reached early, the rest is filled with the last position, so the line
        // keeps its length. Stopping at step 1 of 6 adds the entries for steps 2 and 4 and returns
        // 2. A limit of 0 stops after the first step.
        if (m_BounceCount >= m_BounceLimit) {
            for (int j = i + 1; j < n; ++j)
                if (j % 2 == 0) points.push_back(m_CurrentPosition);
            return i + 1;
        }
        if (i + 1 >= n) return n;
    }
}
