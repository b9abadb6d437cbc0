// The laser sight of a kind-3 foregrip: a dot where the aim meets a surface, sized by distance, and
// the range read-out under the crosshair. Runs in the late pass, after the camera has moved.
#include <algorithm>
#include <cmath>
#include <string>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Main.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "match/Controll.h"

namespace {

void Deactivate(const Ref<GameObject>& go) {
    if (go && go->activeSelf()) go->SetActive(false);
}

}  // namespace

void Shooter::UpdateLaser() {
    const auto* foregrip = currweapon ? currweapon->ait[1].get() : nullptr;
    if (!foregrip || foregrip->subid != 3) {
        Deactivate(goLaser);
        Deactivate(goLaserUI);
        return;
    }

    if (!goLaser) {
        if (!pgoLaser) pgoLaser = Template::Load("prefabs/LaserDot");
        if (pgoLaser) {
            GameObject* go = engine::Instantiate(*pgoLaser);
            go->name = "laserdot_" + std::to_string(go->GetInstanceID());
            go->SetActive(false);
            goLaser = go;
        }
    }

    bool hitSomething = false;
    engine::RaycastHit laserhit;
    if (engine::Camera* cam = Controll::GetCamera()) {
        Transform* ct = cam->transform();
        if (goLaser) goLaser->SetActive(true);
        Vector3 origin = ct->position(), dir = ct->forward();
        // While an animation moves the weapon the beam follows the barrel.
        if (inPlay && currweapon->trBoneMuzzle) {
            origin = currweapon->trBoneMuzzle->position();
            dir = currweapon->trBoneMuzzle->right();
        }
        hitSomething = engine::Physics::Raycast(origin, dir, laserhit, 500.0f, layerMask);
        if (hitSomething && goLaser) {
            Transform* t = goLaser->transform();
            t->SetPosition(laserhit.point - ct->forward() * 0.01f);
            t->SetRotation(Quaternion::LookRotation(laserhit.normal));
            const float s = std::clamp(laserhit.distance / 25.0f, 0.1f, 5.0f);
            vLaserscale = Vector3(s, s, s);
            t->SetLocalScale(vLaserscale);
        }
    }

    if (!goLaserUI) {
        if (!pgoLaserUI) pgoLaserUI = Template::Load("prefabs/ui/Meters");
        if (pgoLaserUI) {
            GameObject* go =
                engine::Instantiate(*pgoLaserUI, Main::goCanvas ? Main::goCanvas->transform() : nullptr);
            if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->anchoredPosition = Vector2(0, -260);
            go->transform()->SetLocalScale(Vector3::one());
            goLaserUI = go;
            tLaserUI = go->GetComponentInChildren<engine::Text>(true);
        }
    }
    if (goLaserUI && !goLaserUI->activeSelf()) goLaserUI->SetActive(true);

    std::string shown = "--m";
    if (hitSomething) {
        laservalue = static_cast<int>(laserhit.distance);
        shown = std::to_string(laservalue) + "m";
    } else {
        Deactivate(goLaser);
    }
    // Written only when it changes; a range after "--m" is written again even if the number is the
    // one shown before the beam was lost.
    if (tLaserUI && tLaserUI->text != shown) tLaserUI->text = shown;
}
