// Weapon parameter, placement and progress texts: any bytes are read line by line into a weapon
// object and the progress table without a crash, whatever the line ends, token counts, keys or
// numbers; levels land only inside the table.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/GUIDevWeapon.h"
#include "core/Main.h"
#include "core/WeaponObject.h"
#include "core/WeaponText.h"
#include "devtools/GUIDevProgress.h"
#include "engine/io/Debug.h"
#include "engine/scene/Engine.h"
#include "fuzz/FuzzLoopback.h"
#include "weapons_data/WeaponDataHandler.h"

namespace {

WeaponDataHandler* Handler() {
    static WeaponDataHandler* h = [] {
        engine::EngineOptions o;
        o.headless = true;
        o.noRender = true;
        o.manualClock = true;
        o.userDir = std::filesystem::temp_directory_path() / "fuzz_weapon_texts_user";
        // Kept for the whole run: every input reuses the one engine and handler.
        new engine::Engine(o);
        engine::Debug::SetMirrorToStderr(false);
        auto* c = engine::GameObject::Create("core")->AddComponent<WeaponDataHandler>();
        c->Init();
        return c;
    }();
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    WeaponDataHandler* h = Handler();
    Main::UseNewWeaponData = true;
    Main::UseWDataCacheLoad = false;  // the reader parses the handler's kept lines
    h->m_DataLines.clear();
    h->m_DataLines["c_F"] = {"c_F", WeaponText::SplitLines(text)};
    h->m_DataLines["p_F"] = h->m_DataLines["c_F"];
    GameClass::WeaponObject w;
    GUIDevWeapon::LoadWeaponData(w, "c", "F", false);
    GUIDevWeapon::LoadWeaponData(w, "p", "F", false);
    (void)GUIDevWeapon::ParameterText(w);

    GUIDevProgress::ReadWeaponData(text);
    int held = 0;
    for (int i = 0; i < GUIDevProgress::kLevels; ++i) {
        const auto& p = GUIDevProgress::wp[static_cast<size_t>(i)];
        if (!p) continue;
        ++held;
        if (p->id != i) __builtin_trap();
    }
    if (held > GUIDevProgress::wpcount) __builtin_trap();
    (void)GUIDevProgress::TableText();
    return 0;
}
