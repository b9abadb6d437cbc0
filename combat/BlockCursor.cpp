#include "combat/BlockCursor.h"

#include <fmt/format.h>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

GameObject* BlockCursor::BuildCursorObject(int block, const Vector3& pos) {
    (void)block;
    GameObject* go = GameObject::Create("cursor");
    go->name = fmt::format("cursor_{}", go->GetInstanceID());
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::MeshFilter>();
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    if (auto mat = engine::Material::Load("materials/vertexcolorlit")) mr->SetSharedMaterial(mat);
    return go;
}
