#include "combat/Misc.h"

#include <cmath>
#include <string_view>

#include "combat/GOC.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"

std::vector<Misc::Hole> Misc::holes;
int Misc::smokes = 0;
Color Misc::lastsmoke;
int Misc::bloods = 0;
int Misc::roundends = 0;
int Misc::deathselfs = 0;
int Misc::hitselfs = 0;
Misc::Plays Misc::plays;
int Misc::gcs = 0;
float Misc::gctime = -1.0f;

void Misc::ResetStatic() {
    holes.clear();
    smokes = 0;
    lastsmoke = Color();
    bloods = roundends = deathselfs = hitselfs = gcs = 0;
    plays = {};
    gctime = -1.0f;
}

void Misc::CreateBlood(Vector3, float) {
    ++bloods;
}

void Misc::GC() {
    if (gctime >= 0.0f && Time::time() < gctime + 60.0f) return;
    gctime = Time::time();
    ++gcs;  // the resource cache releases its own unreferenced entries
}

// The effect sounds and templates are loaded here once they exist.
void Misc::Init() {}

void Misc::CreateSmoke(Vector3, Color colour) {
    ++smokes;
    lastsmoke = colour;
}

void Misc::CreateHole(Vector3 position, Vector3 normal) {
    if (static_cast<int>(holes.size()) >= kMaxHoles) holes.erase(holes.begin());
    holes.push_back({position, normal});
}
namespace {

void CreateBreakFX(std::string_view path, int x, int y, int z, const Color& color) {
    auto t = engine::Template::Load(path);
    if (!t) return;
    GameObject* fx =
        engine::Instantiate(*t, Vector3(x + 0.5f, y + 0.5f, z + 0.5f), engine::Quaternion::identity());
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->startColor = color;
    GOC::Add(fx, 2.0f, 0);
}

}  // namespace

void Misc::CreateBlockFX(int x, int y, int z, const Color& color) {
    CreateBreakFX("Prefabs/vfx_block", x, y, z, color);
}

void Misc::CreateGlassFX(int x, int y, int z, const Color& color) {
    CreateBreakFX("Prefabs/vfx_glass", x, y, z, color);
}

// Bullet holes come with the hole pool; until then there are none to return.
void Misc::DeleteHoles(int, int, int) {}
void Misc::DeleteHoles(engine::Vector3Int, engine::Vector3Int) {}

float Misc::AngleTo(Vector2 from, Vector2 to) {
    Vector2 d = to - from;
    float a = std::atan2(d.y, -d.x) * 57.29578f;
    return a < 0.0f ? a + 360.0f : a;
}
