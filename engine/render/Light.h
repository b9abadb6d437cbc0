// A light component. Directional lights light the lit shaders from the direction the object faces
// (its forward axis); the first enabled directional light found is the scene's sun. Point and spot
// lights are accepted (scenes may carry them) but do not light anything. Shadows are not drawn;
// the setting is kept for callers that set it.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
public:
    Light();
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    LightShadows shadows = LightShadows::None;
    int cullingMask = -1;

    // Every light component in creation order (live ones, whatever their state).
    static const std::vector<Light*>& All();
    // The first enabled directional light on an active object; none when there is none.
    static Light* Sun();
};

}  // namespace engine
