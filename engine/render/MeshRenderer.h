// Draws the mesh of the object's MeshFilter, sub-mesh i with material i. Sub-meshes without a
// material are not drawn; materials beyond the sub-mesh count are ignored.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<render::DrawItem>& out) override;
};

}  // namespace engine
