// Item catalogue text and icon-size cache bytes: any input loads what it can, logs the rest, and
// never crashes, whatever its ids, categories, words or line ends.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "core/Items.h"
#include "core/Main.h"
#include "engine/io/Debug.h"
#include "engine/scene/Engine.h"
#include "fuzz/FuzzLoopback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh headless engine per input, so that no object of one input outlives it.
    engine::EngineOptions o;
    o.headless = true;
    o.noRender = true;
    o.manualClock = true;
    o.userDir = std::filesystem::temp_directory_path() / "fuzz_items_user";
    engine::Engine e(o);
    engine::Debug::SetMirrorToStderr(false);
    Main::UseMeshCacheLoad = false;

    Items::Load(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& it : Items::iteminfo)
        if (it && (it->id < 0 || it->id >= Items::MAX_ITEMS || it->cat < 0 || it->cat > 5)) __builtin_trap();
    Items::Clear();
    Items::ReadIconsSizesCache(std::span<const uint8_t>(data, size));
    Items::CleanUpIconsSizesCache();
    return 0;
}
