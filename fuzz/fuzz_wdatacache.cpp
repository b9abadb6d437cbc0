// Binary weapon data cache: any bytes are either read whole into records or dropped whole with a
// log line, never read past their end; what was read writes back to the same records.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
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
        o.userDir = std::filesystem::temp_directory_path() / "fuzz_wdatacache_user";
        // Kept for the whole run: every input reuses the one engine and handler.
        new engine::Engine(o);
        engine::Debug::SetMirrorToStderr(false);
        Items::iteminfo[1] = std::make_shared<GameClass::WeaponInfo>(1, 0, "AK47");
        Items::iteminfo[43] = std::make_shared<GameClass::WeaponInfo>(43, 0, "NOVA");
        return engine::GameObject::Create("core")->AddComponent<WeaponDataHandler>();
    }();
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WeaponDataHandler* h = Handler();
    if (!h->ReadMainDataCache(std::span<const uint8_t>(data, size))) {
        if (!h->m_MainData.empty() || !h->m_MainDataById.empty()) __builtin_trap();
        return 0;
    }
    if (h->m_MainData.size() != h->m_MainDataOrder.size()) __builtin_trap();
    const auto bytes = h->WriteMainDataCache();
    WeaponDataHandler* again = h;
    std::vector<uint8_t> copy = bytes;
    if (!again->ReadMainDataCache(copy) || again->WriteMainDataCache() != bytes) __builtin_trap();
    return 0;
}
