// Holds the mesh a MeshRenderer on the same object draws (and a mesh collider may use). The mesh
// is shared, not copied: `mesh()` and `sharedMesh` are the same object.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter;
class MeshRenderer;

// The mesh field of a filter: reads like the shared pointer it holds and takes a new mesh by
// assignment; a new mesh is passed on to the renderers that keep a world box of the old one. A copy
// is a plain value that belongs to no filter.
class MeshSlot {
public:
    explicit MeshSlot(MeshFilter* owner) : m_owner(owner) {}
    MeshSlot(std::nullptr_t) : m_owner(nullptr) {}
    MeshSlot(const MeshSlot& other) : m_owner(nullptr), m_mesh(other.m_mesh) {}
    MeshSlot& operator=(const MeshSlot& other) { return *this = other.m_mesh; }
    MeshSlot& operator=(std::shared_ptr<Mesh> mesh);
    MeshSlot& operator=(std::nullptr_t) { return *this = std::shared_ptr<Mesh>(); }

    operator const std::shared_ptr<Mesh>&() const { return m_mesh; }
    const std::shared_ptr<Mesh>& value() const { return m_mesh; }
    Mesh* get() const { return m_mesh.get(); }
    Mesh* operator->() const { return m_mesh.get(); }
    Mesh& operator*() const { return *m_mesh; }
    explicit operator bool() const { return static_cast<bool>(m_mesh); }
    bool operator==(std::nullptr_t) const { return !m_mesh; }
    bool operator==(const std::shared_ptr<Mesh>& other) const { return m_mesh == other; }
    // Anything else that reads as a mesh handle (a collider's mesh field).
    template <typename Other>
    requires(!std::is_same_v<Other, MeshSlot> && !std::is_same_v<Other, std::shared_ptr<Mesh>> &&
             std::is_convertible_v<const Other&, const std::shared_ptr<Mesh>&>) friend bool
    operator==(const MeshSlot& a, const Other& b) {
        return a.m_mesh == static_cast<const std::shared_ptr<Mesh>&>(b);
    }

private:
    MeshFilter* m_owner;
    std::shared_ptr<Mesh> m_mesh;
};

class MeshFilter : public Component {
public:
    MeshFilter() { WatchLive(); }
    ~MeshFilter() override;

    MeshSlot sharedMesh{this};

    const std::shared_ptr<Mesh>& mesh() const { return sharedMesh.value(); }
    void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }

protected:
    // A filter that joins a live object is news to the renderers already on it.
    void OnLiveChanged(bool live) override;

private:
    friend class MeshSlot;
    friend class MeshRenderer;
    void TellRenderers();
    // The renderers that found this filter and keep a box of its mesh.
    std::vector<MeshRenderer*> m_renderers;
};

template <>
struct FieldCodec<MeshSlot> {
    static void Read(const Json& j, MeshSlot& out, LoadContext& ctx) {
        std::shared_ptr<Mesh> m = out.value();
        FieldCodec<std::shared_ptr<Mesh>>::Read(j, m, ctx);
        out = std::move(m);
    }
    static Json Write(const MeshSlot& m, SaveContext& ctx) {
        return FieldCodec<std::shared_ptr<Mesh>>::Write(m.value(), ctx);
    }
};

}  // namespace engine
