// Headless OpenGL: an EGL display on Mesa's surfaceless platform and an OpenGL (not ES) 3.3 core
// context without any surface; the device draws into framebuffer objects only.
#include <epoxy/egl.h>
#include <fmt/format.h>

#include <cstring>

#include "engine/render/GLSurface.h"

namespace engine::render {

namespace {

// Matches whole names in a space-separated list: "EGL_KHR_image" is not found in
// "EGL_KHR_image_base", because the character after the match is '_'. A null list, which
// eglQueryString returns on failure, counts as empty.
bool HasToken(const char* list, const char* token) {
    if (!list) return false;
    size_t n = std::strlen(token);
    for (const char* p = list; (p = std::strstr(p, token)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

class EglSurface : public GLSurface {
public:
    EglSurface(EGLDisplay d, EGLContext c, std::string version)
        : m_display(d), m_context(c), m_version(std::move(version)) {}
    ~EglSurface() override {
        // Unbinds first: a context that is still current would only be marked for deletion and
        // live on.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        // The display stays initialised for the next engine of the process: terminating it
        // unloads Mesa's driver, and initialising it again costs more than keeping it.
        eglReleaseThread();
    }
    std::string Describe() const override { return "EGL " + m_version + " surfaceless (off-screen)"; }
    bool hasWindow() const override { return false; }
    void DrawableSize(int& w, int& h) const override { w = h = 0; }

private:
    EGLDisplay m_display;
    EGLContext m_context;
    std::string m_version;
};

}  // namespace

std::unique_ptr<GLSurface> CreateEglSurface(std::string& error) {
    // Client extensions are asked for without a display, because they decide whether the platform
    // call below may be used at all.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasToken(clientExt, "EGL_MESA_platform_surfaceless") ||
        !HasToken(clientExt, "EGL_EXT_platform_base")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "cannot initialise the surfaceless EGL display";
        return nullptr;
    }
    // Reads the EGL error before the clean-up calls, which would overwrite it. Use it only once
    // the display is initialised.
    auto fail = [&](const char* what) {
        error = fmt::format("{} (EGL error {:#x})", what, eglGetError());
        eglTerminate(display);
        eglReleaseThread();
        return nullptr;
    };
    // Contexts are created for the API bound to the thread, and that is OpenGL ES by default, so
    // this must come before eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot provide desktop OpenGL");
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, hence the test of the count. A display with
    // EGL_KHR_no_config_context can still make a context without any configuration, which is
    // enough when no surface is ever bound.
    if (!eglChooseConfig(display, configAttrs, &config, 1, &count) || count < 1) {
        if (!HasToken(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context"))
            return fail("no EGL configuration for OpenGL");
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                   3,
                                   EGL_CONTEXT_MINOR_VERSION,
                                   3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) return fail("cannot create an OpenGL 3.3 core context");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // The context goes before fail terminates the display it belongs to.
        eglDestroyContext(display, context);
        return fail("cannot make the context current without a surface");
    }
    return std::make_unique<EglSurface>(display, context,
                                        std::to_string(major) + "." + std::to_string(minor));
}

}  // namespace engine::render
