// Writes the two built-in caches of the weapon and attachment models, taken from the models the
// item catalogue's load generates from the side-view textures and marker masks: the bones cache
// "itemscache/wbonescache" (every mask's marker positions) and one mesh record per generated model
// under "meshcache/m<id>_<name>". A start with them builds every model without reading a pixel.
// The regenerate command runs it after the texture generators; by hand:
//   make_model_caches <resources folder>
// Records of models that are no longer built are removed, so a run always leaves the same files.
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "HeadlessEngine.h"
#include "ToolCommandLine.h"
#include "app/GameSetup.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/io/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "weapons_data/ResourcesCacheIO.h"
#include "weapons_data/VWGen.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // The catalogue loads as the client's does, with every floor wired.
    RegisterGame();
    int exitCode = 0;
    const auto folder = tools::ResourcesFolder(argc, argv, "make_model_caches",
                                               "usage: make_model_caches <resources folder>\n", exitCode);
    if (!folder) return exitCode;
    const fs::path root = fs::absolute(*folder);

    engine::Engine eng(tools::HeadlessOptions("make_model_caches_user"));
    engine::Debug::SetMirrorToStderr(false);
    engine::Resources::SetRoot(root);

    // Every model is generated from its pictures, never read from the caches being replaced.
    Main::UseBonesCacheLoad = false;
    Main::UseMeshCacheLoad = false;
    VWGen::m_Record.emplace();
    Items::Load();
    const VWGen::CacheRecord record = std::move(*VWGen::m_Record);
    VWGen::m_Record.reset();
    if (record.bones.empty()) {
        std::fprintf(stderr, "make_model_caches: %s built no model\n", root.string().c_str());
        return 1;
    }

    std::error_code ec;
    const fs::path meshes = root / "meshcache";
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(meshes, ec))
        if (entry.path().extension() == ".txt" && !record.meshes.contains(entry.path().stem().string()))
            stale.push_back(entry.path());
    for (const auto& path : stale) fs::remove(path, ec);

    bool ok = true;
    for (const auto& [name, bytes] : record.meshes)
        ok = ResourcesCacheIO::SaveBytes("meshcache", name, bytes) && ok;
    VWGen::m_BonesCache = record.bones;
    ok = VWGen::SaveBonesCache() && ok;
    VWGen::CleanUpBonesCache();
    if (!ok) {
        std::fprintf(stderr, "make_model_caches: could not write every cache under %s\n",
                     root.string().c_str());
        return 1;
    }
    std::printf("wrote the bones of %zu models and %zu mesh records under %s\n", record.bones.size(),
                record.meshes.size(), root.string().c_str());
    return 0;
}
