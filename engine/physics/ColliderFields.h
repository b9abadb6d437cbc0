// Reading and writing a collider's shape settings in scenes and templates: as their plain values.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

template <typename T>
struct FieldCodec<ShapeField<T>> {
    static void Read(const Json& j, ShapeField<T>& out, LoadContext& ctx) {
        T value = out.value();
        FieldCodec<T>::Read(j, value, ctx);
        out = value;
    }
    static Json Write(const ShapeField<T>& v, SaveContext& ctx) {
        return FieldCodec<T>::Write(v.value(), ctx);
    }
};

}  // namespace engine
