#include "engine/render/Renderer.h"

#include "engine/render/Material.h"

namespace engine {

// Never destroyed: renderers still alive when the process exits (objects of a world that was not
// stopped) leave it during static destruction, whatever the order of the statics.
SlotList<Renderer, Renderer::ListSlot>& Renderer::List() {
    static auto* list = new SlotList<Renderer, ListSlot>;
    return *list;
}

Renderer::Renderer() {
    List().PushBack(this);
}

Renderer::~Renderer() {
    List().Remove(this);
}

const std::vector<Renderer*>& Renderer::All() {
    return List().items();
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
