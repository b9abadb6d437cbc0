// The first-person arms: two blocky arms and a thumb cut as textured boxes from a 64 x 64 character
// skin. They are generated once into a hidden template (parked far below the world, kept across
// scene loads) and every later build copies it, so all hands share the twelve skin materials.
// Static state, main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/EngineNames.h"
#include "core/PlayerData.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

class VCGen {
public:
    VCGen() = delete;

    static constexpr int kSkins = 12;

    // The hands being built or copied; the result of the last BuildHands.
    static std::shared_ptr<GameClass::PlayerObject> p;
    // The template; an empty record (no root object) until CacheHandsTemplate has run.
    static std::shared_ptr<GameClass::PlayerObject> pcache;
    static std::shared_ptr<engine::Material> matVertex, matAlpha;
    // One material per character skin.
    static std::array<std::shared_ptr<engine::Material>, kSkins> matHands;
    // The mesh holder and renderer of the object CreatePartObject made last.
    static Ref<engine::MeshFilter> lastmf;
    static Ref<engine::MeshRenderer> lastmr;

    // Back to the start-up state (tests).
    static void ResetStatic();

    // Loads the two vertex-colour materials when missing and, once, the twelve skin materials.
    static void Init();
    // New hands: a copy of the template when there is one, else generated.
    static std::shared_ptr<GameClass::PlayerObject> BuildHands();
    // Builds the template the later builds copy.
    static void CacheHandsTemplate();
    // The arm parts, generated into `p` with the material of skin `skinid`.
    static void BuildLeftArm(int skinid);
    static void BuildRightArm(int skinid);
    static void BuildBigFinger(int skinid);
    // The five arm renderers get the material of skin `skinid`; other ids change nothing.
    static void SetSkin(GameClass::PlayerObject& po, int skinid);
    static void SetSkinMaterial(GameClass::PlayerObject& po, const std::shared_ptr<engine::Material>& mat);
    // A named child of trParent (a root object without one) at offset x scale with uniform scale,
    // a mesh holder and a renderer casting shadows. Without `mat` the renderer gets a fresh copy of
    // matAlpha (alpha) or matVertex, untextured and matte.
    static GameObject* CreatePartObject(Transform* trParent, const std::string& name, const Vector3& offset,
                                        float scale, bool alpha,
                                        const std::shared_ptr<engine::Material>& mat);

private:
    static bool s_skinsLoaded;
};
