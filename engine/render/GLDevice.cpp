/*
 * Draws meshes, skies and full-screen passes with OpenGL, holding GPU copies of meshes, textures
 * and render targets under their instance ids. The copies are lazy: a draw compares version stamps
 * and uploads what has changed. SetTarget, SetViewport and SetCamera set up what the following
 * draws use, and Present shows or flushes the result. Bindings, render states and uniform values
 * are mirrored on the CPU so that repeated settings cost no GL call; changing them past the
 * mirrors makes later calls skip work wrongly. Release only queues ids, and BeginFrame deletes
 * their GPU objects.
 */
#include "engine/render/GLDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/io/Debug.h"
#include "engine/io/SystemInfo.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

namespace engine::render {

static_assert(sizeof(Vector2) == 2 * sizeof(float) && sizeof(Vector3) == 3 * sizeof(float) &&
                  sizeof(Vector4) == 4 * sizeof(float) && sizeof(Color) == 4 * sizeof(float) &&
                  sizeof(Color32) == 4,
              "vertex streams and pixels are uploaded as they lie in memory");

namespace {

// One vertex stream into its buffer and attribute slot. A stream that does not have one value per
// vertex is left out (the slot's constant value is used); answers whether it was uploaded.
template <typename T>
bool UploadStream(GLuint& buffer, GLuint slot, const std::vector<T>& values, size_t vertexCount,
                  uint64_t& uploads) {
    // An empty stream fails this test too, unless the mesh has no vertices.
    if (values.size() != vertexCount) return false;
    ++uploads;
    if (!buffer) glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(slot);
    // The component count follows from the type: a Vector3 gives 3 floats, a Color 4. The call
    // records the buffer in the bound vertex array, so the mesh's own array must be bound before
    // this function runs.
    glVertexAttribPointer(slot, static_cast<GLint>(sizeof(T) / sizeof(float)), GL_FLOAT, GL_FALSE, 0,
                          nullptr);
    return true;
}

}  // namespace

GLDevice::GLDevice(std::unique_ptr<GLSurface> surface) : m_surface(std::move(surface)) {}

extern std::atomic<bool> g_glContextMade;  // LeakCheck.cpp

std::unique_ptr<GLDevice> GLDevice::Create(std::unique_ptr<GLSurface> surface, std::string& error) {
    g_glContextMade = true;
    std::unique_ptr<GLDevice> d(new GLDevice(std::move(surface)));
    // When Init fails, d is destroyed on return and the destructor frees whatever had been made;
    // names that are still 0 are ignored by the glDelete calls.
    if (!d->Init(error)) return nullptr;
    return d;
}

bool GLDevice::Init(std::string& error) {
    // The version is ten times the major number plus the minor one: 3.3 gives 33 and 4.6 gives 46.
    int version = epoxy_gl_version();
    if (version < 33 || !epoxy_is_desktop_gl()) {
        error = "the context is not desktop OpenGL 3.3 or newer";
        return false;
    }
    auto str = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    m_glVersion = str(GL_VERSION);
    m_glRenderer = str(GL_RENDERER);
    // The graphics memory, where the driver tells it (in KiB); otherwise the device fact stays.
    GLint kib[4] = {0, 0, 0, 0};
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
        glGetIntegerv(0x9047, kib);  // dedicated video memory
    else if (epoxy_has_gl_extension("GL_ATI_meminfo"))
        glGetIntegerv(0x87FC, kib);  // texture memory free; the closest the extension offers
    // From KiB to MiB: 8388608 becomes 8192. A query that left the zeros in place changes nothing.
    if (kib[0] > 0) SystemInfo::SetGraphicsMemorySize(kib[0] / 1024);

    // A core profile refuses to draw without a vertex array bound, even when the vertex shader
    // reads no attributes. This one serves DrawFullScreenTriangle.
    glGenVertexArrays(1, &m_emptyVao);
    // One white texel stands in wherever a draw has no usable texture, so shaders can multiply by
    // the texture without a special case.
    glGenTextures(1, &m_white);
    BindTexture(m_white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    m_quad = Mesh::Create();
    m_quad->name = "screen quad";
    m_quad->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    m_quad->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m_quad->SetNormals(std::vector<Vector3>(4, Vector3::back()));
    // Both triangles run clockwise as seen, lower left, upper left, upper right for the first, in
    // line with the front face chosen below.
    m_quad->SetTriangles({0, 1, 2, 0, 2, 3});

    // Equal depth passes, so a surface drawn a second time at the same depth is not rejected by
    // its own first pass.
    glDepthFunc(GL_LEQUAL);
    SetDepth(true, true);
    // Engine meshes wind front faces clockwise as seen; OpenGL's window space keeps that.
    SetFrontFace(false);
    glCullFace(GL_BACK);
    // Streams a mesh lacks read a constant: no normal, white, uv 0. Nothing else sets these.
    glVertexAttrib4f(kSlotNormal, 0, 0, 0, 0);
    glVertexAttrib4f(kSlotColor, 1, 1, 1, 1);
    glVertexAttrib4f(kSlotUV, 0, 0, 0, 0);
    glActiveTexture(GL_TEXTURE0);
    // Kept as a plain pointer and compared by address in DrawMesh, where it tells which buffer
    // uploads count as GUI uploads.
    if (auto gui = Shader::Find("Hidden/GUI")) m_guiShader = gui.get();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    if (!MakeTarget(m_screen, Screen::width(), Screen::height(), 24)) {
        error = "cannot make the off-screen frame buffer";
        return false;
    }
    SetTarget(nullptr);
    // An error left over from the set-up is logged but does not fail the start.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) Debug::LogWarningf("renderer: GL error {:#x} while starting", err);
    return true;
}

// The surface is a member and so outlives this body, which keeps its context available for the
// deletions here.
GLDevice::~GLDevice() {
    m_quad.reset();
    for (auto& [id, m] : m_meshes) {
        glDeleteBuffers(kSlotCount, m.buffers);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [id, t] : m_textures) glDeleteTextures(1, &t.tex);
    for (auto& [id, t] : m_targets) FreeTarget(t);
    FreeTarget(m_screen);
    glDeleteTextures(1, &m_white);
    glDeleteVertexArrays(1, &m_emptyVao);
}

std::string GLDevice::Describe() const {
    return "OpenGL " + m_glVersion + " on " + m_glRenderer + ", " + m_surface->Describe();
}

// Builds a colour texture and, for depthBits above 0, a depth buffer: up to 16 bits gives a 16-bit
// one, more gives 24. The old contents are lost and the new ones undefined until cleared. On
// failure t is left empty with fbo 0, which is what the callers test.
bool GLDevice::MakeTarget(GpuTarget& t, int width, int height, int depthBits) {
    FreeTarget(t);
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    BindTexture(t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only level 0 exists; the limit keeps the texture complete whatever filter is set later.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depthBits > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Puts back the frame buffer that was in use. If t itself was bound, FreeTarget has set
    // m_boundFbo to 0, and SetTarget must be called again before drawing into the new one.
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFbo);
    if (!ok) {
        Debug::LogErrorf("renderer: a {} x {} frame buffer is not complete", width, height);
        FreeTarget(t);
    }
    return ok;
}

void GLDevice::FreeTarget(GpuTarget& t) {
    if (t.fbo && t.fbo == m_boundFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_boundFbo = 0;
    }
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    // The mirror must forget a deleted name. Otherwise a new texture that receives the same number
    // would look bound already and BindTexture would skip it.
    if (t.color && t.color == m_state.texture) m_state.texture = ~0u;  // names are reused
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.color = t.depth = 0;
    t.width = t.height = 0;
}

GLDevice::GpuTarget* GLDevice::TargetFor(RenderTexture& rt) {
    // Creates an empty entry on first use; its fbo of 0 forces the build below. A failed build
    // leaves fbo at 0 as well, so the next call tries again.
    GpuTarget& t = m_targets[rt.GetInstanceID()];
    if (t.fbo == 0 || t.version != rt.version()) {
        if (!MakeTarget(t, rt.width(), rt.height(), rt.depth())) return nullptr;
        t.version = rt.version();
        // The rebuilt texture starts with MakeTarget's filter and wrap settings, so the old
        // sampler stamp no longer describes it and is reset for TextureFor to compare.
        t.sampler = 0;
    }
    return &t;
}

void GLDevice::BeginFrame() {
    // Runs before anything is drawn, so that objects released since the last frame are gone before
    // their names can be handed out again.
    FreeReleased();
    if (m_screen.width != Screen::width() || m_screen.height != Screen::height()) {
        if (!MakeTarget(m_screen, Screen::width(), Screen::height(), 24))
            Debug::LogErrorf("renderer: cannot resize the screen to {} x {}", Screen::width(),
                             Screen::height());
    }
}

void GLDevice::SetTarget(RenderTexture* target) {
    GpuTarget* t = target ? TargetFor(*target) : &m_screen;
    // A render texture whose frame buffer could not be made falls back to the screen, which keeps
    // the size below and the bound buffer in agreement.
    if (!t || !t->fbo) t = &m_screen;
    m_boundFbo = t->fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFbo);
    m_targetWidth = t->width;
    m_targetHeight = t->height;
}

void GLDevice::SetViewport(const RectInt& r) {
    // OpenGL rejects negative sizes, so they become 0. The scissor box gets the same rectangle for
    // the sake of Clear, because glClear ignores the viewport.
    glViewport(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
    glScissor(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
}

void GLDevice::Clear(bool color, bool depth, const Color& c) {
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear obeys the depth mask: after a draw that does not write depth, the clear would
        // have no effect without this. Going through SetDepthMask keeps the mirrored state right.
        SetDepthMask(true);
        glClearDepth(1.0);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (!bits) return;
    // Limits the clear to the rectangle of SetViewport, so a camera covering part of the target
    // leaves the rest alone. Draws run with the test off, as the viewport already clips them.
    glEnable(GL_SCISSOR_TEST);
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

void GLDevice::SetCamera(const CameraState& state) {
    m_camera = state;
    // A new stamp makes each program load the camera's values again at its next surface draw;
    // SetSurfaceUniforms does the comparison.
    ++m_cameraStamp;
    if (m_camera.fog == FogKind::Linear && std::abs(m_camera.fogEnd - m_camera.fogStart) < 1e-6f)
        m_camera.fogEnd = m_camera.fogStart + 1e-6f;
}

// Brings the GPU copy up to date and returns it. The vertex array is bound only when there is
// something to upload, so the caller has to bind it for the draw itself.
GLDevice::GpuMesh* GLDevice::Upload(const Mesh& mesh, bool gui) {
    GpuMesh& g = m_meshes[mesh.GetInstanceID()];
    if (g.vao && g.version == mesh.version()) return &g;
    const uint64_t uploadsBefore = m_counters.bufferUploads;
    const size_t n = static_cast<size_t>(mesh.vertexCount());
    // With as many vertices as before, only the streams edited since the last upload go again (a
    // skinned mesh: its positions and normals).
    const bool whole = !g.vao || g.vertexCount != n;
    // A new vertex count invalidates everything: streams are accepted by their length, and indices
    // are checked against the count.
    auto changed = [&](MeshPart part) { return whole || mesh.partVersion(part) > g.version; };
    if (!g.vao) glGenVertexArrays(1, &g.vao);
    BindVertexArray(g.vao);
    auto stream = [&](GLuint slot, MeshPart part, const auto& values) {
        if (!changed(part)) return;
        // Disabled first, so that a stream which no longer has one value per vertex falls back to
        // the constant instead of reading its old buffer.
        glDisableVertexAttribArray(slot);
        g.hasStream[slot] = UploadStream(g.buffers[slot], slot, values, n, m_counters.bufferUploads);
    };
    if (whole)
        for (GLuint s = 0; s < kSlotCount; ++s) {
            glDisableVertexAttribArray(s);
            g.hasStream[s] = false;
        }
    // Packed streams are unpacked for the upload only. Tangents and the second uv are not read by
    // any of the programs, so they stay on the CPU side.
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    stream(kSlotPosition, MeshPart::Vertices, mesh.vertices());
    if (changed(MeshPart::Normals)) stream(kSlotNormal, MeshPart::Normals, mesh.normals(normals));
    if (changed(MeshPart::Colors)) stream(kSlotColor, MeshPart::Colors, mesh.colors(colors));
    if (changed(MeshPart::UV)) stream(kSlotUV, MeshPart::UV, mesh.uv(uv));
    if (changed(MeshPart::Triangles)) {
        std::vector<uint32_t> indices;
        // Each range starts out empty, so a sub-mesh refused below keeps a count of 0 and DrawMesh
        // passes over it.
        g.subMeshes.assign(static_cast<size_t>(mesh.subMeshCount()), {});
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tris = mesh.GetTriangles(s);
            // Vertices may have been replaced by fewer since the triangles were set; such a
            // sub-mesh is not drawn rather than read past the end of the vertex buffer.
            bool inRange = std::all_of(tris.begin(), tris.end(),
                                       [n](int i) { return i >= 0 && static_cast<size_t>(i) < n; });
            if (!inRange) {
                Debug::LogErrorf(
                    "renderer: mesh '{}' sub-mesh {} refers to vertices beyond its {}; not drawn", mesh.name,
                    s, n);
                continue;
            }
            // All sub-meshes share one index buffer. With 6 and then 3 indices, the ranges are
            // offset 0 count 6 and offset 6 count 3; offsets count indices, not bytes.
            g.subMeshes[static_cast<size_t>(s)] = {indices.size(), static_cast<GLsizei>(tris.size())};
            indices.insert(indices.end(), tris.begin(), tris.end());
        }
        if (!g.ebo) glGenBuffers(1, &g.ebo);
        // The index buffer binding belongs to the bound vertex array, so this also attaches it to
        // the mesh for later draws.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        ++m_counters.bufferUploads;
    }
    // Stamped last, because the part checks above compare with the version of the previous upload.
    g.version = mesh.version();
    g.vertexCount = n;
    if (gui) m_counters.guiBufferUploads += m_counters.bufferUploads - uploadsBefore;
    return &g;
}

// Mipmaps affect only the minifying filter; without them it equals the magnifying one, since a
// mipmap filter on a texture with a single level chain would serve nothing. Wrap modes other than
// Clamp are set to repeat.
void GLDevice::ApplySampler(GLuint tex, const Texture& t, bool mipmaps) {
    BindTexture(tex);
    GLint mag = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (mipmaps) {
        switch (t.filterMode()) {
            case FilterMode::Point:
                min = GL_NEAREST_MIPMAP_NEAREST;
                break;
            case FilterMode::Bilinear:
                min = GL_LINEAR_MIPMAP_NEAREST;
                break;
            case FilterMode::Trilinear:
                min = GL_LINEAR_MIPMAP_LINEAR;
                break;
        }
    }
    GLint wrap = t.wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Returns the GL name for a texture, uploading pixels or sampler settings if their versions moved
// on. It may leave another texture bound on the way, so callers bind the result themselves
// afterwards. Null, empty and unknown kinds of texture give the white texel.
GLuint GLDevice::TextureFor(Texture* t) {
    if (!t) return m_white;
    if (auto* rt = dynamic_cast<RenderTexture*>(t)) {
        GpuTarget* g = TargetFor(*rt);
        if (!g) return m_white;
        if (g->sampler != rt->samplerVersion()) {
            ApplySampler(g->color, *rt, false);
            g->sampler = rt->samplerVersion();
        }
        return g->color;
    }
    auto* t2 = dynamic_cast<Texture2D*>(t);
    if (!t2 || t2->width() <= 0 || t2->height() <= 0) return m_white;
    GpuTexture& g = m_textures[t2->GetInstanceID()];
    bool mips = t2->mipmapsWanted();
    if (!g.tex || g.version != t2->version()) {
        if (!g.tex) glGenTextures(1, &g.tex);
        BindTexture(g.tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t2->GetPixels32().data());
        // Without mipmaps the range is cut to level 0; with them it is opened wide, and the levels
        // really present end the chain.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips ? 1000 : 0);
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        g.version = t2->version();
        // Forces the sampler comparison below to be made afresh, since a change of pixels may come
        // with a change in whether mipmaps are wanted.
        g.sampler = 0;
    }
    if (g.sampler != t2->samplerVersion()) {
        ApplySampler(g.tex, *t2, mips);
        g.sampler = t2->samplerVersion();
    }
    return g.tex;
}

// --- render state

void GLDevice::UseProgram(GLuint id) {
    // The same pattern holds for the setters below: compare with the mirror, call OpenGL only on a
    // difference, and count the real changes.
    if (m_state.program == id) return;
    glUseProgram(id);
    m_state.program = id;
    ++m_counters.stateChanges;
}

void GLDevice::BindTexture(GLuint tex) {
    if (m_state.texture == tex) return;
    glBindTexture(GL_TEXTURE_2D, tex);
    m_state.texture = tex;
    ++m_counters.stateChanges;
}

void GLDevice::BindVertexArray(GLuint vao) {
    if (m_state.vao == vao) return;
    glBindVertexArray(vao);
    m_state.vao = vao;
    ++m_counters.stateChanges;
}

void GLDevice::SetBlend(BlendMode mode) {
    const int want = static_cast<int>(mode);
    if (m_state.blend == want) return;
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::AlphaBlend:
            // Switching between the two blended modes changes just the function; blending is
            // enabled only when the mirrored mode is 0 or below.
            if (m_state.blend <= 0) glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            if (m_state.blend <= 0) glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
    m_state.blend = want;
    ++m_counters.stateChanges;
}

void GLDevice::SetDepth(bool test, bool write) {
    if (m_state.depthTest != static_cast<int>(test)) {
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        m_state.depthTest = test;
        ++m_counters.stateChanges;
    }
    SetDepthMask(write);
}

void GLDevice::SetDepthMask(bool write) {
    // Separate from SetDepth because Clear needs the mask without touching the depth test.
    if (m_state.depthMask == static_cast<int>(write)) return;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    m_state.depthMask = write;
    ++m_counters.stateChanges;
}

void GLDevice::SetCull(bool back) {
    if (m_state.cull == static_cast<int>(back)) return;
    if (back)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    m_state.cull = back;
    ++m_counters.stateChanges;
}

void GLDevice::SetFrontFace(bool counterClockwise) {
    if (m_state.frontFace == static_cast<int>(counterClockwise)) return;
    glFrontFace(counterClockwise ? GL_CCW : GL_CW);
    m_state.frontFace = counterClockwise;
    ++m_counters.stateChanges;
}

// One triangle over the whole viewport (its vertex shader makes the corners), drawn over what is
// there without depth.
void GLDevice::DrawFullScreenTriangle() {
    SetBlend(BlendMode::Opaque);
    SetCull(false);
    SetDepth(false, false);
    BindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_counters.draws;
}

// --- uniforms

bool GLDevice::Keep(const GLProgram& p, GLint loc, const float* v, int n) {
    // Answers whether a uniform must be sent, and remembers the value if so. A negative location
    // means the program has no such uniform. Values are kept per program, as OpenGL does, and the
    // glUniform call that follows acts on the program in use, so UseProgram must come first.
    if (loc < 0) return false;
    if (static_cast<size_t>(loc) < p.values.size()) {
        GLProgram::Value& kept = p.values[static_cast<size_t>(loc)];
        // A bitwise comparison of the first n floats. Locations beyond the table are not
        // remembered and are sent every time.
        if (kept.set && std::memcmp(kept.v, v, sizeof(float) * static_cast<size_t>(n)) == 0) return false;
        std::memcpy(kept.v, v, sizeof(float) * static_cast<size_t>(n));
        kept.set = true;
    }
    ++m_counters.uniformSets;
    return true;
}

void GLDevice::UniformMatrix4(const GLProgram& p, GLint loc, const Matrix4x4& m) {
    if (Keep(p, loc, m.data(), 16)) glUniformMatrix4fv(loc, 1, GL_FALSE, m.data());
}

void GLDevice::UniformMatrix3(const GLProgram& p, GLint loc, const float* m) {
    if (Keep(p, loc, m, 9)) glUniformMatrix3fv(loc, 1, GL_FALSE, m);
}

void GLDevice::Uniform4(const GLProgram& p, GLint loc, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    if (Keep(p, loc, v, 4)) glUniform4f(loc, x, y, z, w);
}

void GLDevice::Uniform3(const GLProgram& p, GLint loc, float x, float y, float z) {
    const float v[3] = {x, y, z};
    if (Keep(p, loc, v, 3)) glUniform3f(loc, x, y, z);
}

void GLDevice::Uniform1(const GLProgram& p, GLint loc, float x) {
    if (Keep(p, loc, &x, 1)) glUniform1f(loc, x);
}

void GLDevice::Uniform1i(const GLProgram& p, GLint loc, int x) {
    float bits;
    // Carries the integer's bits unchanged into the float table, so different integers stay
    // different, which a conversion to float would not ensure for large ones.
    std::memcpy(&bits, &x, sizeof bits);
    if (Keep(p, loc, &bits, 1)) glUniform1i(loc, x);
}

void GLDevice::SetSurfaceUniforms(const GLProgram& p, const Material& m, const Matrix4x4& model) {
    const Shader& s = *m.shader();
    // Many objects drawn with one program under one camera pass this block once; what depends on
    // the object or material follows it.
    if (p.cameraStamp != m_cameraStamp) {
        // The camera's values, once per camera and program.
        p.cameraStamp = m_cameraStamp;
        UniformMatrix4(p, p.view, m_camera.view);
        UniformMatrix4(p, p.proj, m_camera.projection);
        // The light direction's location tells whether the program is lit; an unlit one skips the
        // whole group.
        if (p.lightDir >= 0) {
            const Vector3 L = m_camera.lightDirection;
            Uniform3(p, p.lightDir, L.x, L.y, L.z);
            const Color lc = m_camera.hasLight ? m_camera.lightColor : Color::black();
            Uniform3(p, p.lightColor, lc.r, lc.g, lc.b);
            Uniform3(p, p.ambientSky, m_camera.ambientSky.r, m_camera.ambientSky.g, m_camera.ambientSky.b);
            Uniform3(p, p.ambientEquator, m_camera.ambientEquator.r, m_camera.ambientEquator.g,
                     m_camera.ambientEquator.b);
            Uniform3(p, p.ambientGround, m_camera.ambientGround.r, m_camera.ambientGround.g,
                     m_camera.ambientGround.b);
            Uniform3(p, p.cameraPos, m_camera.position.x, m_camera.position.y, m_camera.position.z);
        }
        Uniform1i(p, p.fogMode, static_cast<int>(m_camera.fog));
        Uniform3(p, p.fogParams, m_camera.fogStart, m_camera.fogEnd, m_camera.fogDensity);
        Uniform1i(p, p.mainTex, 0);
    }
    UniformMatrix4(p, p.model, model);
    if (p.normalMatrix >= 0) {
        // The inverse transpose keeps normals perpendicular under uneven scale. A scale of (2, 1,
        // 1) gives a diagonal of (0.5, 1, 1), whereas the model matrix itself would tilt them. The
        // nine values are listed column by column, as OpenGL expects.
        Matrix4x4 nm = model.inverse().transpose();
        const float n3[9] = {nm(0, 0), nm(1, 0), nm(2, 0), nm(0, 1), nm(1, 1),
                             nm(2, 1), nm(0, 2), nm(1, 2), nm(2, 2)};
        UniformMatrix3(p, p.normalMatrix, n3);
    }
    const Material::DrawValues& v = m.drawValues();
    Uniform4(p, p.color, v.color.r, v.color.g, v.color.b, v.color.a);
    Uniform4(p, p.mainTexST, v.mainTexST.x, v.mainTexST.y, v.mainTexST.z, v.mainTexST.w);
    if (p.lightDir >= 0) {
        Uniform1(p, p.metallic, v.metallic);
        Uniform1(p, p.glossiness, std::clamp(v.glossiness, 0.0f, 1.0f));
    }
    // Added colour fades to nothing in fog rather than to the fog colour.
    const Color fog = s.blend == BlendMode::Additive ? Color::black() : m_camera.fogColor;
    Uniform3(p, p.fogColor, fog.r, fog.g, fog.b);
}

void GLDevice::DrawMesh(const Mesh& mesh, int subMesh, const Material& material, const Matrix4x4& model) {
    const Shader* s = material.shader().get();
    if (!s || s->kind != ShaderKind::Surface || mesh.vertexCount() == 0) return;
    const GLProgram* p = m_programs.For(*s);
    if (!p) return;
    // Done ahead of the sub-mesh check, since the ranges it tests are filled in by the upload.
    GpuMesh* g = Upload(mesh, s == m_guiShader);
    if (!g || subMesh < 0 || static_cast<size_t>(subMesh) >= g->subMeshes.size()) return;
    const auto& range = g->subMeshes[static_cast<size_t>(subMesh)];
    if (range.count == 0) return;

    // Fetched before the bind further down, because an upload in here can change the bound
    // texture.
    const GLuint tex = s->textured ? TextureFor(material.drawValues().mainTexture) : m_white;
    UseProgram(p->id);
    SetSurfaceUniforms(*p, material, model);
    BindTexture(tex);
    SetBlend(s->blend);
    SetDepth(!m_noDepth && s->zTest, s->zWrite && !m_noDepth);
    SetCull(s->cullBack);
    // A mirroring transform turns the winding around.
    Matrix4x4 m3 = model;
    m3.SetColumn(3, {0, 0, 0, 1});
    // The sign of the determinant decides: a scale of (-1, 1, 1) gives -1 and makes
    // counter-clockwise the front, while (-1, -1, 1) gives 1 and changes nothing.
    SetFrontFace(m3.determinant() < 0);
    BindVertexArray(g->vao);
    // The range's offset becomes bytes here: index 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.offset * sizeof(uint32_t)));
    ++m_counters.draws;
}

void GLDevice::DrawSky(const Material& material) {
    const Shader* s = material.shader().get();
    if (!s || s->kind != ShaderKind::Sky) return;
    const GLProgram* p = m_programs.For(*s);
    if (!p) return;
    UseProgram(p->id);
    // Directions only: the view without its translation.
    Matrix4x4 view = m_camera.view;
    view.SetColumn(3, {0, 0, 0, 1});
    // Leads from clip space back to world directions, so each corner of the full-screen triangle
    // can be turned into a viewing direction.
    Matrix4x4 inv = (m_camera.projection * view).inverse();
    UniformMatrix4(*p, p->invViewProj, inv);
    auto col4 = [&](GLint loc, const char* name) {
        Color c = material.GetColor(name);
        Uniform4(*p, loc, c.r, c.g, c.b, c.a);
    };
    col4(p->skyColor, "_SkyColor");
    col4(p->horizonColor, "_HorizonColor");
    col4(p->groundColor, "_GroundColor");
    Uniform1(*p, p->exponent, material.GetFloat("_Exponent"));
    DrawFullScreenTriangle();
}

// Draws source over the current viewport, with the plain copy shader if the material brings none.
// Surface shaders go through DrawMesh with a quad, other kinds through the full-screen triangle;
// sky shaders are refused, as DrawSky handles them.
void GLDevice::Blit(Texture* source, const Material* material) {
    static const std::shared_ptr<Shader> kCopy = Shader::Find("Hidden/BlitCopy");
    const Shader* s = material && material->shader() ? material->shader().get() : kCopy.get();
    if (s->kind == ShaderKind::Sky) return;
    if (s->kind == ShaderKind::Surface) {
        // Any surface shader: a quad filling the viewport, the source as its main texture.
        auto m = Material::Create(*material);
        m->SetMainTexture(source ? source->SharedAs<Texture>() : nullptr);
        if (source && !m->mainTexture()) return;
        CameraState saved = m_camera;
        // The quad's corners run from -1 to 1, so this relies on the default camera leaving
        // positions as they are. White ambient light stands in for the scene's lighting.
        m_camera = CameraState{};
        m_camera.ambientSky = m_camera.ambientEquator = m_camera.ambientGround = Color::white();
        // Both bumps are needed: this one loads the temporary camera into the program, the one
        // after the draw brings the real camera back.
        ++m_cameraStamp;
        // Overrides the shader's own depth settings in DrawMesh, so the quad neither is hidden by
        // existing depth nor writes any.
        m_noDepth = true;
        DrawMesh(*m_quad, 0, *m, Matrix4x4::identity());
        m_noDepth = false;
        m_camera = saved;
        ++m_cameraStamp;
        return;
    }
    const GLProgram* p = m_programs.For(*s);
    if (!p) return;
    GLuint tex = TextureFor(source);
    UseProgram(p->id);
    BindTexture(tex);
    Uniform1i(*p, p->mainTex, 0);
    if (source && source->width() > 0 && source->height() > 0) {
        // The size of one texel in uv units: a 256 x 128 source gives 0.00390625 and 0.0078125.
        const float v[2] = {1.0f / static_cast<float>(source->width()),
                            1.0f / static_cast<float>(source->height())};
        if (Keep(*p, p->texelSize, v, 2)) glUniform2f(p->texelSize, v[0], v[1]);
    }
    if (material) {
        Uniform1(*p, p->blurSize, material->GetFloat("_BlurSize"));
        Uniform1(*p, p->saturation, material->GetFloat("_Saturation"));
    }
    UniformMatrix4(*p, p->invViewProj, Matrix4x4());
    DrawFullScreenTriangle();
}

bool GLDevice::ReadPixels(RenderTexture* from, const RectInt& block, std::vector<Color32>& out) {
    if (block.width <= 0 || block.height <= 0) return false;
    GpuTarget* t = from ? TargetFor(*from) : &m_screen;
    if (!t || !t->fbo) return false;
    // Starts as opaque black. A block wholly outside the target is returned like this with true;
    // false is kept for an empty block or a target that could not be made.
    out.assign(static_cast<size_t>(block.width) * static_cast<size_t>(block.height), Color32(0, 0, 0, 255));
    // Only the part inside the target is read; the rest stays black.
    int x0 = std::max(block.x, 0), y0 = std::max(block.y, 0);
    int x1 = std::min(block.x + block.width, t->width), y1 = std::min(block.y + block.height, t->height);
    if (x1 <= x0 || y1 <= y0) return true;
    std::vector<Color32> part(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, part.data());
    // Binding GL_FRAMEBUFFER sets both the read and the draw side, which undoes the read binding
    // above.
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFbo);
    // Copies row by row to the place in the block. For x = -2 and width 4 on a wide target, x0 is
    // 0 and x1 is 2, so each row's two pixels land in columns 2 and 3.
    for (int y = y0; y < y1; ++y)
        std::copy_n(part.begin() + static_cast<ptrdiff_t>(y - y0) * (x1 - x0), x1 - x0,
                    out.begin() + static_cast<ptrdiff_t>(y - block.y) * block.width + (x0 - block.x));
    return true;
}

void GLDevice::Present() {
    if (!m_surface->hasWindow()) {
        // With no window to swap, the flush is what hands the queued commands to the driver.
        glFlush();
        return;
    }
    int w = 0, h = 0;
    m_surface->DrawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches the off-screen image to the window's drawable size, which may differ from it. The
    // scissor test would clip this copy, and Clear leaves it off.
    glBlitFramebuffer(0, 0, m_screen.width, m_screen.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, m_boundFbo);
    m_surface->Swap();
}

void GLDevice::Release(int id) {
    // Makes no GL call, so it needs no current context; the lock guards the list against
    // FreeReleased.
    std::lock_guard<std::mutex> lock(m_releaseMutex);
    m_released.push_back(id);
}

void GLDevice::FreeReleased() {
    std::vector<int> ids;
    {
        std::lock_guard<std::mutex> lock(m_releaseMutex);
        // The lock is held for the swap alone, so a Release on another thread does not wait for
        // the deletions.
        ids.swap(m_released);
    }
    // An id is looked up in each of the three maps because the list does not say what kind of
    // object it was; one that was never uploaded matches nothing.
    for (int id : ids) {
        if (auto it = m_meshes.find(id); it != m_meshes.end()) {
            if (it->second.vao == m_state.vao) m_state.vao = ~0u;  // names are reused
            glDeleteBuffers(kSlotCount, it->second.buffers);
            glDeleteBuffers(1, &it->second.ebo);
            glDeleteVertexArrays(1, &it->second.vao);
            m_meshes.erase(it);
        }
        if (auto it = m_textures.find(id); it != m_textures.end()) {
            if (it->second.tex == m_state.texture) m_state.texture = ~0u;
            glDeleteTextures(1, &it->second.tex);
            m_textures.erase(it);
        }
        if (auto it = m_targets.find(id); it != m_targets.end()) {
            FreeTarget(it->second);
            m_targets.erase(it);
        }
    }
}

}  // namespace engine::render
