// Automatic layout: layout elements (minimum, preferred and flexible sizes; text and images give
// theirs), horizontal, vertical and grid groups placing their children from the upper left, and the
// content size fitter sizing an object to its preferred size. The canvas system rebuilds every
// layout each frame before raycasts and drawing; LayoutRebuilder does it at once on request.
#pragma once

#include "engine/gui/TextLayout.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    // -1: not given (the object's graphics or group decide).
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

struct Padding {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Places the children inside this object's rectangle.
    virtual void SetLayout(RectTransform& self) = 0;
    // Sizes this group wants for its children: axis 0 width, 1 height.
    virtual float Preferred(RectTransform& self, int axis) = 0;
    virtual float Minimum(RectTransform& self, int axis) { return Preferred(self, axis); }
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    void SetLayout(RectTransform& self) override;
    float Preferred(RectTransform& self, int axis) override;
    float Minimum(RectTransform& self, int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : m_main(mainAxis) {}
    int m_main;

private:
    float Sum(RectTransform& self, int axis, bool minimum);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

// Cells of one size, row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout(RectTransform& self) override;
    float Preferred(RectTransform& self, int axis) override;

private:
    int Columns(RectTransform& self, int count);
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

class LayoutUtility {
public:
    // An object's layout sizes (axis 0 width, 1 height), from its layout element, group or graphics.
    static float GetMinSize(RectTransform& rt, int axis);
    static float GetPreferredSize(RectTransform& rt, int axis);
    static float GetFlexibleSize(RectTransform& rt, int axis);
};

class LayoutRebuilder {
public:
    // Sizes fitters and places group children under `root`, top down.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
