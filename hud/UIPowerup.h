// The power-up badge's own behaviour: on its first frame it fills its "Icon", "Text", "Back" and
// "Bar" parts for its power-up; then the bar drains over 10 s, with the end sound near empty.
#pragma once

#include <memory>

#include "core/EngineNames.h"

namespace engine {
class Image;
class Texture2D;
}  // namespace engine

class UIPowerup : public Component {
public:
    int powerupid = -1;
    float duration = 0;  // the power-up's length in seconds, as received
    std::shared_ptr<engine::Texture2D> icon;
    Ref<engine::Image> bar;
    float starttime = 0;
    bool playsound = false;

    void Start() override;
    void Update() override;
};
