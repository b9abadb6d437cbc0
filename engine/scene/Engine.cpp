#include "engine/scene/Engine.h"

#include <chrono>
#include <thread>

#include "engine/gui/GUIPass.h"
#include "engine/input/Input.h"
#include "engine/input/InputSdl.h"
#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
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

Engine::Engine(EngineOptions options) : m_options(std::move(options)) {
    s_instance = this;
    if (m_options.headless || m_options.mirrorLog) Debug::SetMirrorToStderr(true);
    if (!m_options.resources.empty()) Resources::SetRoot(m_options.resources);
    if (!m_options.userDir.empty()) Application::SetPersistentDataPath(m_options.userDir);
    Application::ResetQuit();
    Time::UseManualClock(m_options.manualClock);
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    Prefs::Open(Application::persistentDataPath() / "prefs.json");
    Settings::Clear();
    Settings::LoadFile(Application::persistentDataPath() / Settings::kFileName);
    for (const auto& [key, value] : m_options.settings) Settings::Set(key, value);
    if (!SceneManager::LoadBuildList())
        Debug::LogWarning("no scene build list (scenes/build) in the resources");
    m_render = render::RenderSystem::Create(*this, m_options);
    InputSdl::Connect();
    EventSystem::Install(*this);
    CanvasSystem::Install(*this);
    GUIPass::Install(*this);
}

Engine::~Engine() {
    World::Get().ForEachBehaviour([](Component& c) { c.OnApplicationQuit(); });
    RunHooks(FramePhase::Quit);
    Tween::KillAll();
    World::Get().Clear();
    Physics::Reset();
    GUIPass::Shutdown();
    InputSdl::Disconnect();
    Template::ClearCache();
    SceneManager::Reset();
    Prefs::Close();
    if (s_instance == this) s_instance = nullptr;
    Debug::SetMirrorToStderr(false);
}

bool Engine::LoadStartScene() {
    const auto& list = SceneManager::BuildList();
    if (list.empty()) {
        Debug::LogError("the build list has no scenes");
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
    while (!Application::IsQuitRequested()) {
        if (m_options.frames >= 0 && m_framesRun >= m_options.frames) break;
        Frame();
        int fps = Application::targetFrameRate();
        if (Time::IsManualClock()) {
            Time::AdvanceManualClock(fps > 0 ? 1.0 / fps : 1.0 / 60.0);
            continue;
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
