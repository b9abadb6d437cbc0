/*
 * Keeps at most one blur and one colour correction in static references shared by its callers. The
 * Set methods create or destroy an effect, and the Enable methods act on an existing one, so Set
 * has to come first.
 */
#include "world/PostEffects.h"

bool PostEffects::enabled = true;
Ref<engine::BlurEffect> PostEffects::blur;
Ref<engine::ColorCorrectionEffect> PostEffects::ccc;

void PostEffects::ResetStatic() {
    enabled = true;
    blur.reset();
    ccc.reset();
}

void PostEffects::SetBlur(bool on, GameObject* camera) {
    if (!on) {
        // The reference is cleared right after, so a later switch-on can add a new effect.
        if (blur) Object::Destroy(blur.get());
        blur = nullptr;
        return;
    }
    if (blur || !camera) return;
    blur = camera->AddComponent<engine::BlurEffect>();
    blur->SetEnabled(false);
}

void PostEffects::EnableBlur(bool on) {
    if (blur) blur->SetEnabled(on);
}

void PostEffects::SetCCC(bool on, GameObject* camera) {
    if (!on) {
        if (ccc) Object::Destroy(ccc.get());
        ccc = nullptr;
        return;
    }
    if (ccc || !camera) return;
    ccc = camera->AddComponent<engine::ColorCorrectionEffect>();
    ccc->saturation = 1.0f;
    ccc->SetEnabled(false);
}

void PostEffects::EnableCCC(float saturation) {
    if (!ccc) return;
    if (saturation == 1.0f) ccc->SetEnabled(false);
    ccc->SetEnabled(true);
    ccc->saturation = saturation;
}

void PostEffects::Clear() {
    // A null camera is enough, since the off path returns before looking at it.
    SetBlur(false, nullptr);
    SetCCC(false, nullptr);
}
