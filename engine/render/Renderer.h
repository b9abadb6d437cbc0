// Base of the components that draw: a list of materials (one per sub-mesh), an enabled switch
// (Component::enabled) and shadow settings that are kept but not drawn. `sharedMaterials` are the
// assets as given (shared with every other user); `material()` / `materials()` give this renderer
// its own copies on first use, so a change through them touches this object alone.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/DrawItem.h"
#include "engine/scene/Component.h"
#include "engine/scene/SlotList.h"

namespace engine {

class Camera;
class Material;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first material (or adds it to an empty list).
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) { sharedMaterials = std::move(m); }

    // This renderer's own copy of the first material, made from the shared one on first use;
    // none when there is no material.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> m) { sharedMaterials = std::move(m); }

    // World-space box around what it draws.
    virtual Bounds bounds() const { return {}; }
    // Adds this renderer's draws as seen by `camera`.
    virtual void CollectDraws(const Camera& camera, std::vector<render::DrawItem>& out) = 0;

    // Every renderer component in creation order, whatever its state.
    static const std::vector<Renderer*>& All();

private:
    struct ListSlot {
        static int& Of(Renderer* r) { return r->m_listSlot; }
    };
    static SlotList<Renderer, ListSlot>& List();

    std::shared_ptr<Material> OwnCopy(size_t index);
    int m_listSlot = -1;  // in All(), so that leaving it needs no search
    // The copies this renderer made; a slot someone replaced since is copied again.
    std::vector<Material*> m_ownCopies;
};

}  // namespace engine
