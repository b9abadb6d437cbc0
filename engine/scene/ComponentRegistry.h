// The registry of component types that scenes and templates may name: a factory per type and its
// named fields, each readable from and writable to JSON. Registering a type is one static object in
// its .cpp:
//
//   static engine::ComponentType<Main> kMainType("Main", {
//       engine::Field("m_DeveloperMode", &Main::m_DeveloperMode),
//       engine::Field("m_EngineMode", &Main::m_EngineMode),
//   });
//
// References to objects or components are written as paths inside the same file, starting with the
// name of one of its root objects ("CanvasMenu/Profile", "Badge/Panel/Button"); copies made by
// Instantiate keep references into the copied tree pointing into the copy and others unchanged.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {

using Json = nlohmann::json;

// Bookkeeping while one file (or one copy) is turned into objects.
class LoadContext {
public:
    // Objects and components of the tree being built, by path and by the id they had in the tree
    // they were copied from.
    GameObject* FindByPath(std::string_view path) const;
    Object* FindCopied(int originalId) const;
    Object* External(size_t index) const;

    void Defer(std::function<void()> fn) { m_deferred.push_back(std::move(fn)); }
    void RunDeferred();

    std::vector<GameObject*> roots;  // the file's root objects, in order
    std::vector<std::pair<int, Object*>> copied;
    std::vector<std::shared_ptr<detail::Life>> externals;
    bool isCopy = false;

private:
    std::vector<std::function<void()>> m_deferred;
};

// Bookkeeping while a tree is written out for copying.
class SaveContext {
public:
    const GameObject* root = nullptr;
    std::vector<std::shared_ptr<detail::Life>> externals;
    bool InTree(const Object* o) const;
    size_t AddExternal(const Object* o);
};

template <typename T, typename Enable = void>
struct FieldCodec;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&, SaveContext&)> write;
};

struct ComponentTypeInfo {
    std::string name;
    std::function<Component*(GameObject&)> add;
    std::vector<FieldInfo> fields;
    const std::type_info* type = nullptr;
};

class ComponentRegistry {
public:
    static void Register(ComponentTypeInfo info);
    static const ComponentTypeInfo* Find(std::string_view name);
    static Component* Add(GameObject& go, std::string_view name);
    static const ComponentTypeInfo* FindByType(const std::type_info& type);
    static std::vector<std::string> Names();
};

template <typename C, typename T>
FieldInfo Field(std::string name, T C::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
        FieldCodec<T>::Read(j, static_cast<C&>(c).*member, ctx);
    };
    f.write = [member](const Component& c, SaveContext& ctx) {
        return FieldCodec<T>::Write(static_cast<const C&>(c).*member, ctx);
    };
    return f;
}

template <typename T>
class ComponentType {
public:
    ComponentType(std::string name, std::vector<FieldInfo> fields = {}) {
        ComponentTypeInfo info;
        info.name = name;
        info.add = [name](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        info.fields = std::move(fields);
        info.type = &typeid(T);
        ComponentRegistry::Register(std::move(info));
    }
};

// --- codecs

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
    static void Read(const Json& j, T& out, LoadContext&) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean())
                out = j.get<bool>();
            else if (j.is_number())
                out = j.get<double>() != 0;
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (j.is_number())
                out = static_cast<T>(j.get<double>());
            else if (j.is_boolean())
                out = static_cast<T>(j.get<bool>());
        } else {
            if (j.is_string()) out = j.get<std::string>();
        }
    }
    static Json Write(const T& v, SaveContext&) { return Json(v); }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& j, T& out, LoadContext&) {
        if (j.is_number_integer()) out = static_cast<T>(j.get<long long>());
    }
    static Json Write(const T& v, SaveContext&) { return Json(static_cast<long long>(v)); }
};

namespace detail {
inline bool ReadFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static void Read(const Json& j, Vector2& v, LoadContext&) {
        float f[2];
        if (detail::ReadFloats(j, f, 2)) v = Vector2(f[0], f[1]);
    }
    static Json Write(const Vector2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(const Json& j, Vector3& v, LoadContext&) {
        float f[3];
        if (detail::ReadFloats(j, f, 3)) v = Vector3(f[0], f[1], f[2]);
    }
    static Json Write(const Vector3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Quaternion> {
    // Three numbers are Euler angles in degrees; four are the quaternion itself.
    static void Read(const Json& j, Quaternion& q, LoadContext&) {
        float f[4];
        if (detail::ReadFloats(j, f, 3))
            q = Quaternion::Euler(f[0], f[1], f[2]);
        else if (detail::ReadFloats(j, f, 4))
            q = Quaternion(f[0], f[1], f[2], f[3]);
    }
    static Json Write(const Quaternion& q, SaveContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
};
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& c, LoadContext&) {
        float f[4];
        if (detail::ReadFloats(j, f, 4))
            c = Color(f[0], f[1], f[2], f[3]);
        else if (detail::ReadFloats(j, f, 3))
            c = Color(f[0], f[1], f[2], 1.0f);
    }
    static Json Write(const Color& c, SaveContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) return;
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], ctx);
    }
    static Json Write(const std::vector<T>& v, SaveContext& ctx) {
        Json out = Json::array();
        for (auto& e : v) out.push_back(FieldCodec<T>::Write(e, ctx));
        return out;
    }
};

// References: a path (string) in files; {"$copy": id} or {"$ext": index} inside copies.
Json WriteObjectRef(const Object* o, SaveContext& ctx);
Object* ResolveObjectRef(const Json& j, LoadContext& ctx, bool wantComponent,
                         const std::function<Object*(GameObject*)>& pick);

template <typename T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        // Resolved once the whole tree exists.
        ctx.Defer([&out, j, &ctx] {
            Object* o =
                ResolveObjectRef(j, ctx, !std::is_same_v<T, GameObject>, [](GameObject* go) -> Object* {
                    if constexpr (std::is_same_v<T, GameObject>)
                        return go;
                    else
                        return go->GetComponent<T>();
                });
            out = Ref<T>(dynamic_cast<T*>(o));
        });
    }
    static Json Write(const Ref<T>& r, SaveContext& ctx) { return WriteObjectRef(r.get(), ctx); }
};

}  // namespace engine
