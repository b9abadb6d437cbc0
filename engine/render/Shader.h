// The fixed set of built-in shaders, found by name. A shader is a description the renderer turns
// into a GPU program: whether it is lit, reads vertex colours, samples a texture, how it blends,
// and the properties (with defaults) a new material on it starts with.
//
// Names (exact, case-sensitive):
//   "Standard"                 lit; _Color, _MainTex, _Metallic, _Glossiness (simple highlight)
//   "Mobile/Diffuse"           lit; _MainTex, _Color
//   "Unlit/Color"              _Color only
//   "Unlit/Texture"            _MainTex only
//   "Unlit/VertexColor"        vertex colour x _Color x _MainTex, unlit
//   "VertexColor/Lit"          vertex colour x _Color x _MainTex, lit; _Metallic, _Glossiness
//   "VertexColor/Lit Transparent"  the same, alpha blended (alpha from the same product), no depth
//                              write, drawn with the transparent queue
//   "Particles/Alpha Blended"  transparent: 2 x _TintColor x vertex colour x _MainTex, no depth write
//   "Particles/Additive"       the same, added onto what is behind
//   "Skybox/Gradient"          sky: _SkyColor overhead, _HorizonColor, _GroundColor below; _Exponent
//   "Hidden/BlitCopy"          full-screen copy of _MainTex
//   "Hidden/BoxBlur"           box blur of _MainTex, 3 x 3 taps _BlurSize pixels apart
//   "Hidden/ColorCorrection"   _MainTex with _Saturation (0 grey, 1 unchanged)
//   "Hidden/GUI"               screen-space drawing of the GUI pass: vertex colour x _Color x _MainTex,
//                              alpha blended, no depth test or write, both faces
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/resources/Asset.h"

namespace engine {

enum class ShaderKind { Surface, Sky, BlitCopy, BoxBlur, ColorCorrection };
enum class BlendMode { Opaque, AlphaBlend, Additive };

struct ShaderProperty {
    enum class Type { Color, Float, Texture };
    std::string name;
    Type type;
    Vector4 value;  // colour, or the float in x
};

class Shader : public Asset {
public:
    // The built-in shader of that name; none for a name that is not one.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // The same as Find (lets fields name a shader).
    static std::shared_ptr<Shader> Load(std::string_view name) { return Find(name); }
    static std::vector<std::string> BuiltinNames();

    ShaderKind kind = ShaderKind::Surface;
    bool lit = false;
    bool vertexColor = false;
    bool textured = true;
    bool doubleTint = false;  // particle shaders: colour x 2 x tint
    bool specular = false;    // reads _Metallic and _Glossiness
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    bool zTest = true;  // false: drawn over whatever is there, whatever its depth
    bool cullBack = true;
    int renderQueue = 2000;     // 1000 background, 2000 geometry, 3000 transparent
    std::string colorProperty;  // "_Color", "_TintColor" or empty (no colour)
    std::vector<ShaderProperty> properties;

    bool HasProperty(std::string_view name) const;
    bool isTransparent() const { return blend != BlendMode::Opaque; }
};

}  // namespace engine
