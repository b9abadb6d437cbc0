// Draws a mesh deformed by a hierarchy of bone transforms: each vertex moves with up to four bones,
// blended by its weights (linear-blend skinning: the sum of weight x bone matrix x bind pose). The
// skinning runs on the CPU, at most once a frame, in this renderer's own space, so the draw uses the
// renderer's transform like any mesh. Sub-mesh i uses material i; swapping `sharedMaterials` (or
// `materials()`) swaps the look.
//
// Weights are renormalised over the bones that exist; a vertex without any living bone stays where
// the mesh has it.
//
// Before it is posed, a camera asks for a box that surely holds the posed mesh (CullBox: around
// each bone, as far as its vertices reach from it), so bodies out of view cost no skinning.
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
    bool CullBox(Bounds& box) const override;

    // How many times a renderer has posed its mesh since start-up (for tests and benchmarks).
    static uint64_t bakeCount() { return s_bakes; }

private:
    // How far the vertices a bone moves lie from it, in the bone's space at bind time (-1: it moves
    // none), and the mesh-space box of the vertices no bone moves; for the mesh and bone count given.
    struct Reach {
        const Mesh* mesh = nullptr;
        uint64_t version = 0;
        size_t bones = 0;
        std::vector<float> radius;
        bool anyStill = false;
        Bounds still;
    };
    const Reach& ReachOf() const;
    mutable Reach m_reach;
    inline static uint64_t s_bakes = 0;

    // Skins into m_skinned when the mesh or the pose has changed since the last time.
    const Mesh* Skinned() const;

    mutable std::shared_ptr<Mesh> m_skinned;
    mutable const Mesh* m_skinnedFrom = nullptr;
    mutable uint64_t m_skinnedVersion = 0;
    mutable uint64_t m_skinnedPose = 0;
};

}  // namespace engine
