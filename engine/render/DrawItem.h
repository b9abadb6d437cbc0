// One draw the scene renderer collects from a renderer component for one camera.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class Material;
class Shader;
class Texture;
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
    uint64_t order = 0;  // collection order, for a stable sort
    // For sorting, filled in by the renderer.
    const Shader* program = nullptr;
    const Texture* texture = nullptr;
};

// Geometry built in world space for one camera (lines, particles): fills `mesh` (made on first use
// under `name`) and adds one always-drawn item of it.
void AddCameraGeometry(std::shared_ptr<Mesh>& mesh, const char* name, std::vector<Vector3> vertices,
                       std::vector<Color> colors, std::vector<Vector2> uv, std::vector<int> triangles,
                       const Material* material, std::vector<DrawItem>& out);

}  // namespace engine::render
