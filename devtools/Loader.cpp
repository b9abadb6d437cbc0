/*
 * Reads developers' own files from disk and built-in textures from the engine's resources. A file
 * that is missing or can't be opened comes back as an empty optional, and a texture that can't be
 * had is replaced by a placeholder. The ContentLoader_ methods load nothing: each logs an error
 * and returns an empty result.
 */
#include "devtools/Loader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/io/Debug.h"
#include "engine/resources/Resources.h"

std::string Loader::texdir;

std::optional<std::vector<uint8_t>> Loader::LoadExternal(const std::string& fullname) {
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing. Directories are
    // turned away here too.
    if (!std::filesystem::is_regular_file(fullname, ec)) return std::nullopt;
    std::ifstream in(fullname, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    // An empty file gives an engaged optional holding no bytes, so callers can tell it from a
    // missing one.
    return bytes;
}

std::shared_ptr<engine::Texture2D> Loader::LoadTexture(std::string_view texname, int filter, bool mipmap) {
    (void)mipmap;
    const std::string path = "textures/" + std::string(texname);
    std::shared_ptr<engine::Texture2D> t;
    if (engine::Resources::Resolve(path, {".png"})) t = engine::Texture2D::Load(path);
    // t is null both when the name did not resolve and when its load gave nothing, so one fallback
    // covers both.
    if (!t) t = engine::Texture2D::Load("textures/null");
    if (t) t->SetFilterMode(filter != 0 ? engine::FilterMode::Bilinear : engine::FilterMode::Point);
    return t;
}

namespace {
void Complain() {
    engine::Debug::LogError(
        "This is a fake ContentLoader for compatibility with other projects. Don't use his methods.");
}
}  // namespace

std::optional<std::string> ContentLoader_::LoadText(std::string_view) {
    Complain();
    return std::nullopt;
}
std::shared_ptr<engine::Texture2D> ContentLoader_::LoadTexture(std::string_view) {
    Complain();
    return nullptr;
}
std::shared_ptr<void> ContentLoader_::LoadMaterial(std::string_view) {
    Complain();
    return nullptr;
}
