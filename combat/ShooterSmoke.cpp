// The view dims while the local player stands inside a smoke cloud.
#include <algorithm>

#include "combat/Shooter.h"
#include "core/PlayerData.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "match/Controll.h"

// Keeps a list of smoke clouds and tints an overlay by how deep the player stands in the nearest
// one. AddSmoke raises updatesmoke, and UpdateSmoke returns at once while that flag is down, so a
// cloud has to be added through AddSmoke to be noticed.
std::vector<GameClass::FogSmoke> Shooter::smokelist;
bool Shooter::updatesmoke = false;
Color Shooter::cSmoke(0.39215687f, 0.39215687f, 0.39215687f, 0);

void Shooter::AddSmoke(float x, float y, float z) {
    smokelist.emplace_back(Vector3(x, y, z));
    updatesmoke = true;
}

void Shooter::UpdateSmoke() {
    if (!updatesmoke) return;
    const float now = Time::realtimeSinceStartup();
    std::erase_if(smokelist, [now](const GameClass::FogSmoke& s) { return s.t < now; });
    // The call carries on after lowering the flag, so the overlay is still switched off at the
    // end.
    if (smokelist.empty()) updatesmoke = false;
    const bool player = Controll::voxelplayer || Controll::goCharacter;
    if (!smokelist.empty() && player) {
        const Vector3 pos = Controll::GetPlayerPos();
        float a = 0, b = now;
        for (const auto& s : smokelist) {
            const float d = Vector3::Distance(s.pos, pos);
            if (d >= 4.0f) continue;
            // The nearest cloud sets the depth, while the longest-lasting one in range sets the
            // fade.
            a = std::max(a, 4.0f - d);
            b = std::max(b, s.t);
        }
        if (a > 0 && Controll::goSmoke) {
            Controll::goSmoke->SetActive(true);
            // Fades over the last half second: with 0.25 s left, f is 0.5. At 2 units from a
            // centre a is 2, giving an alpha of 0.7 before fading.
            const float f = b - now < 0.5f ? 2.0f * (b - now) : 1.0f;
            // Overlapping clouds add up past 1 on purpose.
            cSmoke.a = (0.25f * a + 0.1f * a) * f;
            if (Controll::matSmokeFill) {
                Controll::matSmokeFill->SetColor("_Color", cSmoke);
                if (Controll::mrSmoke) Controll::mrSmoke->sharedMaterials = {Controll::matSmokeFill};
            }
            return;
        }
    }
    if (Controll::goSmoke && Controll::goSmoke->activeSelf()) Controll::goSmoke->SetActive(false);
}
