// Scene-wide lighting and atmosphere: fog (on/off, mode, colour, start and end for linear fog,
// density for the exponential modes), ambient light (three colours from above, at the horizon and
// from below, or one flat colour), and the sky material drawn behind cameras that clear to the sky.
// Reset to the defaults when an engine starts and when a scene replaces the active one.
#pragma once

#include <memory>

#include "engine/math/Color.h"

namespace engine {

class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
// Skybox is lit like Trilight from the three colours.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

class RenderSettings {
public:
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline float fogDensity = 0.01f;

    static inline AmbientMode ambientMode = AmbientMode::Skybox;
    static inline Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    static inline Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    static inline Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    // The flat ambient colour is the sky colour.
    static Color ambientLight() { return ambientSkyColor; }
    static void SetAmbientLight(const Color& c) { ambientSkyColor = c; }

    // The sky of cameras whose clear flags ask for it; none: they clear to their background colour.
    static std::shared_ptr<Material> skybox;

    static void Reset();
};

}  // namespace engine
