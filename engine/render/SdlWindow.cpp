// The windowed surface: an SDL2 window with an OpenGL 3.3 core context. Frames are drawn
// off-screen and copied into the window at Present, so screenshots read the same picture in a
// window as off-screen.
#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/io/Application.h"
#include "engine/render/GLSurface.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

// Last: it brings in Xlib, whose macros (None, Status, ...) would break the headers above.
#include <SDL_syswm.h>

namespace engine::render {

namespace {

std::function<void(const SDL_Event&)> g_listener;
bool g_open = false;
// The open window's size (Window::Size), taken again whenever SDL says it changed.
int g_width = 0, g_height = 0;

// The window's size as the X server has it. With no window manager running (a bare X server such as
// Xvfb) nobody carries out a full-screen request, yet SDL then reports the desktop's size; the
// server's own figure keeps the drawing and the pointer on the window's real pixels. libX11 is the
// one SDL has loaded already.
bool X11Size(SDL_Window* w, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    using GetAttributes = Status (*)(Display*, ::Window, XWindowAttributes*);
    static const auto kGet = [] {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!x11) x11 = dlopen("libX11.so.6", RTLD_NOW);
        return x11 ? reinterpret_cast<GetAttributes>(dlsym(x11, "XGetWindowAttributes")) : nullptr;
    }();
    XWindowAttributes a{};
    if (!kGet || !kGet(info.info.x11.display, info.info.x11.window, &a) || a.width < 1 || a.height < 1)
        return false;
    width = a.width;
    height = a.height;
    return true;
}

class SdlWindow : public GLSurface {
public:
    SdlWindow(SDL_Window* w, SDL_GLContext c) : m_window(w), m_context(c) {
        g_open = true;
        // The resolution asked for is the scene's (Screen::sceneWidth); the window keeps its size, and
        // its full screen is the desktop's, so the monitor's mode is never changed.
        Screen::SetResolutionHandler([w](int, int, bool fullscreen) {
            SDL_SetWindowFullscreen(w, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        });
    }
    ~SdlWindow() override {
        Screen::SetResolutionHandler(nullptr);
        g_open = false;
        g_width = g_height = 0;
        SDL_GL_DeleteContext(m_context);
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::string Describe() const override {
        return std::string("SDL2 window (") + SDL_GetCurrentVideoDriver() + ")";
    }
    bool hasWindow() const override { return true; }
    void DrawableSize(int& w, int& h) const override {
        if (!X11Size(m_window, w, h)) SDL_GL_GetDrawableSize(m_window, &w, &h);
    }
    // Takes the window's size again, for Window::Size.
    void TakeSize() const {
        if (!X11Size(m_window, g_width, g_height)) SDL_GetWindowSize(m_window, &g_width, &g_height);
    }
    void Swap() override { SDL_GL_SwapWindow(m_window); }
    void PumpEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) Application::Quit();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                TakeSize();
                int w = 0, h = 0;
                DrawableSize(w, h);
                Screen::SetSize(w, h);
            }
            if (g_listener) g_listener(e);
        }
    }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context;
};

}  // namespace

void Window::SetEventListener(std::function<void(const SDL_Event&)> listener) {
    g_listener = std::move(listener);
}
bool Window::isOpen() {
    return g_open;
}

void Window::Size(SDL_Window* window, int& width, int& height) {
    if (g_open && window == SDL_GL_GetCurrentWindow() && g_width > 0) {
        width = g_width;
        height = g_height;
    } else {
        SDL_GetWindowSize(window, &width, &height);
    }
}

bool Window::HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

std::unique_ptr<GLSurface> CreateSdlWindow(int width, int height, std::string& error) {
    // Without a display SDL would try each display server first (and some of them complain on
    // stderr); its off-screen driver is what it ends up with. SDL_VIDEODRIVER still wins.
    if (!Window::HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL cannot open video: ") + SDL_GetError();
        return nullptr;
    }
    // Video and the GL library stay loaded for the rest of the process (one extra reference
    // each): closing the last window would otherwise unload the GL driver, and a later window
    // (tests make several) would load it all again.
    static const bool kKeptLoaded = [] {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        return SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)kKeptLoaded;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing happens off-screen
    SDL_Window* w =
        SDL_CreateWindow(Application::kProductName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        error = std::string("SDL cannot create a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
        error = std::string("SDL cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The frame loop paces itself (Application::targetFrameRate).
    SDL_GL_SetSwapInterval(0);
    auto surface = std::make_unique<SdlWindow>(w, c);
    surface->TakeSize();
    int dw = 0, dh = 0;
    surface->DrawableSize(dw, dh);
    Screen::SetSize(dw, dh);
    return surface;
}

}  // namespace engine::render
