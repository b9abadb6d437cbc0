// Draws a mesh deformed by a hierarchy of bone transforms: each vertex moves with up to four bones,
// blended by its weights (linear-blend skinning: the sum of weight x bone matrix x bind pose). The
// skinning runs on the CPU, at most once a frame, in this renderer's own space, so the draw uses the
// renderer's transform like any mesh. Sub-mesh i uses material i; swapping `sharedMaterials` (or
// `materials()`) swaps the look.
//
// Weights are renormalised over the bones that exist; a vertex without any living bone stays where
// the mesh has it.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

namespace engine {

class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;

    // The mesh as the bones pose it now, in this renderer's space (vertices and normals; the
    // other streams as the shared mesh has them).
    void BakeMesh(Mesh& out) const;
    // The world box around the posed mesh.
    Bounds bounds() const override;
    // The box around the posed mesh in this renderer's space.
    Bounds localBounds() const;
    void CollectDraws(const Camera& camera, std::vector<render::DrawItem>& out) override;

private:
    // Skins into m_skinned when the frame, the mesh or the pose has changed since the last time.
    const Mesh* Skinned() const;

    mutable std::shared_ptr<Mesh> m_skinned;
    mutable const Mesh* m_skinnedFrom = nullptr;
    mutable uint64_t m_skinnedVersion = 0;
    mutable uint64_t m_skinnedPose = 0;
};

}  // namespace engine
