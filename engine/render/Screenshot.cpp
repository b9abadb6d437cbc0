/*
 * Reads the screen's pixels back from the graphics device into a texture, and can encode that
 * texture as a PNG file. SaveScreen goes through CaptureScreen, whose null result stands for both
 * a null device and a failed read.
 */
#include "engine/render/Screenshot.h"

#include <fstream>

#include "engine/io/Debug.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Texture2D> Screenshot::CaptureScreen() {
    auto& device = render::GraphicsDevice::Current();
    if (device.isNull()) return nullptr;
    int w = Screen::width(), h = Screen::height();
    std::vector<Color32> pixels;
    if (!device.ReadPixels(nullptr, {0, 0, w, h}, pixels)) return nullptr;
    auto tex = Texture2D::Create(w, h, TextureFormat::RGB24, false);
    tex->name = "screenshot";
    tex->SetPixels32(pixels);
    return tex;
}

bool Screenshot::SaveScreen(const std::filesystem::path& file) {
    // Capturing comes before the file is opened, so a failed capture leaves an existing file
    // untouched.
    auto tex = CaptureScreen();
    if (!tex) {
        Debug::LogError("screenshot: there is no rendered picture (no renderer)");
        return false;
    }
    auto png = tex->EncodeToPNG();
    // Binary mode keeps the PNG bytes from newline translation; trunc replaces earlier contents.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out ||
        !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        Debug::LogErrorf("screenshot: cannot write {}", file.string());
        return false;
    }
    Debug::Logf("screenshot: {} x {} written to {}", tex->width(), tex->height(), file.string());
    return true;
}

}  // namespace engine
