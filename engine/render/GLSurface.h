// Where the GL device's context lives: an SDL2 window (a real screen) or an EGL surfaceless
// context on Mesa (off-screen, no display server needed). Creating one makes its OpenGL 3.3 core
// context current on the calling thread.
#pragma once

#include <memory>
#include <string>

namespace engine::render {

class GLSurface {
public:
    virtual ~GLSurface() = default;
    virtual std::string Describe() const = 0;
    // Whether there is a window to show frames in.
    virtual bool hasWindow() const = 0;
    // Size of the window's drawable area in pixels (0 x 0 off-screen).
    virtual void DrawableSize(int& width, int& height) const = 0;
    virtual void Swap() {}
    // Window events: quit requests, resizes; the rest goes to the window's event listener.
    virtual void PumpEvents() {}
};

// None (with the reason in `error`) when it cannot be had.
std::unique_ptr<GLSurface> CreateEglSurface(std::string& error);
std::unique_ptr<GLSurface> CreateSdlWindow(int width, int height, std::string& error);

}  // namespace engine::render
