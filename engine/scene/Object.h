// Base of everything the engine hands out by handle (objects, components, assets), and the handle
// itself. A `Ref<T>` reads as none once its target has been destroyed, so game code never holds a
// dangling pointer: "is it still there?" is a handle test.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object dies.
struct Life {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return m_instanceId; }
    const std::shared_ptr<detail::Life>& LifeHandle() const { return m_life; }
    // True once Destroy was asked for (the object still works until the end of the frame).
    bool IsDestroyPending() const { return m_destroyPending; }

    std::string name;

    // Game objects and components: destroyed at the end of the frame (or after `delay` seconds of
    // game time). Destroying a component removes it from its object; destroying an object takes its
    // children and components with it.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);
    // Keeps a root object (or the root of the object a component is on) across scene loads.
    static void DontDestroyOnLoad(Object* obj);

protected:
    // Called by the owner just before the object is freed; clears every handle.
    void MarkDead() { m_life->object = nullptr; }
    friend class World;

private:
    int m_instanceId;
    bool m_destroyPending = false;
    std::shared_ptr<detail::Life> m_life;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_life(p ? static_cast<const Object*>(p)->LifeHandle() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_life(other.LifeRef()) {}

    T* get() const {
        if (!m_life || !m_life->object) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(m_life->object);
        else
            return dynamic_cast<T*>(m_life->object);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() { m_life.reset(); }

    const std::shared_ptr<detail::Life>& LifeRef() const { return m_life; }

    template <typename U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::shared_ptr<detail::Life> m_life;
};

// A handle of a different type to the same object, or none when it is not one.
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
