/*
 * Places short-lived effects in the world and plays one-shot match sounds, from static caches of
 * templates and clips filled on first use. A new bullet hole goes into BulletHole with an end
 * time; Update or DeleteHoles later moves it through ToPool to BulletHolePull, from which
 * CreateHole takes it again. The other effects are instantiated afresh and handed to GOC with a
 * time. Init is optional, as the loading helpers also run at the point of use.
 */
#include "combat/Misc.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "combat/CombatHooks.h"
#include "combat/DeathCam.h"
#include "combat/GOC.h"
#include "core/Game.h"
#include "core/Layers.h"
#include "core/WeaponObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/UnloadUnusedAssets.h"
#include "match/Controll.h"
#include "match/PLHUtil.h"
#include "net/Client.h"

using engine::RaycastHit;

// Holes now on show. An object is in this list or in BulletHolePull, not in both, or a reuse would
// pull it off the surface it still marks.
std::vector<Misc::HoleData> Misc::BulletHole;
std::deque<Misc::HoleData> Misc::BulletHolePull;
std::shared_ptr<Template> Misc::pgoBulletHole, Misc::pgoBlood, Misc::pgoDebrisSmoke, Misc::pgovfxblock,
    Misc::pgovfxglass, Misc::pgoShellPistol;
std::shared_ptr<engine::AudioClip> Misc::sHitmark, Misc::sHitmarkObj, Misc::sHitself, Misc::sMiss,
    Misc::sDeathself, Misc::sDefuseStart, Misc::sDefuseEnd, Misc::sRoundEnd, Misc::sPowerupPick,
    Misc::sPowerupEnd;
// Despite the names, these three hold the time until which a sound stays silent, not when it last
// played.
float Misc::lasthitmarksound = 0;
float Misc::lasthitmarksoundObj = 0;
float Misc::lasthitselfsound = 0;
float Misc::gctime = 0;
const Color Misc::red(0.8f, 0.05f, 0, 1);
const Color Misc::blue(0, 0.5f, 8, 1);

namespace {

constexpr float kHoleLife = 10.0f;

// Returns the caller's own slot by reference. A load that yields nothing leaves it null, so the
// next call tries again and the caller has to test the result.
std::shared_ptr<Template>& Need(std::shared_ptr<Template>& t, std::string_view path) {
    if (!t) t = Template::Load(path);
    return t;
}

std::shared_ptr<engine::AudioClip>& Need(std::shared_ptr<engine::AudioClip>& c, std::string_view path) {
    if (!c) c = engine::AudioClip::Load(path);
    return c;
}

std::shared_ptr<Template>& HoleTemplate() {
    return Need(Misc::pgoBulletHole, "prefabs/BulletHole");
}
std::shared_ptr<Template>& BloodTemplate() {
    return Need(Misc::pgoBlood, "prefabs/Blood");
}
std::shared_ptr<Template>& PuffTemplate() {
    return Need(Misc::pgoDebrisSmoke, "prefabs/debris_smoke");
}

// Whether a square of half-size `half` around c (in the object's right and up axes) lies flat on a
// surface: a short ray from each corner into the surface must find it.
bool Fits(const Transform& t, Vector3 c, float half) {
    // Decals face along the surface normal, so back leads into the surface. The centre lies 0.01
    // above it, so a 0.1 ray reaches about 0.09 below; a single corner past an edge is enough to
    // fail.
    const Vector3 right = t.right() * half, up = t.up() * half, back = -t.forward();
    for (Vector3 corner : {c + right + up, c + right - up, c - right + up, c - right - up})
        if (!engine::Physics::Raycast(corner, back, 0.1f, engine::Physics::kDefaultRaycastLayers))
            return false;
    return true;
}

GameObject* Puff(const char* name, Vector3 pos, Color c, float size, float life) {
    auto& t = PuffTemplate();
    if (!t) return nullptr;
    GameObject* go = engine::Instantiate(*t, pos, Quaternion::identity());
    go->name = name;
    if (auto* ps = go->GetComponent<engine::ParticleSystem>()) {
        ps->startColor = c;
        ps->startSize = size;
        ps->startLifetime = life;
    }
    GOC::Add(go, 1.0f, 0);
    return go;
}

void BreakFX(std::shared_ptr<Template>& t, std::string_view path, int x, int y, int z, const Color& c) {
    if (!Need(t, path)) return;
    GameObject* fx = engine::Instantiate(*t, Vector3(x + 0.5f, y + 0.5f, z + 0.5f), Quaternion::identity());
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->startColor = c;
    GOC::Add(fx, 2.0f, 0);
}

}  // namespace

// Several of these paths are written again where the asset is used, and the call that comes first
// decides what is cached, so both places must change together.
void Misc::Init() {
    HoleTemplate();
    BloodTemplate();
    PuffTemplate();
    Need(pgovfxblock, "Prefabs/vfx_block");
    Need(pgovfxglass, "Prefabs/vfx_glass");
    Need(pgoShellPistol, "prefabs/ShellPistol");
    Need(sHitmark, "sounds/hitmark");
    Need(sHitmarkObj, "sounds/woodhit");
    Need(sHitself, "sounds/punch");
    Need(sMiss, "sounds/miss");
    Need(sDeathself, "sounds/splat");
    Need(sDefuseStart, "sounds/defuse_start");
    Need(sDefuseEnd, "sounds/defuse_end");
    Need(sRoundEnd, "sounds/round_end");
    Need(sPowerupPick, "sounds/powerpick");
    Need(sPowerupEnd, "sounds/powerend");
}

void Misc::ResetStatic() {
    BulletHole.clear();
    BulletHolePull.clear();
    for (auto* t : {&pgoBulletHole, &pgoBlood, &pgoDebrisSmoke, &pgovfxblock, &pgovfxglass, &pgoShellPistol})
        t->reset();
    for (auto* s : {&sHitmark, &sHitmarkObj, &sHitself, &sMiss, &sDeathself, &sDefuseStart, &sDefuseEnd,
                    &sRoundEnd, &sPowerupPick, &sPowerupEnd})
        s->reset();
    lasthitmarksound = lasthitmarksoundObj = lasthitselfsound = 0;
    gctime = 0;
}

void Misc::CreateHole(const RaycastHit& hit) {
    if (CombatHooks::bulletHoles() == 0) return;
    const Vector3 c = hit.point + hit.normal * 0.01f;
    const Quaternion rot = Quaternion::LookRotation(hit.normal);
    GameObject* go = nullptr;
    // Pooled objects may have been destroyed meanwhile; such entries read as null and are dropped.
    while (!go && !BulletHolePull.empty()) {
        go = BulletHolePull.front().go.get();
        BulletHolePull.pop_front();
    }
    if (go) {
        go->SetActive(true);
        go->transform()->SetPositionAndRotation(c, rot);
    } else {
        if (!HoleTemplate()) return;
        go = engine::Instantiate(*pgoBulletHole, c, rot);
        Object::DontDestroyOnLoad(go);
    }
    Transform* t = go->transform();
    t->SetLocalScale(Vector3(0.2f, 0.2f, 0.2f));
    t->SetPosition(t->position() + t->right() * 0.05f);
    // Scale 0.2 gives the half-size of 0.1. Fits reads the transform's axes, so the rotation must
    // be set by now. A rejected hole is destroyed even if it came from the pool.
    if (!Fits(*t, c, 0.1f)) {
        Object::Destroy(go);
        return;
    }
    BulletHole.push_back({go, Time::time() + kHoleLife});
    // The position sent already includes the lift and the sideways shift, so the other overload
    // can place it unchanged.
    if (Client::cs) Client::cs->send_bullethole(t->position(), hit.normal);
}

// Here rot is a direction to face, not a set of angles. The spot is taken as given, without the
// Fits test and without a message to the server.
void Misc::CreateHole(Vector3 pos, Vector3 rot) {
    if (CombatHooks::bulletHoles() == 0) return;
    const Quaternion q = Quaternion::LookRotation(rot);
    GameObject* go = nullptr;
    while (!go && !BulletHolePull.empty()) {
        go = BulletHolePull.front().go.get();
        BulletHolePull.pop_front();
    }
    if (go) {
        go->transform()->SetPositionAndRotation(pos, q);
        go->SetActive(true);
    } else {
        // The cap is tested only when a new object is needed; a pooled hole is reused however many
        // are live.
        if (static_cast<int>(BulletHole.size()) > kMaxHoles || !HoleTemplate()) return;
        go = engine::Instantiate(*pgoBulletHole, pos, q);
        Object::DontDestroyOnLoad(go);
    }
    go->transform()->SetLocalScale(Vector3(0.2f, 0.2f, 0.2f));
    BulletHole.push_back({go, Time::time() + kHoleLife});
}

void Misc::ToPool(size_t live) {
    // Copied first, because erase invalidates the element. Later holes move down by one, so a loop
    // calling this must not advance its index.
    HoleData h = BulletHole[live];
    BulletHole.erase(BulletHole.begin() + static_cast<std::ptrdiff_t>(live));
    if (!h.go) return;  // destroyed with its scene
    h.go->SetActive(false);
    BulletHolePull.push_back(h);
}

void Misc::Update() {
    const float now = Time::time();
    for (size_t i = 0; i < BulletHole.size();) {
        if (!BulletHole[i].go || now >= BulletHole[i].endtime)
            ToPool(i);
        else
            ++i;
    }
}

void Misc::DeleteHoles(int x, int y, int z) {
    DeleteHoles(engine::Vector3Int(x, y, z), engine::Vector3Int(0, 0, 0));
}

void Misc::DeleteHoles(engine::Vector3Int pos, engine::Vector3Int size) {
    const bool cell = size == engine::Vector3Int(0, 0, 0);
    const Vector3 centre(pos.x + 0.5f, pos.y + 0.5f, pos.z + 0.5f);
    for (size_t i = 0; i < BulletHole.size();) {
        bool inside = false;
        if (BulletHole[i].go) {
            const Vector3 d = BulletHole[i].go->transform()->position() - centre;
            inside = true;
            for (int a = 0; a < 3; ++a) {
                // Bounds are distances from the centre of cell pos, per axis. The 0.6 for one cell
                // takes in holes on its faces: for x = 3 the centre is 3.5, and a hole at 4.01 is
                // 0.51 away. Otherwise size acts as a half-extent, so 2 reaches 2.1 either way.
                const float bound = cell ? 0.6f : static_cast<float>(size[a]) + 0.1f;
                if (std::abs(d[a]) >= bound) inside = false;
            }
        }
        if (inside)
            ToPool(i);
        else
            ++i;
    }
}

void Misc::CreateDecalBlood(const RaycastHit& hit, int hitbox) {
    if (!BloodTemplate()) return;
    const Vector3 c = hit.point + hit.normal * 0.01f;
    GameObject* go = engine::Instantiate(*pgoBlood, c, Quaternion::LookRotation(hit.normal));
    Object::DontDestroyOnLoad(go);
    // Hitbox 3 gets the larger stain. The scale is also the width tested below: 1.4 puts the
    // corners 0.7 out along each axis.
    const float s = hitbox == 3 ? engine::Random::Range(1.3f, 1.5f) : engine::Random::Range(0.8f, 1.2f);
    Transform* t = go->transform();
    t->SetLocalScale(Vector3(s, s, s));
    t->SetPosition(t->position() + t->right() * 0.05f);
    if (!Fits(*t, c, s / 2.0f)) {
        Object::Destroy(go);
        return;
    }
    t->Rotate(Vector3(0, 0, static_cast<float>(engine::Random::Range(0, 3) * 90)));
    GOC::Add(go, 10.0f, 0);
}

// Only the nearest collider counts: if PLHUtil finds hit data for it, no decal is made, even with
// a wall close behind.
void Misc::CreateWallBlood(Vector3 point, Vector3 direction, int layerMask, int hb) {
    if (CombatHooks::blood() <= 0) return;
    RaycastHit hit;
    if (!engine::Physics::Raycast(point, direction, hit, 3.0f, layerMask,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    if (PLHUtil::GetHitData(hit.collider.get())) return;
    CreateDecalBlood(hit, hb);
}

void Misc::CreateBlood(Vector3 pos, float scale) {
    Puff("blood", pos, Game::theme == 1 ? blue : red, scale, 0.3f);
}

void Misc::CreateSmoke(Vector3 pos, Color c) {
    Puff("smoke", pos, c, 1.0f, 0.5f);
}

void Misc::CreateShell(GameClass::WeaponObject* w) {
    if (!w || !w->tr || !Need(pgoShellPistol, "prefabs/ShellPistol")) return;
    Transform* wt = w->tr.get();
    // Created under the weapon's transform, then placed in world space by offsets along the
    // weapon's own axes.
    GameObject* go = engine::Instantiate(*pgoShellPistol, wt);
    go->SetActive(true);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->interpolation = engine::RigidbodyInterpolation::Interpolate;
    Transform* t = go->transform();
    t->SetPosition(wt->position() + wt->right() * 0.04f + wt->up() * 0.04f + wt->forward() * 0.06f);
    const int a = engine::Random::Range(-10, 10), b = engine::Random::Range(-10, 10);
    const int c = engine::Random::Range(0, 360);
    t->SetEulerAngles(
        Vector3(static_cast<float>(a), wt->eulerAngles().y + static_cast<float>(b), static_cast<float>(c)));
    go->layer = Layers::Ragdoll;
    rb->AddForce(wt->right() * static_cast<float>(engine::Random::Range(75, 100)) +
                 wt->up() * static_cast<float>(engine::Random::Range(40, 60)));
    GOC::Add(go, 1.0f, 0);
}

void Misc::CreateBlockFX(int x, int y, int z, const Color& c) {
    BreakFX(pgovfxblock, "Prefabs/vfx_block", x, y, z, c);
}

void Misc::CreateGlassFX(int x, int y, int z, const Color& c) {
    BreakFX(pgovfxglass, "Prefabs/vfx_glass", x, y, z, c);
}

void Misc::PlayOnWeapon(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !Controll::asW || !Controll::asW->isActiveAndEnabled()) return;
    Controll::asW->PlayOneShot(clip);
}

void Misc::RateLimited(const std::shared_ptr<engine::AudioClip>& clip, float& limit) {
    const float now = Time::time();
    if (now > limit) PlayOnWeapon(clip);
    // Moved forward on silent calls too, so a fast stream plays once: calls at 1.00, 1.03 and 1.06
    // set the limit to 1.05, 1.08 and 1.11, and only the first is heard.
    limit = now + 0.05f;
}

void Misc::PlayHitMark() {
    RateLimited(Need(sHitmark, "sounds/hitmark"), lasthitmarksound);
}
void Misc::PlayHitMarkObj() {
    RateLimited(Need(sHitmarkObj, "sounds/woodhit"), lasthitmarksoundObj);
}
void Misc::PlayHitSelf() {
    RateLimited(Need(sHitself, "sounds/punch"), lasthitselfsound);
}
void Misc::PlayMiss() {
    PlayOnWeapon(Need(sMiss, "sounds/miss"));
}
void Misc::PlayDefuseStart() {
    PlayOnWeapon(Need(sDefuseStart, "sounds/defuse_start"));
}
void Misc::PlayDefuseEnd() {
    PlayOnWeapon(Need(sDefuseEnd, "sounds/defuse_end"));
}
void Misc::PlayRoundEnd() {
    PlayOnWeapon(Need(sRoundEnd, "sounds/round_end"));
}
void Misc::PlayPowerupPick() {
    PlayOnWeapon(Need(sPowerupPick, "sounds/powerpick"));
}
void Misc::PlayPowerupEnd() {
    PlayOnWeapon(Need(sPowerupEnd, "sounds/powerend"));
}
void Misc::PlayDeathSelf() {
    DeathCam::PlayOneShot(Need(sDeathself, "sounds/splat"));
}

void Misc::GC() {
    const float now = Time::time();
    if (now <= gctime) return;
    gctime = now + 60.0f;
    engine::UnloadUnusedAssets();
}

engine::AnimationCurve Misc::Logarithmic(float timeStart, float timeEnd, float logBase) {
    // Kept above zero because the key loop doubles t; from zero it would never reach timeEnd.
    timeStart = std::max(timeStart, 0.0001f);
    auto value = [&](float t) {
        // Beyond timeStart the distance is stretched by logBase: with timeStart 0.1 and logBase 2,
        // t = 0.2 becomes 0.3, giving 0.33 instead of 0.5.
        const float s = (logBase == 1.0f || t <= timeStart) ? t : timeStart + (t - timeStart) * logBase;
        return timeStart / std::max(s, 0.000001f);
    };
    auto key = [&](float t, float v) {
        // The slope is a central difference over 2 percent of t on either side, so t, and with it
        // timeEnd, must be above zero.
        const float h = t / 50.0f;
        const float tangent = (value(t + h) - value(t - h)) / (2.0f * h);
        return engine::Keyframe{t, v, tangent, tangent};
    };
    engine::AnimationCurve curve;
    // Doubling puts more keys where the curve is steep: 0.1 to 1 gives 0.1, 0.2, 0.4 and 0.8. The
    // end key is forced to zero, where the formula alone would still give 0.1 at logBase 1.
    for (float t = timeStart; t < timeEnd; t *= 2.0f) curve.AddKey(key(t, value(t)));
    curve.AddKey(key(timeEnd, 0.0f));
    return curve;
}

// Distance 10, minimum 2 and scale 0.5 give 8 * 0.5 + 2 = 6, so 2 / 6, about 0.33. Closer than the
// minimum the result exceeds 1; it is not capped here.
float Misc::LogarithmicValue(float distance, float minDistance, float rolloffScale) {
    float d = distance;
    if (distance > minDistance && rolloffScale != 1.0f)
        d = (distance - minDistance) * rolloffScale + minDistance;
    return minDistance / std::max(d, 0.000001f);
}

float Misc::AngleTo(Vector2 from, Vector2 to) {
    Vector2 d = to - from;
    // Negating x measures the angle from the left. Straight down comes out of atan2 as -90 and is
    // returned as 270.
    float a = std::atan2(d.y, -d.x) * 57.29578f;
    return a < 0.0f ? a + 360.0f : a;
}

int Misc::PredictReloadClip(int currclip, int currammo, int maxclip) {
    // The smaller of reserve and free space: 12 of 30 loaded gives 10 with 10 in reserve, and 18
    // with 90. A clip above maxclip would make the result negative.
    return std::min(currammo, maxclip - currclip);
}
