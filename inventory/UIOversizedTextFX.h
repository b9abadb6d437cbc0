// A label too wide for its box scrolls: it rests, slides left until its end shows, rests again and
// jumps back, over and over; a label that fits stays where it is. The rest position is taken once
// for the component's life. Runs on game time.
#pragma once

#include "core/EngineNames.h"

namespace engine {
class RectTransform;
}

class UIOversizedTextFX : public Component {
public:
    Ref<engine::RectTransform> _viewport;    // the visible box
    Ref<engine::RectTransform> _targetText;  // the label inside it
    float _moveTime = 2.5f;                  // seconds of one slide
    float _moveDelay = 0.5f;                 // seconds of each rest
    float _initPositionX = 0.0f;
    float _moveDistance = 0.0f;
    bool _inited = false;
    bool _isActive = false;

    void OnEnable() override;
    void OnDisable() override;
    // Starts the scroll again after the label's text changed.
    void OnTextUpdate();

private:
    Routine Scroll();
    void SetX(float x);
};
