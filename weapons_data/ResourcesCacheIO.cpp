#include "weapons_data/ResourcesCacheIO.h"

#include <string>
#include <system_error>

#include "core/EngineNames.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Debug.h"

std::optional<std::vector<uint8_t>> ResourcesCacheIO::LoadBytes(std::string_view subfolder,
                                                                std::string_view fileName) {
    return Resources::LoadBytes(std::string(subfolder) + "/" + std::string(fileName));
}

std::filesystem::path ResourcesCacheIO::CreateDirectory(std::string_view subfolder) {
    const std::filesystem::path dir = Resources::Root() / subfolder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir / "";
}

bool ResourcesCacheIO::SaveBytes(std::string_view subfolder, std::string_view fileName,
                                 std::span<const uint8_t> bytes) {
    const auto path = CreateDirectory(subfolder) / (std::string(fileName) + ".txt");
    // Written aside and renamed over the old one: a failed write (a full disk, a close that does
    // not go through) leaves the cache that was there whole and reports false.
    std::string why;
    if (!engine::WriteFileAtomically(path, bytes, &why)) {
        Debug::LogErrorf("cache {}/{}: cannot write: {}", subfolder, fileName, why);
        return false;
    }
    return true;
}
