// Readers of files under a resources folder given with --resources: the language texts with their
// references, the bones cache, scene files, template files and the scene build list. The target's
// resources folder is its own (under the data folder); each input is written there as one file and
// read by the game's own entry point. Byte 0 chooses the reader:
//   0, 1: a language text, read as the line array (0) or the dictionary (1); every key it holds is
//         then looked up, with and without its references resolved;
//   2: the bones cache; each entry is looked up, and the table read writes out and reads back equal;
//   3: a scene file, loaded as the only scene of the build list;
//   4: a template file, loaded and built twice (from the file, then as a copy of the live tree);
//   5: the build list, whose every scene path is then found again by name.
// What an input built is destroyed before the next one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzLoopback.h"
#include "weapons_data/VWGen.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const fs::path& Root() {
    static const fs::path root = [] {
        fuzzsupport::HeadlessEngine("fuzz_resources");
        fs::path r = engine::Application::persistentDataPath() / "resources";
        for (const char* sub : {"Res/local", "itemscache", "scenes", "prefabs"})
            fs::create_directories(r / sub);
        engine::Resources::SetRoot(r);
        return r;
    }();
    return root;
}

void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream(Root() / file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Texts(std::string_view bytes, bool dictionary) {
    Write("Res/local/local_en.txt", bytes);
    Main::UseLangNew = dictionary;
    Lang::Load("en");
    std::vector<std::string> keys;
    if (Lang::strarr)
        for (const auto& e : *Lang::strarr) keys.push_back(e.original);
    if (Lang::m_LocDict)
        for (const auto& [key, e] : *Lang::m_LocDict) keys.push_back(key);
    for (const std::string& k : keys) {
        const std::string_view key = std::string_view(k).substr(k.empty() ? 0 : 1);
        (void)Lang::GetString(key, true);
        (void)Lang::GetString(key, false);
    }
    Lang::strarr.reset();
    Lang::m_LocDict.reset();
}

void Bones(std::string_view bytes) {
    Write("itemscache/wbonescache.bytes", bytes);
    if (!VWGen::LoadBonesCache()) return;
    const auto table = *VWGen::m_BonesCache;
    for (const auto& [key, value] : table) (void)VWGen::TryGetBonesDataFromCache(key);
    const auto encoded = VWGen::EncodeBonesCache();
    Write("itemscache/wbonescache.bytes",
          std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()));
    Check(VWGen::LoadBonesCache() && *VWGen::m_BonesCache == table);
    VWGen::CleanUpBonesCache();
}

void SceneFile(std::string_view bytes) {
    Write("scenes/fuzz.json", bytes);
    engine::SceneManager::SetBuildList({"scenes/fuzz"});
    engine::SceneManager::LoadSceneNow("fuzz");
}

void TemplateFile(std::string_view bytes) {
    Write("prefabs/fuzz.json", bytes);
    engine::Template::ClearCache();
    auto t = engine::Template::Load("prefabs/fuzz");
    if (!t) return;
    engine::GameObject* built = engine::Instantiate(*t);
    if (built) (void)engine::Instantiate(built);
    engine::Template::ClearCache();
}

void BuildList(std::string_view bytes) {
    Write("scenes/build.txt", bytes);
    if (!engine::SceneManager::LoadBuildList()) return;
    const auto& list = engine::SceneManager::BuildList();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& path = list[i];
        Check(!path.empty() && path[0] != '#' && path.back() != '\r' && path.back() != ' ');
        const int found = engine::SceneManager::BuildIndexOf(path);
        Check(found >= 0 && static_cast<size_t>(found) <= i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Root();
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
        case 1:
            Texts(rest, data[0] % 6 == 1);
            break;
        case 2:
            Bones(rest);
            break;
        case 3:
            SceneFile(rest);
            break;
        case 4:
            TemplateFile(rest);
            break;
        default:
            BuildList(rest);
            break;
    }
    fuzzsupport::EndOfFrame();
    fuzzsupport::DestroyRootsExcept({});
    std::vector<engine::GameObject*> kept(engine::World::Get().persistentScene().GetRootGameObjects());
    for (engine::GameObject* go : kept) engine::Object::DestroyImmediate(go);
    return 0;
}
