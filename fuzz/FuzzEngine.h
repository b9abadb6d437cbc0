// A headless engine for fuzz targets: no rendering, a manual clock, a data folder of its own under
// /tmp that is removed when the run ends. Made once, on the first input.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/Debug.h"
#include "engine/scene/Engine.h"

namespace fuzzsupport {

inline engine::Engine& HeadlessEngine(const char* name) {
    static std::string dir;
    static engine::Engine* engine = [name] {
        std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
        engine::EngineOptions o;
        o.headless = true;
        o.noRender = true;
        o.manualClock = true;
        if (::mkdtemp(pattern.data())) {
            dir = pattern;
            o.userDir = dir;
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            });
        }
        auto* e = new engine::Engine(o);
        engine::Debug::SetMirrorToStderr(false);
        return e;
    }();
    return *engine;
}

}  // namespace fuzzsupport
