// The GUI pass of the frame: replays the frame's input to every component's OnGUI as GUI events
// (Event.h), top-most component first, then paints, and draws what was painted over the cameras'
// picture, lowest depth last (on top). Components that use the layout step get a Layout event
// before each event. A press that no control takes drops the keyboard focus.
#pragma once

#include <vector>

#include "engine/gui/GUIState.h"

namespace engine {

class Engine;

class GUIPass {
public:
    // Hooks the pass into the engine's GUI phase and starts it afresh (the engine does this).
    static void Install(Engine& engine);
    // Lets go of the skin, the fonts and the pass's state (engine stop).
    static void Shutdown();
    static void Run();

    // Every quad of the last paint in drawing order (screen GUI pixels); for checks that need no pictures.
    static const std::vector<detail::GUIQuad>& LastPaint();
};

}  // namespace engine
