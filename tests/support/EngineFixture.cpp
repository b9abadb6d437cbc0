/*
 * Runs an engine for a test case and drives it frame by frame, advancing a manual clock before
 * each frame. Setup fills in the options, starts collecting debug lines and then builds the
 * engine; teardown goes in reverse. The options outlive a restart, so a new engine takes whatever
 * they hold at that moment, with the same user folder. Clicks are queued as input and played out
 * by stepped frames.
 */
#include "tests/support/EngineFixture.h"

#include <fstream>

#include "engine/net/LoopbackOnly.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/support/Pictures.h"
#include "tests/support/PointerClick.h"

namespace testsupport {

void EngineFixture::SetUp() {
    // The test main turns it on already; a fixture used from another main must not go without it.
    engine::LoopbackOnly::Enable(true);
    userDir = std::make_unique<TempDir>();
    options.headless = true;
    options.noRender = true;
    options.manualClock = true;
    options.userDir = userDir->path();
    // Subscribed before the engine starts, so that lines written during startup reach `log` too.
    m_logToken =
        engine::Debug::Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            log.push_back({m, t, engine::Time::time()});
        });
    StartEngine();
}

void EngineFixture::TearDown() {
    StopEngine();
    // The subscriber holds `this`, so it must go before the fixture does; going after the engine
    // keeps shutdown lines in `log`.
    engine::Debug::Unsubscribe(m_logToken);
}

void EngineFixture::StartEngine() {
    // Without this, make_unique would build the new engine while the old one still existed.
    StopEngine();
    engine = std::make_unique<engine::Engine>(options);
    // Keep the test output readable; the lines are still collected in `log`.
    engine::Debug::SetMirrorToStderr(false);
}

void EngineFixture::StopEngine() {
    engine.reset();
}

void EngineFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        engine::Time::AdvanceManualClock(dt);
        engine->Frame();
    }
}

void EngineFixture::StepSeconds(float seconds, float dt) {
    float until = engine::Time::time() + seconds;
    // Whole frames only, so time can overshoot by up to one dt: 1 second at 0.4 takes three
    // frames. The guard ends the loop if dt is zero and time stands still.
    for (int guard = 0; engine::Time::time() < until && guard < 1000000; ++guard) Step(1, dt);
}

bool EngineFixture::LoadScene(const std::string& nameOrPath) {
    return engine::SceneManager::LoadSceneNow(nameOrPath);
}

void EngineFixture::LoadSceneJson(const std::string& json, const std::string& name) {
    auto j = engine::Json::parse(json);
    auto& scene = engine::World::Get().ReplaceActiveScene(name, "scenes/" + name, -1);
    engine::LoadContext ctx;
    engine::BuildObjects(j["objects"], nullptr, &scene, ctx);
}

bool EngineFixture::StartPictureEngine(int width, int height) {
    options.headless = true;
    options.noRender = false;
    options.width = width;
    options.height = height;
    StartEngine();
    return !engine::render::GraphicsDevice::Current().isNull();
}

void EngineFixture::SavePng(const engine::Texture2D& shot, const std::string& fileName) {
    WritePicture(shot, fileName);
}

void EngineFixture::Click(engine::GameObject* widget, engine::Vector2 at) {
    const ::testing::AssertionResult reaches = PressReaches(widget, at);
    EXPECT_TRUE(reaches);
    if (!reaches) return;
    const engine::Vector2 p = WidgetPoint(widget, at);
    engine::Input::QueueMouseMove(p);
    engine::Input::QueueMouseDown(p);
    Step();
    engine::Input::QueueMouseUp(p);
    Step();
}

void EngineFixture::Click(std::string_view path, engine::Vector2 at) {
    engine::GameObject* go = engine::GameObject::Find(path, true);
    EXPECT_NE(go, nullptr) << "no object " << path;
    if (go) Click(go, at);
}

const LogLine* EngineFixture::FindLog(const std::string& part) const {
    // Gives the oldest match. The pointer is into the vector, so a line logged later may
    // invalidate it.
    for (auto& l : log)
        if (l.message.find(part) != std::string::npos) return &l;
    return nullptr;
}

bool EngineFixture::Logged(const std::string& part) const {
    return FindLog(part) != nullptr;
}

}  // namespace testsupport
