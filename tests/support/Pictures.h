// Where tests put the pictures they draw for a person to look at: the "pictures" folder next to
// the test binaries (build/<preset>/pictures), whatever folder the test runs from.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Texture2D;
}

namespace testsupport {

// The path for a picture named `fileName`; the folder is made when missing.
std::filesystem::path PicturePath(const std::string& fileName);
// Writes `shot` there as PNG.
void WritePicture(const engine::Texture2D& shot, const std::string& fileName);

}  // namespace testsupport
