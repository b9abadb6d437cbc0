// Base of the components that draw: a list of materials (one per sub-mesh), an enabled switch
// (Component::enabled) and shadow settings that are kept but not drawn. `sharedMaterials` are the
// assets as given (shared with every other user); `material()` / `materials()` give this renderer
// its own copies on first use, so a change through them touches this object alone.
//
// The live renderers (enabled, on an active object) are known to the cameras' index
// (RendererIndex): those whose world box follows only their transform and mesh keep that box and
// are found by region; the others are looked at by every camera.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/DrawItem.h"
#include "engine/scene/Component.h"
#include "engine/scene/SlotList.h"

namespace engine {

class Camera;
class Material;

namespace render {
class RendererIndex;
}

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
    // A world box sure to hold whatever CollectDraws would draw, known without doing that work;
    // false when there is none. Cameras that do not meet it skip the renderer.
    virtual bool CullBox(Bounds& box) const {
        (void)box;
        return false;
    }

    // Every renderer component in creation order, whatever its state.
    static const std::vector<Renderer*>& All();
    // Grows with every renderer made: the draws of older renderers come first among equals.
    uint64_t creationOrder() const { return m_serial; }

protected:
    // For renderers whose world box follows only their transform and what they draw (meshes): the
    // box and the model matrix as they are now, found again after BoxChanged; false when there is
    // nothing to place (then the renderer is looked at by every camera, like the others).
    virtual bool PlaceBox(Bounds& box) {
        (void)box;
        return false;
    }
    // The box may have moved (the transform, the mesh or its bounds changed): the index places it
    // again before the next camera looks.
    void BoxChanged();
    // Whether the index keeps this renderer by its box (PlaceBox answers).
    virtual bool HasPlacedBox() const { return false; }
    // Whether its transform tells it of changes (from the first time it was live).
    bool WatchesTransform() const { return m_watching; }

    void OnLiveChanged(bool live) override;
    void OnTransformChanged() override { BoxChanged(); }

private:
    struct ListSlot {
        static int& Of(Renderer* r) { return r->m_allSlot; }
    };
    static SlotList<Renderer, ListSlot>& List();

    friend class render::RendererIndex;
    std::shared_ptr<Material> OwnCopy(size_t index);
    // The copies this renderer made; a slot someone replaced since is copied again.
    std::vector<Material*> m_ownCopies;
    uint64_t m_serial = 0;
    int m_allSlot = -1;  // in All(), so that leaving it needs no search
    // The index's bookkeeping: the list it sits in (a region, the unplaced ones, those waiting to be
    // placed) and where in it.
    int m_list = -1;
    size_t m_listSlot = 0;
    int m_waitSlot = -1;
    Bounds m_box;
    bool m_watching = false;
};

}  // namespace engine
