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
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i].deathtime >= now) continue;
        if (p[i].go) Object::Destroy(p[i].go.get());
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
}
