#include "engine/nav/NavSystem.h"

#include "engine/nav/NavInternal.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"

namespace engine::nav {

void NavSystem::Install(Engine& engine) {
    // Meshes belong to the surfaces of the old world; none survives an engine restart.
    Meshes().clear();
    engine.AddHook(FramePhase::AfterFixedSteps, [] { Step(Time::deltaTime()); });
}

}  // namespace engine::nav
