// Base of the shared assets (meshes, materials, shaders, textures): Objects owned through
// std::shared_ptr, so several renderers can share one and a Ref<T> to it reads as none once the
// last owner lets go. An asset loaded from the resources remembers its path. The GPU copy of an
// asset (when there is a renderer) is released when the asset dies.
//
// Scene and template files name assets by resource path ("materials/vertex_color"); copies made
// by Instantiate share the very same asset.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

namespace engine {

class Asset : public Object, public std::enable_shared_from_this<Asset> {
public:
    Asset() = default;
    ~Asset() override;

    // The resource path it was loaded from; empty for assets made at run time.
    const std::string& resourcePath() const { return m_resourcePath; }
    void SetResourcePath(std::string path) { m_resourcePath = std::move(path); }

    // The owning pointer of an asset made through shared_ptr; none for one that is not.
    template <typename T>
    std::shared_ptr<T> SharedAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }

private:
    std::string m_resourcePath;
};

// Fields holding an asset: a resource path in files (T::Load(path)), the same asset in copies.
template <typename T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void Read(const Json& j, std::shared_ptr<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
        } else if (j.is_string()) {
            out = T::Load(j.get<std::string>());
        } else if (j.is_object()) {
            if (auto e = j.find("$ext"); e != j.end() && e->is_number_unsigned()) {
                if (auto* a = dynamic_cast<T*>(ctx.External(e->get<size_t>()))) {
                    out = a->template SharedAs<T>();
                    return;
                }
            }
            if (auto p = j.find("path"); p != j.end() && p->is_string()) out = T::Load(p->get<std::string>());
        }
    }
    static Json Write(const std::shared_ptr<T>& a, SaveContext& ctx) {
        if (!a) return nullptr;
        Json j{{"$ext", ctx.AddExternal(a.get())}};
        if (!a->resourcePath().empty()) j["path"] = a->resourcePath();
        return j;
    }
};

}  // namespace engine
