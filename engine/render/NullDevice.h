// The device of the headless no-render mode and of tests: draws nothing, and reads back black.
#pragma once

#include <string>
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace render {

class NullDevice : public GraphicsDevice {
public:
    bool isNull() const override { return true; }
    std::string Describe() const override { return "null renderer"; }
    void SetTarget(RenderTexture*) override {}
    void SetViewport(const RectInt&) override {}
    void Clear(bool, bool, const Color&) override {}
    void SetCamera(const CameraState&) override {}
    void DrawMesh(const Mesh&, int, const Material&, const Matrix4x4&) override {}
    void DrawSky(const Material&) override {}
    void Blit(Texture*, const Material*) override {}
    bool ReadPixels(RenderTexture*, const RectInt& block, std::vector<Color32>& out) override;
    void Release(int) override {}
};

}  // namespace render
}  // namespace engine
