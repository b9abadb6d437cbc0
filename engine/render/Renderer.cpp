#include "engine/render/Renderer.h"

#include "engine/render/Material.h"
#include "engine/render/RendererIndex.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Never destroyed: renderers still alive when the process exits (objects of a world that was not
// stopped) leave it during static destruction, whatever the order of the statics.
SlotList<Renderer, Renderer::ListSlot>& Renderer::List() {
    static auto* list = new SlotList<Renderer, ListSlot>;
    return *list;
}

namespace {
uint64_t g_nextSerial = 1;
}  // namespace

Renderer::Renderer() : m_serial(g_nextSerial++) {
    List().PushBack(this);
    WatchLive();
}

Renderer::~Renderer() {
    render::RendererIndex::Get().Leave(this);
    if (m_watching)
        if (Transform* t = transform()) t->RemoveWatcher(this);
    List().Remove(this);
}

const std::vector<Renderer*>& Renderer::All() {
    return List().items();
}

void Renderer::OnLiveChanged(bool live) {
    if (live) {
        // Only a box kept by the index needs to hear of moves.
        if (!m_watching && HasPlacedBox())
            if (Transform* t = transform()) {
                t->AddWatcher(this);
                m_watching = true;
            }
        render::RendererIndex::Get().Join(this);
    } else {
        render::RendererIndex::Get().Leave(this);
    }
}

void Renderer::BoxChanged() {
    render::RendererIndex::Get().Changed(this);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
}

std::shared_ptr<Material> Renderer::OwnCopy(size_t index) {
    auto& slot = sharedMaterials[index];
    if (!slot) return nullptr;
    if (m_ownCopies.size() <= index) m_ownCopies.resize(index + 1, nullptr);
    if (m_ownCopies[index] != slot.get()) {
        slot = Material::Create(*slot);
        m_ownCopies[index] = slot.get();
    }
    return slot;
}

std::shared_ptr<Material> Renderer::material() {
    return sharedMaterials.empty() ? nullptr : OwnCopy(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < sharedMaterials.size(); ++i) OwnCopy(i);
    return sharedMaterials;
}

}  // namespace engine
