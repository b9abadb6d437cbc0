/*
 * Casts a ray from the voxel camera each time UpdatePosition runs, turns the hit into the free
 * cell beside the struck face, and puts a tinted block mesh there. The object is built on first
 * use and afterwards only switched on and off. The material outlives Clear, so a rebuilt cursor
 * reuses it. The cell and its state stay in statics for GetPos and GetState to read.
 */
#include "combat/BlockCursor.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "match/VUtil.h"
#include "match/VoxelControll.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelPalette.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

Ref<GameObject> BlockCursor::go;
Ref<engine::MeshFilter> BlockCursor::mf;
std::shared_ptr<engine::Material> BlockCursor::mat;
Vector3 BlockCursor::blockCursor;
bool BlockCursor::blockstate = false;
int BlockCursor::currblock = -1;
const Color BlockCursor::valid(0, 1, 0, 50 / 255.0f);
const Color BlockCursor::notvalid(1, 0, 0, 50 / 255.0f);

void BlockCursor::ResetStatic() {
    go = nullptr;
    mf = nullptr;
    mat.reset();
    blockCursor = Vector3::zero();
    blockstate = false;
    currblock = -1;
}

GameObject* BlockCursor::BuildCursorObject(int block, const Vector3& pos) {
    GameObject* obj = GameObject::Create("cursor");
    obj->name = fmt::format("cursor_{}", obj->GetInstanceID());
    obj->transform()->SetPosition(pos);
    auto* filter = obj->AddComponent<engine::MeshFilter>();
    auto* mr = obj->AddComponent<engine::MeshRenderer>();
    // One copy serves every object built here, so a tint set in UpdatePosition shows on them all.
    // If loading fails, it stays null and the next build tries again.
    if (!mat)
        if (auto source = engine::Material::Load("materials/vertexcolorlit")) {
            mat = engine::Material::Create(*source);
            // The tints are see-through: the cell the block would fill shows through them.
            if (auto blended = engine::Shader::Find("VertexColor/Lit Transparent")) mat->SetShader(blended);
        }
    if (mat) {
        mat->SetTexture("_MainTex", VoxelAtlas::tex);
        mr->SetSharedMaterial(mat);
    }
    BuildMesh(*filter, block);
    return obj;
}

void BlockCursor::BuildMesh(engine::MeshFilter& filter, int block) {
    _MeshBuilder::Create();
    _BlockBuilder::BuildFree(block, Vector3::zero(), VoxelPalette::GetColor());
    filter.SetMesh(_MeshBuilder::ToMesh());
}

void BlockCursor::BuildCursor(int block) {
    // Records the type before building, so a repeated call with the same type costs nothing.
    if (block == currblock) return;
    currblock = block;
    if (go) {
        if (mf) BuildMesh(*mf, block);
        return;
    }
    go = BuildCursorObject(block, blockCursor);
    mf = go->GetComponent<engine::MeshFilter>();
    go->SetActive(false);
}

bool BlockCursor::InRange(const Vector3& c, const Vector3& p) {
    const Vector3 d = p - c;
    // With the player at x 10 and y 5, cells 7 to 14 pass in x and 3 to 10 in y.
    return d.x >= -4 && d.x <= 3 && d.y >= -5 && d.y <= 2 && d.z >= -4 && d.z <= 3;
}

void BlockCursor::UpdatePosition() {
    if (!go) {
        // Without this, a remembered type equal to kBlockType would make BuildCursor return early
        // and leave no object.
        currblock = -1;
        BuildCursor(kBlockType);
    }
    if (!go) return;
    go->SetActive(true);

    engine::RaycastHit hit;
    Transform* cam = VoxelControll::trCamera.get();
    if (!cam || !engine::Physics::Raycast(cam->position(), cam->forward(), hit, kRange)) {
        HideCursor();
        return;
    }
    // Half a unit along the normal lands inside the empty neighbour: a hit at (3.4, 5, 7.8) on a
    // top face gives (3.4, 5.5, 7.8), hence cell (3, 5, 7).
    const Vector3 free = hit.point + hit.normal * 0.5f;
    const Vector3 c(std::trunc(free.x), std::trunc(free.y), std::trunc(free.z));
    const Vector3 pos = VoxelControll::Pos;
    const Vector3 p(std::trunc(pos.x), std::trunc(pos.y), std::trunc(pos.z));
    if (!InRange(c, p)) {
        HideCursor();
        return;
    }
    const bool ok = VUtil::isValidBlockPlace(pos.x, pos.y, pos.z, 0.45f, VoxelControll::boxheight, c.x + 0.5f,
                                             c.y + 0.5f, c.z + 0.5f);
    if (mat) mat->SetColor("_Color", ok ? valid : notvalid);
    blockstate = ok;
    go->transform()->SetPosition(c);
    // Stored for a red cell too, so GetPos needs GetState beside it.
    blockCursor = c;
}

void BlockCursor::HideCursor() {
    if (go && go->activeSelf()) go->SetActive(false);
    blockstate = false;
}

void BlockCursor::Clear() {
    currblock = -1;
    if (go) Object::Destroy(go.get());
    go = nullptr;
    mf = nullptr;
}
