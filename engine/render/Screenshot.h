// Pictures of the screen: the last frame drawn, as a texture or as a PNG file. Needs a real
// renderer (window or headless); with the null renderer there is no picture.
#pragma once

#include <filesystem>
#include <memory>

namespace engine {

class Texture2D;

class Screenshot {
public:
    // The whole screen, RGB24; none without a renderer.
    static std::shared_ptr<Texture2D> CaptureScreen();
    // Writes the screen to `file` as PNG; false (with a log line) when it cannot.
    static bool SaveScreen(const std::filesystem::path& file);
};

}  // namespace engine
