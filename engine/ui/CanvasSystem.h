// Runs the canvases each frame: scalers, rect placement, layout, and drawing every active graphic
// over the cameras' picture (after the scene, before the immediate-mode GUI pass), canvases in
// sorting order and each canvas's objects in tree order. RectMask2D clips what is under it.
#pragma once

#include <vector>

#include "engine/gui/GUIState.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Engine;
class Canvas;
class Graphic;

class CanvasSystem {
public:
    // Hooks the canvases into the engine's frame (the engine does this).
    static void Install(Engine& engine);
    // Active root canvases, lowest sorting order first.
    static std::vector<Canvas*> RootCanvases();
    // Places every rect transform and rebuilds layouts now (also done each frame before drawing).
    static void UpdateCanvases();
    // Every quad of the last drawing, in order (screen GUI pixels); for checks without pictures.
    static const std::vector<detail::GUIQuad>& LastPaint();
    static void Draw();

    // The graphics in drawing order (last on top) with the clip each is drawn under (GUI pixels),
    // as of the last drawing or CollectDrawOrder; raycasts read it.
    struct Drawn {
        Ref<Graphic> graphic;
        bool clipped = false;
        Rect clip;
    };
    static const std::vector<Drawn>& DrawOrder();
    static void CollectDrawOrder();
};

}  // namespace engine
