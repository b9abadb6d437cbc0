/*
 * Holds a ragdoll's bones still for 1.5 seconds and tints its model meanwhile. Start collects the
 * bones, sets both deadlines and recolours the model at once; Update then freezes and releases the
 * bodies, each guarded by its own flag so that it happens once.
 */
#include "match/RDFreeze.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "match/PLHUtil.h"

void RDFreeze::Start() {
    _set = PLHUtil::FindBones(gameObject());
    // The random part puts the freeze 0.05 to 0.15 seconds after Start, so ragdolls spawned
    // together do not all stop on the same frame.
    tFreeze = Time::time() + 0.1f + engine::Random::Range(-0.05f, 0.05f);
    tUnFreeze = tFreeze + 1.5f;
    bfreeze = bunfreeze = true;
    if (Transform* m = transform()->Find("model")) {
        goModel = m->gameObject();
        if (auto* smr = goModel->GetComponent<engine::SkinnedMeshRenderer>()) {
            auto mats = smr->materials();
            for (size_t i = 0; i < mats.size() && i < 2; ++i)
                if (mats[i]) {
                    mats[i]->SetShader(engine::Shader::Find("Mobile/Diffuse"));
                    mats[i]->SetColor(blue);
                }
            smr->SetMaterials(mats);
        }
    }
}

void RDFreeze::SetColor(const Color& c) {
    if (!goModel) return;
    if (auto* smr = goModel->GetComponent<engine::SkinnedMeshRenderer>())
        for (size_t i = 0; i < smr->sharedMaterials.size() && i < 2; ++i)
            if (smr->sharedMaterials[i]) smr->sharedMaterials[i]->SetColor(c);
}

void RDFreeze::Update() {
    const float now = Time::time();
    if (bfreeze && now > tFreeze) {
        bfreeze = false;
        for (GameObject* b : _set)
            if (b)
                if (auto* rb = b->GetComponent<engine::Rigidbody>()) {
                    // The release below clears only isKinematic; the collision mode set here
                    // stays.
                    rb->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousSpeculative;
                    rb->isKinematic = true;
                }
    }
    if (bunfreeze && now > tUnFreeze) {
        bunfreeze = false;
        for (GameObject* b : _set)
            if (b)
                if (auto* rb = b->GetComponent<engine::Rigidbody>()) rb->isKinematic = false;
        // Only the colour goes back; the shader set in Start remains.
        SetColor(def);
    }
}
