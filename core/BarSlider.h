// A labelled slider with a number field in the options screens, found by the bar's path, and its
// enabled and greyed looks.
#pragma once

#include <string>

#include "core/EngineNames.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace GameClass {

class BarSlider {
public:
    // The enabled and greyed colours of the bar's parts.
    static constexpr Color kTextOn{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kFillOn{1.0f, 0.39215687f, 0.0f, 1.0f};
    static constexpr Color kBackgroundOn{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color kTextOff{0.4f, 0.4f, 0.4f, 1.0f};
    static constexpr Color kFillOff{0.39215687f, 0.39215687f, 0.39215687f, 1.0f};
    static constexpr Color kBackgroundOff{0.3f, 0.3f, 0.3f, 1.0f};

    // Finds the bar (inactive ones included) and its parts under it; parts that are missing stay
    // empty.
    explicit BarSlider(const std::string& barname);

    bool active = true;
    Ref<GameObject> go;
    Ref<GameObject> goSlider;                  // "Slider"
    Ref<engine::Slider> mSlider, slider;       // that slider
    Ref<engine::Text> tSlider;                 // "Input/Text"
    Ref<engine::Text> tSliderDefault, holder;  // "Input/Placeholder"
    Ref<engine::InputField> mInput, input;     // "Input"
    Ref<engine::Text> label;                   // "Text"
    Ref<engine::Image> imgCircle;              // "Slider/Handle Slide Area/Handle"
    Ref<engine::Image> imgFill;                // "Slider/Fill Area/Fill"
    Ref<engine::Image> imgBackground;          // "Slider/Background"

    // Enabled: white texts, orange fill, slider and input usable; greyed otherwise.
    void SetActive(bool val);
};

}  // namespace GameClass
