// Slider and one-line input field of the retained-mode UI toolkit, with only the state the game's
// records touch so far; the UI toolkit completes them (dragging, typing, events). Whether a widget
// takes input is its component switch (SetEnabled).
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {

class Slider : public Component {
public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
};

class InputField : public Component {
public:
    std::string text;
};

}  // namespace engine
