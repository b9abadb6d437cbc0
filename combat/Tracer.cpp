/*
 * Moves line objects between two lists: p holds the tracers in flight and pl the idle lines
 * waiting for reuse. Add takes a line from the front of pl, or builds one when none is usable,
 * draws the first segment and appends a record to p. Update advances the records and only marks a
 * finished one; the next pass hides its line and returns it to pl, so the last segment stays
 * visible for a frame.
 */
#include "combat/Tracer.h"

#include <algorithm>

#include "engine/render/Material.h"

int Tracer::tracesize = 10;
float Tracer::tracespeed = 150.0f;
std::vector<Tracer::TracerData> Tracer::p;
std::vector<Tracer::TracerPool> Tracer::pl;
const Color Tracer::a0(0, 0, 0, 0);
const Color Tracer::a1(1, 0.92f, 0.016f, 0.5f);
const Color Tracer::b0(1, 1, 1, 0.25f);
Color Tracer::btmp(1, 1, 1, 0.25f);
std::array<Vector3, 2> Tracer::segments;

namespace {

// A streak never travels further than this along its shot.
constexpr float kMaxTravel = 500.0f;
// Live tracers looked at per frame.
constexpr int kMaxPerFrame = 1000;

}  // namespace

void Tracer::ResetStatic() {
    p.clear();
    pl.clear();
    btmp = b0;
    segments = {};
}

void Tracer::SetLine(engine::LineRenderer& lr, Vector3 a, Vector3 b) {
    segments[0] = a;
    segments[1] = b;
    lr.SetPositions({segments[0], segments[1]});
}

void Tracer::Add(Vector3 start, Vector3 end, Vector3 dir, int tracertype) {
    const float dist = (end - start).magnitude();
    Ref<GameObject> go;
    Ref<engine::LineRenderer> lr;
    // Pooled entries whose object or line has been destroyed are dropped here until a usable one
    // turns up. The chosen entry leaves the pool too, since the new tracer now holds its line.
    while (!pl.empty() && !(go && lr)) {
        go = pl.front().go;
        lr = pl.front().csLR;
        pl.erase(pl.begin());
    }
    if (go && lr) {
        go->SetActive(true);
    } else {
        GameObject* obj = GameObject::Create("tracer");
        obj->name = "tracer_" + std::to_string(obj->GetInstanceID());
        Object::DontDestroyOnLoad(obj);
        auto* r = obj->AddComponent<engine::LineRenderer>();
        r->SetSharedMaterial(engine::Material::Load("materials/grenade_predict"));
        r->SetWidth(0.05f, 0.05f);
        r->SetPositionCount(2);
        r->shadowCastingMode = engine::ShadowCastingMode::Off;
        r->receiveShadows = false;
        r->useWorldSpace = false;
        go = obj;
        lr = r;
    }
    const float size = static_cast<float>(tracesize);
    if (tracertype == 0) {
        lr->startWidth = 0.05f;
        lr->SetColors(a0, a1);
        SetLine(*lr, start, dist >= size ? start + dir * size : end);
    } else {
        lr->startWidth = 0.01f;
        lr->SetColors(b0, b0);
        SetLine(*lr, start, end);
    }
    TracerData d;
    d.go = go;
    d.csLR = lr;
    d.tracertype = tracertype;
    d.start = start;
    d.end = end;
    d.dir = dir;
    d.dist = dist;
    p.push_back(d);
}

void Tracer::Update() {
    const float dt = Time::deltaTime();
    const float size = static_cast<float>(tracesize);
    int looked = 0;
    for (size_t i = 0; i < p.size() && looked < kMaxPerFrame;) {
        TracerData& t = p[i];
        if (t.setdestroy || !t.go || !t.csLR) {
            // A line destroyed elsewhere is simply forgotten.
            if (t.go && t.csLR) {
                t.go->SetActive(false);
                pl.push_back({t.go, t.csLR, t.tracertype});
            }
            // The erase moves the next tracer into slot i, so i stays put, and t must not be used
            // after this point.
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++looked;
        ++i;
        // The streak is done when its front end reaches the hit point. For a shot of 100 with size
        // 10, distgained is held to 90 below, and 90 + 10 meets this test on the following frame.
        // At speed 150 the flight takes about 0.6 s.
        if (t.dist <= t.distgained + size || t.distgained >= kMaxTravel) {
            t.setdestroy = true;
        } else if (t.tracertype == 0) {
            t.distgained = std::min(t.distgained + tracespeed * dt, t.dist - size);
            SetLine(*t.csLR, t.start + t.dir * t.distgained, t.start + t.dir * (t.distgained + size));
        } else {
            t.lifetime += dt;
            if (t.lifetime >= 2.0f) {
                t.setdestroy = true;
                continue;
            }
            const Vector3 rise = Vector3::up() * (t.lifetime * 0.01f);
            SetLine(*t.csLR, t.start + rise, t.end + rise);
            btmp = b0;
            // Alpha falls from 0.25 through 0.125 after one second to 0 at two, when the line is
            // retired.
            btmp.a = std::max(0.25f - 0.125f * t.lifetime, 0.0f);
            t.csLR->SetColors(btmp, btmp);
        }
    }
}
