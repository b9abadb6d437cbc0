// A headless engine for fuzz targets: no rendering, a manual clock, a data folder of its own under
// /tmp that is removed when the run ends. Made once, on the first input. EndOfFrame runs what the
// frame loop does last, so that targets which never step a whole frame still let go of what an
// input destroyed.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/io/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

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

// Routines waiting for the end of the frame, then the deferred destroys that are due. The clock
// stands still, so a destroy with a delay never comes due; its object goes with the target's own
// clean-up.
inline void EndOfFrame() {
    engine::World& w = engine::World::Get();
    w.ResumeRoutines(engine::detail::WaitPhase::EndOfFrame);
    w.ProcessDestroys();
}

// Every root object of the active scene but the target's own goes at once, so that inputs do not
// pile up objects or depend on each other.
inline void DestroyRootsExcept(std::initializer_list<const engine::GameObject*> keep) {
    std::vector<engine::GameObject*> extra;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        bool kept = false;
        for (const engine::GameObject* k : keep) kept |= root == k;
        if (!kept) extra.push_back(root);
    }
    for (engine::GameObject* go : extra) engine::Object::DestroyImmediate(go);
}

}  // namespace fuzzsupport
