/*
 * Registers the camera component by name with the fields listed here; the aspect ratio is not
 * among them.
 */
#include "engine/Camera.h"

#include "engine/ComponentRegistry.h"

namespace engine {

static ComponentType<Camera> kCameraType("Camera", {
    Field("fieldOfView", &Camera::fieldOfView),
    Field("nearClipPlane", &Camera::nearClipPlane),
    Field("farClipPlane", &Camera::farClipPlane),
    Field("backgroundColor", &Camera::backgroundColor),
    Field("depth", &Camera::depth),
});

}  // namespace engine
