#include "combat/GOC.h"

#include "combat/DeathCam.h"
#include "combat/Misc.h"
#include "combat/Tracer.h"

std::vector<GOC::Entry> GOC::p;

static engine::ComponentType<GOC> kGOCType("GOC");

void GOC::Awake() {
    if (!transform()->parent()) Object::DontDestroyOnLoad(gameObject());
}

void GOC::Add(GameObject* go, float t, int l) {
    p.push_back({go, Time::time() + t, l});
}

void GOC::Clear(int l) {
    size_t i = 0;
    for (int counter = 1; i < p.size() && counter <= 100; ++counter) {
        if (p[i].layer == l) {
            if (p[i].go) Object::Destroy(p[i].go.get());
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void GOC::Step() {
    DeathCam::CustomUpdate();
    Tracer::Update();
    Misc::Update();
    const float now = Time::time();
    // The first overdue entry goes, one a frame. Effects that come faster than that must not pile
    // up, alive and drawn: beyond kMaxOverdue overdue entries, the oldest go at once.
    size_t overdue = 0;
    for (const Entry& e : p) overdue += e.deathtime < now;
    if (overdue == 0) return;
    size_t drop = 1 + (overdue - 1 > kMaxOverdue ? overdue - 1 - kMaxOverdue : 0);
    size_t kept = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (drop > 0 && p[i].deathtime < now) {
            --drop;
            if (p[i].go) Object::Destroy(p[i].go.get());
            continue;
        }
        if (kept != i) p[kept] = std::move(p[i]);
        ++kept;
    }
    p.resize(kept);
}
