// Connector lines on a canvas between two places, each either a canvas widget or a point of the 3D
// world as the main camera sees it, with a dot at either end; the attachment editor joins its slot
// panels to the weapon's bones with them. The live lines are kept in `lolist` and refreshed each
// frame by whoever draws them. As a component it draws a demonstration line on the menu canvas.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/EngineNames.h"
#include "core/MoneyUI.h"
#include "engine/render/Camera.h"

class UILine : public Component {
public:
    using LineObject = GameClass::LineObject;
    static std::unique_ptr<std::vector<std::shared_ptr<LineObject>>> lolist;

    static void ResetStatic();
    void Awake() override;
    void Update() override;

    // A white line of thickness 4 under `parent` from `trStart` to `trEnd`; a `useCanvas` flag says
    // that end is a widget (its own screen position), else a world point seen by the main camera.
    static std::shared_ptr<LineObject> Create(Transform* trStart, Transform* trEnd, bool useCanvasStart,
                                              bool useCanvasEnd, Transform* parent);
    static void SetLineData(const std::shared_ptr<LineObject>& lo, int height, Color c);
    static void SetLineStart(const std::shared_ptr<LineObject>& lo, std::shared_ptr<engine::Texture2D> tex,
                             int size, Color c);
    static void SetLineEnd(const std::shared_ptr<LineObject>& lo, std::shared_ptr<engine::Texture2D> tex,
                           int size, Color c);
    // Degrees from `a` to `b`, negative when `b` turns clockwise from `a`.
    static float AngleBetweenVector2(Vector2 a, Vector2 b);
    static void AddToList(const std::shared_ptr<LineObject>& lo);
    static void ClearList();
    static void UpdateList();
    static void UpdateLine(const std::shared_ptr<LineObject>& lo);
    // The camera world ends are seen through: the main one, else the menu's.
    static engine::Camera* ScreenCamera();
};
