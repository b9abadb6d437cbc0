// Automatic layout for GUI controls: an area (a group at a rectangle, clipped to it) in which
// controls are stacked from the top, each as wide as the area unless given a width, as tall as its
// style's fixed height unless given a height. Outside any area the whole screen is the area.
#pragma once

#include <initializer_list>

#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"

namespace engine {

struct GUILayoutOption {
    enum class Kind { Width, Height };
    Kind kind;
    float value;
};

class GUILayout {
public:
    static GUILayoutOption Width(float width) { return {GUILayoutOption::Kind::Width, width}; }
    static GUILayoutOption Height(float height) { return {GUILayoutOption::Kind::Height, height}; }

    // Controls until EndArea are laid out inside `screenRect` (in the coordinates of the current group).
    static void BeginArea(const Rect& screenRect);
    static void EndArea();

    static float HorizontalSlider(float value, float leftValue, float rightValue,
                                  std::initializer_list<GUILayoutOption> options = {});
    static float HorizontalSlider(float value, float leftValue, float rightValue, const GUIStyle& slider,
                                  const GUIStyle& thumb, std::initializer_list<GUILayoutOption> options = {});
    static float VerticalSlider(float value, float topValue, float bottomValue,
                                std::initializer_list<GUILayoutOption> options = {});
    static float VerticalSlider(float value, float topValue, float bottomValue, const GUIStyle& slider,
                                const GUIStyle& thumb, std::initializer_list<GUILayoutOption> options = {});

    // The next rectangle of the layout for a control `width` x `height` (0: as the area / the
    // style's default), after the options.
    static Rect GetRect(float width, float height, std::initializer_list<GUILayoutOption> options);

    // Height of a vertical slider given no height.
    static constexpr float kDefaultVerticalSliderHeight = 100;
};

}  // namespace engine
