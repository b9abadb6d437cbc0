/*
 * Makes a textured box by letting VCGen create the part object and then filling its mesh with six
 * faces from the shared block builder.
 */
#include "weapons_data/ItemGen.h"

#include "weapons_data/VCGen.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

GameObject* ItemGen::BuildBox(const std::shared_ptr<engine::Texture2D>& tex, const Vector3& size,
                              const Vector3& pivot) {
    if (!tex) return nullptr;
    GameObject* go =
        VCGen::CreatePartObject(nullptr, "obj_" + tex->name, Vector3(0, 0, 0), 1.0f, false, nullptr);
    // lastmr is still the renderer of the part created just above; another CreatePartObject call
    // in between would retexture the wrong object.
    if (VCGen::lastmr)
        if (auto mat = VCGen::lastmr->sharedMaterial()) mat->SetTexture("_MainTex", tex);
    _MeshBuilder::Create();
    _BlockBuilder::SetTexCoord(0, tex->width(), tex->height());
    _BlockBuilder::SetPivot(pivot);
    const Color white(1, 1, 1, 1);
    for (int face = 0; face < 6; ++face)
        _BlockBuilder::BuildFaceBlockTex(face, Vector3(0, 0, 0), white, size.x, size.y, size.z, 0, 0, 16, 16,
                                         false);
    if (VCGen::lastmf) VCGen::lastmf->SetMesh(_MeshBuilder::ToMesh());
    return go;
}
