/*
 * Keeps a process-wide list of lights, filled by the constructor and emptied by the destructor, so
 * the sun is found without walking a scene.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
// Built on first use, so a light constructed during static initialisation already finds a list.
std::vector<Light*>& List() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

// clang-format off
static ComponentType<Light> kLightType("Light", {
    Field("type", &Light::type),
    Field("color", &Light::color),
    Field("intensity", &Light::intensity),
    Field("range", &Light::range),
    Field("shadows", &Light::shadows),
    Field("cullingMask", &Light::cullingMask),
});
// clang-format on

Light::Light() {
    List().push_back(this);
}

Light::~Light() {
    auto& l = List();
    // Keeps the remaining lights in creation order, which decides the sun.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Light*>& Light::All() {
    return List();
}

// Searches anew at each call, so switching a light off takes effect at once. A light without an
// object is passed over before its enabled state is asked.
Light* Light::Sun() {
    for (Light* l : List())
        if (l->type == LightType::Directional && l->gameObject() && l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
