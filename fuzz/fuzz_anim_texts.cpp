// Weapon animation key and event texts: any bytes are read into an animation and played over its
// whole length, with overrides and at other speeds, without a crash; keys land only in their own
// slots, counts match the keys held and the last key frame stays inside the frame range.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/Anim.h"
#include "core/Main.h"
#include "core/WeaponObject.h"
#include "core/WeaponText.h"
#include "engine/io/Debug.h"
#include "engine/scene/Engine.h"
#include "weapons_data/WAnim.h"

namespace {

GameClass::WeaponObject& View() {
    static GameClass::WeaponObject* w = [] {
        engine::EngineOptions o;
        o.headless = true;
        o.noRender = true;
        o.manualClock = true;
        o.userDir = std::filesystem::temp_directory_path() / "fuzz_anim_texts_user";
        // Kept for the whole run: every input reuses the one engine and view model.
        new engine::Engine(o);
        engine::Debug::SetMirrorToStderr(false);
        auto* v = new GameClass::WeaponObject();
        auto* root = engine::GameObject::Create("root");
        for (size_t k = 0; k < 2; ++k) {
            v->goLArm[k] = engine::GameObject::Create("larm");
            v->goRArm[k] = engine::GameObject::Create("rarm");
            v->goLArm[k]->transform()->SetParent(root->transform(), false);
            v->goRArm[k]->transform()->SetParent(root->transform(), false);
        }
        v->goWeapon = engine::GameObject::Create("weapon");
        v->goMagazine = engine::GameObject::Create("magazine");
        v->goStock = engine::GameObject::Create("stock");
        return v;
    }();
    return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameClass::WeaponObject& wo = View();
    Main::UseNewWeaponData = false;  // event clips load at once from the resources
    const auto lines = WeaponText::SplitLines(text);
    GameClass::Anim a;
    WAnim::BindTracks(a, wo);
    WAnim::ReadKeys(a, lines);
    WAnim::ReadEvents(a, lines);
    a.tmaxframe = static_cast<float>(a.maxframe) / 30.0f;
    if (a.maxframe < 0 || a.maxframe >= WAnim::kFrames) __builtin_trap();
    for (const auto& line : a.line) {
        int held = 0;
        for (int f = 0; f < WAnim::kFrames; ++f) {
            const auto& key = line->frame[static_cast<size_t>(f)];
            if (!key) continue;
            ++held;
            if (key->id != f || key->line.lock() != line) __builtin_trap();
        }
        if (held != line->framecount) __builtin_trap();
    }
    for (const float speed : {1.0f, 2.5f}) {
        WAnim::SetSpeed(speed);
        WAnim::SetOverrideFrame(size % WAnim::MAXLINE, {10, 200, -30}, static_cast<int>(size % 3));
        for (float t = 0.0f; t <= a.tmaxframe + 0.2f; t += 0.05f) {
            WAnim::PlayFrame(t, &wo, &a);
            (void)WAnim::PlaySound(t, &a);
            (void)WAnim::GetPlayAction(t, &a);
        }
        WAnim::ClearPlaySound(&a);
        WAnim::ClearOverride();
    }
    WAnim::ClearSpeed();
    return 0;
}
