#include "engine/scene/Engine.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/GUIPass.h"
#include "engine/input/Input.h"
#include "engine/input/InputSdl.h"
#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Tween.h"

namespace engine {

Engine* Engine::s_instance = nullptr;

// Ctrl-C and SIGTERM ask for the same orderly quit as the console's "quit": the loop stops at the
// end of the frame, and the engine then writes the last picture and saves the preferences. They stay
// caught until the engine is gone, so that an impatient second signal during that quit changes
// nothing instead of ending the client in the middle of the save; a third ends it at once, for a
// client that no longer gets out of its quit (a save held by a hung disk).
class Engine::QuitSignals {
public:
    QuitSignals() {
        s_count = 0;
        Catch(SIGINT, m_oldInt);
        Catch(SIGTERM, m_oldTerm);
    }
    ~QuitSignals() {
        sigaction(SIGINT, &m_oldInt, nullptr);
        sigaction(SIGTERM, &m_oldTerm, nullptr);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    static constexpr int kSignalsToEnd = 3;

    static void OnSignal(int sig) {
        const int n = s_count.fetch_add(1) + 1;
        if (n == 1) {
            Application::Quit();
        } else if (n >= kSignalsToEnd) {
            // Ends the process as the signal does by default, once this handler returns.
            struct sigaction sa {};
            sa.sa_handler = SIG_DFL;
            sigemptyset(&sa.sa_mask);
            sigaction(sig, &sa, nullptr);
            raise(sig);
        }
    }
    static void Catch(int sig, struct sigaction& old) {
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) return;  // started to ignore it (nohup, a background job)
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        // Either signal counts towards the end, whichever comes: neither interrupts the other.
        sigaddset(&sa.sa_mask, SIGINT);
        sigaddset(&sa.sa_mask, SIGTERM);
        sa.sa_flags = SA_RESTART;
        sigaction(sig, &sa, nullptr);
    }

    static inline std::atomic<int> s_count{0};
    static_assert(std::atomic<int>::is_always_lock_free, "counted in a signal handler");
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

Engine::Engine(EngineOptions options) : m_options(std::move(options)) {
    s_instance = this;
    Debug::SetEcho(m_options.headless || m_options.mirrorLog ? Debug::Echo::All : Debug::Echo::Problems);
    if (!m_options.resources.empty()) Resources::SetRoot(m_options.resources);
    if (!m_options.userDir.empty()) Application::SetPersistentDataPath(m_options.userDir);
    Application::ResetQuit();
    Time::UseManualClock(m_options.manualClock || m_options.steppedClock);
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    const bool dataWritable = Application::CheckDataFolder();
    Prefs::Open(Application::persistentDataPath() / "prefs.json", dataWritable);
    Settings::Clear();
    Settings::LoadFile(Application::persistentDataPath() / Settings::kFileName);
    for (const auto& [key, value] : m_options.settings) Settings::Set(key, value, "--set");
    std::error_code ec;
    if (!std::filesystem::is_directory(Resources::Root(), ec))
        Debug::LogErrorf("the resources folder {} does not exist", Resources::Root().string());
    else if (!SceneManager::LoadBuildList())
        Debug::LogWarningf("no scene build list (scenes/build.txt) in the resources folder {}",
                           Resources::Root().string());
    m_render = render::RenderSystem::Create(*this, m_options);
    InputSdl::Connect();
    EventSystem::Install(*this);
    CanvasSystem::Install(*this);
    GUIPass::Install(*this);
    Animator::Install(*this);
    nav::NavSystem::Install(*this);
    AudioSystem::Install(*this);
}

Engine::~Engine() {
    World::Get().ForEachBehaviour([](Component& c) { c.OnApplicationQuit(); });
    RunHooks(FramePhase::Quit);
    Tween::KillAll();
    World::Get().Clear();
    AudioSystem::Shutdown();
    Physics::Reset();
    GUIPass::Shutdown();
    InputSdl::Disconnect();
    Template::ClearCache();
    SceneManager::Reset();
    Prefs::Close();
    if (s_instance == this) s_instance = nullptr;
    Debug::SetMirrorToStderr(false);
    // Only now that the preferences are saved.
    m_quitSignals.reset();
}

bool Engine::LoadStartScene() {
    const auto& list = SceneManager::BuildList();
    if (list.empty()) {
        // A missing resources folder was reported when the engine started.
        std::error_code ec;
        if (std::filesystem::is_directory(Resources::Root(), ec))
            Debug::LogError("the scene build list (scenes/build.txt) names no scenes");
        return false;
    }
    return SceneManager::LoadSceneNow(list.front());
}

int Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    int token = m_nextHook++;
    m_hooks[token] = {phase, std::move(fn)};
    return token;
}

void Engine::RemoveHook(int token) {
    m_hooks.erase(token);
}

void Engine::RunHooks(FramePhase phase) {
    std::vector<std::function<void()>> due;
    for (auto& [token, h] : m_hooks)
        if (h.first == phase) due.push_back(h.second);
    for (auto& fn : due) fn();
}

void Engine::Frame() {
    World& w = World::Get();
    Time::BeginFrame();
    // The window's events are read first, so that they count in this frame.
    RunHooks(FramePhase::Input);
    Input::BeginFrame();
    w.RunStarts();
    while (Time::BeginFixedStep()) {
        w.ForEachAnswering(Callback::FixedUpdate, &Component::FixedUpdate);
        RunHooks(FramePhase::Motors);
        RunHooks(FramePhase::Physics);
        Time::EndFixedStep();
    }
    RunHooks(FramePhase::AfterFixedSteps);
    w.ForEachAnswering(Callback::Update, &Component::Update);
    w.ResumeRoutines(detail::WaitPhase::Update);
    w.ForEachAnswering(Callback::LateUpdate, &Component::LateUpdate);
    Tween::UpdateAll();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animation);
    RunHooks(FramePhase::Render);
    bool hasGuiPass = false;
    for (auto& [token, h] : m_hooks) hasGuiPass |= h.first == FramePhase::GUI;
    if (hasGuiPass)
        RunHooks(FramePhase::GUI);
    else
        w.ForEachAnswering(Callback::OnGUI, &Component::OnGUI);
    w.ResumeRoutines(detail::WaitPhase::EndOfFrame);
    w.ProcessDestroys();
    SceneManager::EndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    ++m_framesRun;
}

int Engine::Run() {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    if (!m_quitSignals) m_quitSignals = std::make_unique<QuitSignals>();
    while (!Application::IsQuitRequested()) {
        if (m_options.frames >= 0 && m_framesRun >= m_options.frames) break;
        Frame();
        int fps = Application::targetFrameRate();
        if (Time::IsManualClock()) {
            Time::AdvanceManualClock(fps > 0 ? 1.0 / fps : 1.0 / 60.0);
            if (!m_options.steppedClock) continue;
        }
        if (fps > 0) {
            next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
            auto now = clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else if (now - next > std::chrono::milliseconds(250))
                next = now;  // far behind (a long frame): don't try to catch up in a burst
        }
    }
    return 0;
}

}  // namespace engine
