/*
 * Defines the sky material's storage and restores the settings to their starting values. The
 * values repeat the header's initialisers, so a changed default has to be changed in both places.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> RenderSettings::skybox;

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    fogDensity = 0.01f;
    ambientMode = AmbientMode::Skybox;
    ambientSkyColor = {0.212f, 0.227f, 0.259f, 1.0f};
    ambientEquatorColor = {0.114f, 0.125f, 0.133f, 1.0f};
    ambientGroundColor = {0.047f, 0.043f, 0.035f, 1.0f};
    ambientIntensity = 1.0f;
    skybox.reset();
}

}  // namespace engine
