// A headless engine on a manual clock for tests: load a scene (from the build list or from JSON
// text), step frames, inject input, read what the debug log said.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/io/Debug.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Engine.h"
#include "tests/support/TempDir.h"

namespace engine {
class GameObject;
}

namespace testsupport {

struct LogLine {
    std::string message;
    engine::LogType type;
    float time;  // game time when it was written
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the engine (SetUp does it; call again after changing options to restart).
    void StartEngine();
    void StopEngine();

    // One frame after advancing the manual clock by dt seconds.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Frames of dt until game time has advanced by at least `seconds`.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    bool LoadScene(const std::string& nameOrPath);
    // Replaces the active scene by one built from {"objects": [...]} text.
    void LoadSceneJson(const std::string& json, const std::string& name = "test");

    void PressKey(engine::KeyCode key) { engine::Input::QueueKeyDown(key); }
    // A player's click on a widget: the pointer goes down at the widget's point (a fraction of its
    // rectangle after layout, the middle by default) in one frame and up in the next, through the
    // event system. Fails the test, pressing nothing, when the press would reach no handler or
    // another widget (see PressReaches).
    void Click(engine::GameObject* widget, engine::Vector2 at = {0.5f, 0.5f});
    void Click(std::string_view path, engine::Vector2 at = {0.5f, 0.5f});
    void ReleaseKey(engine::KeyCode key) { engine::Input::QueueKeyUp(key); }

    // Restarts the engine drawing off-screen at w x h; false when this machine has no OpenGL (the
    // caller skips the test then).
    bool StartPictureEngine(int width, int height);
    // Writes a PNG of the screen's current picture into the build folder's "pictures", for a person
    // to look at.
    static void SavePng(const engine::Texture2D& shot, const std::string& fileName);

    bool Logged(const std::string& part) const;
    const LogLine* FindLog(const std::string& part) const;

    engine::EngineOptions options;
    std::unique_ptr<TempDir> userDir;
    std::unique_ptr<engine::Engine> engine;
    std::vector<LogLine> log;

private:
    int m_logToken = 0;
};

}  // namespace testsupport
