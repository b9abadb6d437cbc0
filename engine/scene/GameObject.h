// A game object: a name, an active switch, a layer and a tag, a transform placing it in the tree,
// and the components that give it behaviour. Objects are owned by the engine's World; game code
// holds Ref<GameObject> or looks them up by name or path.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Transform;
class Scene;

// An object's layer (0-31): reads as an int and takes new values by assignment; a new value is
// passed on to the facility that listens (the physics, for the objects it holds colliders of).
class LayerField {
public:
    explicit LayerField(GameObject* owner) : m_owner(owner) {}
    LayerField(const LayerField&) = delete;
    LayerField& operator=(const LayerField& other) { return *this = other.m_value; }
    LayerField& operator=(int value) {
        if (value == m_value) return *this;
        m_value = value;
        if (s_changed) s_changed(m_owner);
        return *this;
    }
    operator int() const { return m_value; }
    inline static void (*s_changed)(GameObject*) = nullptr;

private:
    GameObject* m_owner;
    int m_value = 0;
};

class GameObject : public Object {
public:
    // A new object at the root of the active scene, with only its transform.
    static GameObject* Create(std::string name = "New Game Object");
    ~GameObject() override;

    Transform* transform() const { return m_transform; }
    bool activeSelf() const { return m_activeSelf; }
    // Kept up to date by SetActive and SetParent, so asking is cheap.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool value);

    LayerField layer{this};
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    // The scene this object's root belongs to.
    Scene* scene() const;

    // A transform type derived from Transform (RectTransform) replaces the plain transform when
    // added while the object has no children; the object keeps its parent and pose.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), detail::CallbackMask<T>());
        return raw;
    }
    // Adds a component by its registered type name; none when the type is unknown.
    Component* AddComponent(std::string_view typeName);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Messages by name: to this object's components, or down the tree in tree order. Inactive
    // objects receive nothing; no receiver is required.
    void SendMessage(std::string_view message, const MessageArg& arg = {});
    void BroadcastMessage(std::string_view message, const MessageArg& arg = {});

    // By name anywhere in the loaded scenes, or by path from a root ("CanvasMenu/Profile").
    // Only active objects unless includeInactive.
    static GameObject* Find(std::string_view nameOrPath, bool includeInactive = false);
    static GameObject* FindWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject();
    // `callbacks`: the per-frame callbacks the component's type has of its own (CallbackMask).
    void Attach(std::unique_ptr<Component> c, uint8_t callbacks);
    bool ReplaceTransform(Transform* t);
    void CollectSubtree(std::vector<GameObject*>& out, bool includeInactive) const;

    Transform* m_transform = nullptr;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    Scene* m_scene = nullptr;  // for roots; children ask their root
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine

#include "engine/scene/Transform.h"

namespace engine {

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> all;
    CollectSubtree(all, includeInactive);
    for (auto* go : all)
        if (auto* c = go->GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> all;
    CollectSubtree(all, includeInactive);
    std::vector<T*> out;
    for (auto* go : all)
        for (auto* c : go->GetComponents<T>()) out.push_back(c);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = m_transform; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine
