// The transform of a UI object: a rectangle placed inside its parent's rectangle by anchors (as
// fractions of the parent), a pivot (as a fraction of itself), the pivot's offset from the anchors
// (anchoredPosition) and the size beyond the anchors' span (sizeDelta). Units are canvas units; the
// root canvas maps them onto screen pixels (y up). An object gets one by AddComponent<RectTransform>
// while it has no children: it takes the plain transform's place, keeping parent and pose.
#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // In this object's own space, relative to the pivot.
    Rect rect() const;
    // The lower left and upper right edges' distances from the lower left and upper right anchors.
    Vector2 offsetMin() const {
        return anchoredPosition - Vector2(sizeDelta.x * pivot.x, sizeDelta.y * pivot.y);
    }
    Vector2 offsetMax() const {
        return anchoredPosition + Vector2(sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y));
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretches to the parent's rectangle, inset by nothing.
    void Stretch();
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Lower left, upper left, upper right, lower right, in world space (screen pixels under an
    // overlay canvas).
    void GetWorldCorners(Vector3 out[4]) const;
    // The world corners' bounding rectangle (x, y lower left).
    Rect WorldRect() const;

    // Places the pivot in the parent from the rect values (ancestors first); the toolkit calls it
    // before layout, raycasts and drawing.
    void SyncPlacement() const;

private:
    Rect ParentRect() const;
};

}  // namespace engine
