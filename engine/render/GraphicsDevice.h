// The back end the renderer draws through. Two real implementations: the OpenGL 3.3 core device
// (on an SDL2 window or an EGL surfaceless context) and the null device, which draws nothing and
// reads back black; logic tests and --no-render runs use the null one. Everything above this
// interface (cameras, renderers, effects) is back-end neutral and works in engine space; the GL
// device alone knows OpenGL's conventions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Mesh;
class Material;
class Texture;
class RenderTexture;

namespace render {

struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class FogKind { Off = 0, Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// Everything a draw needs to know about the camera and the scene's lighting.
struct CameraState {
    Matrix4x4 view;        // world to view (left-handed, +Z forward)
    Matrix4x4 projection;  // view to clip
    Vector3 position;
    bool hasLight = false;
    Vector3 lightDirection{0, 1, 0};  // unit vector towards the light
    Color lightColor{0, 0, 0, 1};     // colour x intensity
    Color ambientSky, ambientEquator, ambientGround;
    FogKind fog = FogKind::Off;
    Color fogColor;
    float fogStart = 0, fogEnd = 300, fogDensity = 0.01f;
};

// What a device has done since it was made, for benchmarks and tests: meshes drawn, values handed
// to programs, switches of render state (program, texture, vertex array, blending, depth, culling,
// winding) and vertex or index buffers filled, with the share of those that were GUI batches.
struct DeviceCounters {
    uint64_t draws = 0;
    uint64_t uniformSets = 0;
    uint64_t stateChanges = 0;
    uint64_t bufferUploads = 0;
    uint64_t guiBufferUploads = 0;
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // The device in use: the renderer's, or a null device when there is none.
    static GraphicsDevice& Current();
    static void SetCurrent(GraphicsDevice* device);

    virtual bool isNull() const { return false; }
    // For the log: "OpenGL 4.5 (Core Profile) ... on an EGL surface".
    virtual std::string Describe() const = 0;

    // Start of a frame (the screen target follows Screen's size).
    virtual void BeginFrame() {}
    // Draws go to `target` (none: the screen) until the next call.
    virtual void SetTarget(RenderTexture* target) = 0;
    virtual void SetViewport(const RectInt& pixels) = 0;
    // Clears inside the viewport.
    virtual void Clear(bool color, bool depth, const Color& c) = 0;
    virtual void SetCamera(const CameraState& state) = 0;
    virtual void DrawMesh(const Mesh& mesh, int subMesh, const Material& material,
                          const Matrix4x4& model) = 0;
    // The sky material over the whole viewport, behind everything.
    virtual void DrawSky(const Material& material) = 0;
    // A full-viewport pass into the current target: `material` (none: a plain copy) drawn with
    // `source` as its main texture. Surface shaders draw a screen-filling quad.
    virtual void Blit(Texture* source, const Material* material) = 0;
    // A block of `from` (none: the screen), bottom row first; false when it cannot be read.
    virtual bool ReadPixels(RenderTexture* from, const RectInt& block, std::vector<Color32>& out) = 0;
    // Shows the frame (window) or finishes it (off-screen).
    virtual void Present() {}
    // An asset died: drop its GPU copy.
    virtual void Release(int assetId) = 0;
    // What this device counted; none for a device that does not count.
    virtual const DeviceCounters* counters() const { return nullptr; }
};

}  // namespace render
}  // namespace engine
