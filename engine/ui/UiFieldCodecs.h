// Field codecs and field lists shared by the UI widgets' component registrations (each widget
// registers itself next to its class).
#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <>
struct FieldCodec<Vector4> {
    static void Read(const Json& j, Vector4& v, LoadContext&) {
        float f[4];
        if (detail::ReadFloats(j, f, 4)) v = Vector4(f[0], f[1], f[2], f[3]);
    }
    static Json Write(const Vector4& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldCodec<Rect> {
    static void Read(const Json& j, Rect& r, LoadContext&) {
        float f[4];
        if (detail::ReadFloats(j, f, 4)) r = Rect(f[0], f[1], f[2], f[3]);
    }
    static Json Write(const Rect& r, SaveContext&) { return Json::array({r.x, r.y, r.width, r.height}); }
};

// A colour block as {"normalColor": [r, g, b, a], ..., "colorMultiplier": 1}; missing keys keep theirs.
template <>
struct FieldCodec<ColorBlock> {
    static void Read(const Json& j, ColorBlock& b, LoadContext& ctx) {
        if (!j.is_object()) return;
        auto color = [&](const char* key, Color& c) {
            if (auto it = j.find(key); it != j.end()) FieldCodec<Color>::Read(*it, c, ctx);
        };
        color("normalColor", b.normalColor);
        color("highlightedColor", b.highlightedColor);
        color("pressedColor", b.pressedColor);
        color("disabledColor", b.disabledColor);
        if (auto it = j.find("colorMultiplier"); it != j.end() && it->is_number())
            b.colorMultiplier = it->get<float>();
    }
    static Json Write(const ColorBlock& b, SaveContext& ctx) {
        return {{"normalColor", FieldCodec<Color>::Write(b.normalColor, ctx)},
                {"highlightedColor", FieldCodec<Color>::Write(b.highlightedColor, ctx)},
                {"pressedColor", FieldCodec<Color>::Write(b.pressedColor, ctx)},
                {"disabledColor", FieldCodec<Color>::Write(b.disabledColor, ctx)},
                {"colorMultiplier", b.colorMultiplier}};
    }
};

namespace detail {

// The fields of the graphic base followed by `more`.
template <typename G>
std::vector<FieldInfo> GraphicFields(std::vector<FieldInfo> more) {
    std::vector<FieldInfo> f{Field("color", static_cast<Color G::*>(&G::color)),
                             Field("raycastTarget", static_cast<bool G::*>(&G::raycastTarget))};
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

// The fields of the selectable base followed by `more`.
template <typename S>
std::vector<FieldInfo> SelectableFields(std::vector<FieldInfo> more) {
    std::vector<FieldInfo> f{Field("interactable", static_cast<bool S::*>(&S::interactable)),
                             Field("targetGraphic", static_cast<Ref<Graphic> S::*>(&S::targetGraphic)),
                             Field("colors", static_cast<ColorBlock S::*>(&S::colors))};
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

}  // namespace detail

}  // namespace engine
