/*
 * Finds the picture folder from the running executable and writes PNG files into it.
 */
#include "tests/support/Pictures.h"

#include <fstream>

#include "engine/render/Texture2D.h"

namespace testsupport {

std::filesystem::path PicturePath(const std::string& fileName) {
    // Linux links this path to the running binary, so the working directory does not matter.
    const auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pictures";
    std::error_code ec;
    // With an error code passed, a failure here does not throw.
    std::filesystem::create_directories(dir, ec);
    return dir / fileName;
}

void WritePicture(const engine::Texture2D& shot, const std::string& fileName) {
    auto png = shot.EncodeToPNG();
    std::ofstream(PicturePath(fileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace testsupport
