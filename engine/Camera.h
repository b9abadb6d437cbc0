// A camera component: what it looks like to the game (field of view, clip planes, clear colour,
// aspect). The renderer draws through it.
#pragma once

#include "engine/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float depth = 0.0f;

    // Width over height of what the camera renders into.
    float aspect() const { return m_aspect; }
    void SetAspect(float a) { m_aspect = a > 0 ? a : m_aspect; }

private:
    float m_aspect = 16.0f / 9.0f;
};

}  // namespace engine
