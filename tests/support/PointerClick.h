// Presses on widgets the way a player does. The point is the middle of the widget's rectangle as
// the layout pass placed it; the press goes through the event system's raycast, so a covered, dead
// or misplaced widget fails where a direct call of its handler would pass. EngineFixture::Click
// drives the frames; these are the checks it makes, for tests that need them on their own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

namespace testsupport {

// "Root/Child/Leaf" for messages.
std::string PathOf(const engine::GameObject* go);

// The screen point (pixels, y up) at a fraction of a widget's rectangle after a layout pass:
// (0.5, 0.5) is its middle, (0, 0) its lower left corner.
engine::Vector2 WidgetPoint(engine::GameObject* widget, engine::Vector2 at = {0.5f, 0.5f});

// What a press at a screen point reaches: the nearest object up the tree from the top-most raycast
// target that handles a press or a click, as the event system picks it; none when nothing does.
engine::GameObject* PressTarget(engine::Vector2 screen);

// Success when a press at that point of the widget reaches the widget itself; otherwise a failure
// that says what covers it or that nothing takes the press (no event system, no handler).
::testing::AssertionResult PressReaches(engine::GameObject* widget, engine::Vector2 at = {0.5f, 0.5f});

}  // namespace testsupport
