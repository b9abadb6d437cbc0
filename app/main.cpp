// Entry point of the client: parses the command line, creates the engine, loads the start scene
// and runs frames until asked to stop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "core/Console.h"
#include "engine/input/Input.h"
#include "engine/io/Debug.h"
#include "engine/io/Settings.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl = ParseCommandLine(args);
    if (cl.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "client: %s\n%s", cl.error.c_str(), UsageText().c_str());
        return 2;
    }
    RegisterGame();
    engine::Engine engine(cl.options);
    for (const auto& key : UnknownSettingKeys())
        engine::Debug::LogWarningf("setting {} (from {}) is not one this client reads; see --help", key,
                                   engine::Settings::SourceOf(key));
    if (!engine.LoadStartScene()) return 1;
    // The --exec lines run through the console at the end of the first frame, once start-up has
    // created every component of the start scene.
    bool execDone = cl.options.exec.empty();
    engine.AddHook(engine::FramePhase::EndOfFrame, [&] {
        if (execDone) return;
        execDone = true;
        for (const auto& line : cl.options.exec) {
            engine::Debug::Logf("exec: '{}'", line);
            Console::Command(line);
        }
    });
    // Scripted clicks are queued at the end of the frame before theirs.
    engine.AddHook(engine::FramePhase::EndOfFrame, [&] {
        const int next = engine::Time::frameCount() + 1;
        for (const auto& c : cl.clicks) {
            const engine::Vector2 at(static_cast<float>(c.x),
                                     static_cast<float>(engine::Screen::height() - 1 - c.y));
            if (c.frame == next) {
                engine::Input::QueueMouseMove(at);
                engine::Input::QueueMouseDown(at);
            } else if (c.frame + 1 == next) {
                engine::Input::QueueMouseUp(at);
            }
        }
    });
    // Scripted keys likewise, and let go at the end of their last held frame.
    engine.AddHook(engine::FramePhase::EndOfFrame, [&] {
        const int next = engine::Time::frameCount() + 1;
        for (const auto& k : cl.keys) {
            if (k.frame == next) engine::Input::QueueKeyDown(k.key);
            if (k.frame + k.hold == next) engine::Input::QueueKeyUp(k.key);
        }
    });
    // Pictures of given frames, once each is drawn.
    engine.AddHook(engine::FramePhase::EndOfFrame, [&] {
        for (const auto& s : cl.shots)
            if (s.frame == engine::Time::frameCount()) engine::Screenshot::SaveScreen(s.file);
    });
    int code = engine.Run();
    if (!cl.options.screenshot.empty() && !engine::Screenshot::SaveScreen(cl.options.screenshot)) return 1;
    return code;
}
