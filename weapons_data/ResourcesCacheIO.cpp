#include "weapons_data/ResourcesCacheIO.h"

#include <fstream>
#include <string>
#include <system_error>

#include "core/EngineNames.h"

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
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
