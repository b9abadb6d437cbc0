// The engine object and its frame loop. One frame, in order:
//   input events -> Start of new components -> fixed steps (FixedUpdate, then the character motors, then the
//   physics hook) as many as game time needs -> after the fixed steps (physics interpolation) -> Update ->
//   routines -> LateUpdate -> tweens -> animation -> render -> GUI pass (GUIPass.h) -> end of frame (routines
//   waiting for it, deferred destroys, scene loads).
// Facilities that come with their own step (physics, tweens, animation, rendering, the GUI pass,
// audio at the end of the frame) register a hook for their phase. Run() honours Application's
// target frame rate in every mode, so timed steps and time-outs behave as in a window; tests step
// frames on a manual clock.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace render {
class RenderSystem;
}

enum class FramePhase {
    Input,
    Physics,
    Tweens,
    Animation,
    Render,
    GUI,
    EndOfFrame,
    Quit,
    AfterFixedSteps,
    Motors
};

struct EngineOptions {
    bool headless = false;
    bool noRender = false;
    bool manualClock = false;
    // Each frame moves the clock on by exactly one frame at the frame cap, however long it took, and
    // frames are still paced to the cap: a scripted run shows the same at each frame on a slow
    // machine as on a fast one.
    bool steppedClock = false;
    int frames = -1;  // stop after this many frames; -1 runs until quit
    std::filesystem::path userDir;
    std::filesystem::path resources;
    std::vector<std::string> exec;
    // Settings given on the command line; they win over the data folder's settings file.
    std::vector<std::pair<std::string, std::string>> settings;
    bool mirrorLog = false;
    // Screen (window or off-screen surface) size in pixels; 0 keeps Screen's default.
    int width = 0;
    int height = 0;
    // Where the client writes a PNG of the last frame when it stops; empty for none.
    std::filesystem::path screenshot;
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Instance() { return s_instance; }
    const EngineOptions& options() const { return m_options; }

    // Loads the first scene of the build list; false when there is none.
    bool LoadStartScene();
    // One frame.
    void Frame();
    // Frames until quit or the frame limit; returns the exit code.
    int Run();
    int framesRun() const { return m_framesRun; }

    // A replaceable step of the frame (for example the GUI pass), or an extra one.
    int AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(int token);

private:
    class QuitSignals;
    void RunHooks(FramePhase phase);

    EngineOptions m_options;
    int m_framesRun = 0;
    int m_nextHook = 1;
    std::map<int, std::pair<FramePhase, std::function<void()>>> m_hooks;
    std::unique_ptr<QuitSignals> m_quitSignals;      // from the first Run until the preferences are saved
    std::unique_ptr<render::RenderSystem> m_render;  // last member: goes after the world is cleared
    static Engine* s_instance;
};

}  // namespace engine
