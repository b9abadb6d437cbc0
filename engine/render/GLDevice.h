// The OpenGL 3.3 core back end. Everything is drawn into framebuffer objects: the screen is one
// too, copied into the window (when there is one) at Present, so a screenshot reads the same
// picture with or without a window. GPU copies of meshes and textures are made on first use and
// again whenever their version changes (of a mesh, only the streams that changed). Knows OpenGL's
// conventions: engine view space goes through the projection into clip space unchanged, and
// clockwise triangles (as seen) are front faces.
//
// Draws are lean: the device keeps the render state it last set and each program's uniform values,
// and hands over only what differs (the camera's values once per camera and program); it counts
// what it does (counters()).
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GLPrograms.h"
#include "engine/render/GLSurface.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
class Texture2D;
}

namespace engine::render {

class GLDevice : public GraphicsDevice {
public:
    // Takes over a surface whose context is current; none (with the reason) when the context
    // cannot do what the renderer needs.
    static std::unique_ptr<GLDevice> Create(std::unique_ptr<GLSurface> surface, std::string& error);
    ~GLDevice() override;

    std::string Describe() const override;
    GLSurface& surface() { return *m_surface; }

    void BeginFrame() override;
    void SetTarget(RenderTexture* target) override;
    void SetViewport(const RectInt& pixels) override;
    void Clear(bool color, bool depth, const Color& c) override;
    void SetCamera(const CameraState& state) override;
    void DrawMesh(const Mesh& mesh, int subMesh, const Material& material, const Matrix4x4& model) override;
    void DrawSky(const Material& material) override;
    void Blit(Texture* source, const Material* material) override;
    bool ReadPixels(RenderTexture* from, const RectInt& block, std::vector<Color32>& out) override;
    void Present() override;
    void Release(int assetId) override;
    const DeviceCounters* counters() const override { return &m_counters; }

private:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint buffers[kSlotCount] = {};
        bool hasStream[kSlotCount] = {};
        GLuint ebo = 0;
        uint64_t version = 0;
        size_t vertexCount = 0;
        struct Range {
            size_t offset = 0;  // in indices
            GLsizei count = 0;
        };
        std::vector<Range> subMeshes;
    };
    struct GpuTexture {
        GLuint tex = 0;
        uint64_t version = 0;
        uint64_t sampler = 0;
    };
    struct GpuTarget {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        uint64_t version = 0;
        uint64_t sampler = 0;
    };

    explicit GLDevice(std::unique_ptr<GLSurface> surface);
    bool Init(std::string& error);
    GpuMesh* Upload(const Mesh& mesh, bool gui);
    GLuint TextureFor(Texture* t);
    GpuTarget* TargetFor(RenderTexture& rt);
    bool MakeTarget(GpuTarget& t, int width, int height, int depthBits);
    void FreeTarget(GpuTarget& t);
    void ApplySampler(GLuint tex, const Texture& t, bool mipmaps);
    void SetSurfaceUniforms(const GLProgram& p, const Material& m, const Matrix4x4& model);
    void FreeReleased();

    // Render state as last set (-1 or ~0u: not known), switched only where a draw differs.
    struct State {
        GLuint program = ~0u, texture = ~0u, vao = ~0u;
        int blend = -1, depthTest = -1, depthMask = -1, cull = -1, frontFace = -1;
    };
    void UseProgram(GLuint id);
    void BindTexture(GLuint tex);  // on unit 0, the only one in use
    void BindVertexArray(GLuint vao);
    void SetBlend(BlendMode mode);
    void SetDepth(bool test, bool write);
    void SetDepthMask(bool write);
    void SetCull(bool back);
    void SetFrontFace(bool counterClockwise);
    void DrawFullScreenTriangle();
    // Uniforms through the program's kept values: handed over only when they differ.
    bool Keep(const GLProgram& p, GLint loc, const float* v, int n);
    void UniformMatrix4(const GLProgram& p, GLint loc, const Matrix4x4& m);
    void UniformMatrix3(const GLProgram& p, GLint loc, const float* m);
    void Uniform4(const GLProgram& p, GLint loc, float x, float y, float z, float w);
    void Uniform3(const GLProgram& p, GLint loc, float x, float y, float z);
    void Uniform1(const GLProgram& p, GLint loc, float x);
    void Uniform1i(const GLProgram& p, GLint loc, int x);

    // Declared first: the context must outlive every GL object below.
    std::unique_ptr<GLSurface> m_surface;
    GLPrograms m_programs;
    std::unordered_map<int, GpuMesh> m_meshes;
    std::unordered_map<int, GpuTexture> m_textures;
    std::unordered_map<int, GpuTarget> m_targets;
    GpuTarget m_screen;
    GLuint m_white = 0;
    GLuint m_emptyVao = 0;
    std::shared_ptr<Mesh> m_quad;  // screen-filling quad for surface-shader passes
    CameraState m_camera;
    uint64_t m_cameraStamp = 1;  // grows with every SetCamera
    State m_state;
    DeviceCounters m_counters;
    const Shader* m_guiShader = nullptr;
    int m_targetWidth = 0, m_targetHeight = 0;
    GLuint m_boundFbo = 0;
    bool m_noDepth = false;  // surface-shader passes ignore depth
    // Assets may die on any thread; their GPU copies are freed on the render thread.
    std::mutex m_releaseMutex;
    std::vector<int> m_released;
    std::string m_glVersion, m_glRenderer;
};

}  // namespace engine::render
