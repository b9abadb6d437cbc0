#include "combat/Misc.h"

std::vector<Misc::Hole> Misc::holes;
int Misc::smokes = 0;
Color Misc::lastsmoke;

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
