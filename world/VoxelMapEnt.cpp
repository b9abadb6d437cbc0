// Entity markers of the voxel world: two template posts (red for type 1, blue for type 2, each with
// a yellow nose showing its yaw) kept out of sight, and one copy per map entity at its cell. The
// templates and markers belong to the scene and go with it. Main thread only.
#include <fmt/format.h>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

namespace {

const Vector3 kTemplatePosition(-2000, -2000, -2000);
// The child turns about the cell's vertical centre line.
const Vector3 kPivot(0.5f, 0, 0.5f);

}  // namespace

void VoxelMap::GenerateEntPrefab() {
    const Color bodyColor[2] = {Color::red(), Color::blue()};
    for (int k = 0; k < 2; ++k) {
        if (goEnt[k]) continue;
        GameObject* root = GameObject::Create(fmt::format("prefab_ent_{}", k));
        root->transform()->SetPosition(kTemplatePosition);
        GameObject* child = GameObject::Create("object");
        child->transform()->SetParent(root->transform(), false);
        auto* mf = child->AddComponent<engine::MeshFilter>();
        auto* mr = child->AddComponent<engine::MeshRenderer>();
        if (auto source = engine::Material::Load("Materials/vertexcolorlit")) {
            auto m = engine::Material::Create(*source);
            m->SetMainTexture(nullptr);
            mr->SetSharedMaterial(std::move(m));
        }

        _MeshBuilder::Create();
        _BlockBuilder::SetTexCoord(0, 1, 1);
        _BlockBuilder::SetPivot(kPivot);
        child->transform()->SetLocalPosition(kPivot);
        _BlockBuilder::BuildBox(Vector3::zero(), 1, 2.75f, 1, bodyColor[k]);
        _BlockBuilder::BuildBox(Vector3(0.375f, 2.375f, 1), 0.25f, 0.25f, 0.25f, Color::yellow());
        mf->SetMesh(_MeshBuilder::ToMesh());
        goEnt[k] = root;
    }
}

void VoxelMap::RenderEnt(CMapEnt& ent) {
    if (ent.type < 1 || ent.type > 2) return;
    GameObject* prefab = goEnt[ent.type - 1].get();
    if (!prefab) return;
    GameObject* marker = engine::Instantiate(prefab);
    marker->name = fmt::format("mapent_{}", CMapEnt::entindex);
    ent.go = marker;
    marker->transform()->SetPosition(ent.GetPos());
    // Looked up below this marker, not by a path from the roots: a marker of the same name that is
    // still waiting for its end-of-frame destroy must not take the turn.
    Transform* turn = marker->transform()->Find("object");
    if (!turn) turn = marker->transform();
    turn->SetLocalRotation(Quaternion::Euler(Vector3(0, static_cast<float>(ent.ry), 0)));
}
