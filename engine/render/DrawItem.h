// One draw the scene renderer collects from a renderer component for one camera.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
class Mesh;
class Material;
}  // namespace engine

namespace engine::render {

struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    Bounds worldBounds;  // for culling and sorting
    bool cull = true;    // false: always drawn (geometry built for this camera)
    int queue = 2000;
    float distance = 0;  // from the camera, filled in by the renderer
    int order = 0;       // collection order, for a stable sort
};

}  // namespace engine::render
