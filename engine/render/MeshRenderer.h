// Draws the mesh of the object's MeshFilter, sub-mesh i with material i. Sub-meshes without a
// material are not drawn; materials beyond the sub-mesh count are ignored. The filter, the model
// matrix and the world box are kept until the transform, the filter's mesh or that mesh's bounds
// change; the cameras' index finds the renderer by that box.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer {
public:
    ~MeshRenderer() override;

    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<render::DrawItem>& out) override;

protected:
    bool PlaceBox(Bounds& box) override;
    bool HasPlacedBox() const override { return true; }
    void OnLiveChanged(bool live) override;
    void OnTransformChanged() override;

private:
    friend class Mesh;
    friend class MeshFilter;
    // The filter GetComponent would find (the kept one while it is not being destroyed).
    MeshFilter* Filter();
    void Refresh();
    void Forget();
    void WatchMesh(Mesh* mesh);
    // From the filter and the mesh.
    void MeshBoundsChanged();
    void FilterChanged();
    void FilterGone();

    MeshFilter* m_filter = nullptr;
    Mesh* m_mesh = nullptr;  // watched for its bounds
    Matrix4x4 m_model;
    Bounds m_worldBox;
    bool m_kept = false;  // m_model and m_worldBox are up to date
};

}  // namespace engine
