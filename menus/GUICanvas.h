// The touch-control layout applied to the match canvas's widgets: each control's record gives its
// anchored position (by anchor kind), its size, opacity, style and backing. The editor that moves
// the controls by hand builds on these; without it they apply the records plainly.
#pragma once

#include <memory>
#include <string_view>

#include "core/ButtonData.h"
#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"

class GUICanvas {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static std::shared_ptr<engine::Texture2D> tEyeHide, sRound;

    // Loads the editor's two pictures, once.
    static void InitTextures();
    // Applies every key and bar record to its widget under the match canvas.
    static void UpdateButtons();
    // Applies one record to one widget; nothing without a widget.
    static void UpdateButton(const GameClass::ButtonData& b, GameObject* go);
    // The widget of a key or bar record by the names the match canvas uses; none when missing.
    static GameObject* FindWidget(const GameClass::ButtonData& b);
    static void UpdateAlpha(GameObject* go, int val);
    static void UpdateStyle(GameObject* go, int val);
    static void UpdateBack(GameObject* go, int val);
};
