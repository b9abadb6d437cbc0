// A material: one of the built-in shaders plus named properties:
// colours and vectors, floats, and textures with a scale and offset. A new material starts with
// its shader's defaults; copying one copies the shader and every property.
//
// Material files are JSON under the resources ("materials/vertex_color" ->
// resources/materials/vertex_color.json):
//   {"shader": "Unlit/VertexColor",
//    "renderQueue": 2000,                                  optional; default: the shader's
//    "properties": {
//      "_Color": [1, 1, 1, 1],                             3 or 4 numbers: a colour (alpha 1 when 3)
//      "_Glossiness": 0,                                   a number: a float
//      "_MainTex": "textures/groundblock",                 a text: a texture path
//      "_DetailTex": {"texture": "textures/x", "scale": [2, 2], "offset": [0, 0]}}}
// Shader names (exact; Shader.h says what each does): "Standard", "Mobile/Diffuse", "Unlit/Color",
// "Unlit/Texture", "Unlit/VertexColor", "VertexColor/Lit", "VertexColor/Lit Transparent",
// "Particles/Alpha Blended", "Particles/Additive", "Skybox/Gradient", for full-screen passes
// "Hidden/BlitCopy", "Hidden/BoxBlur", "Hidden/ColorCorrection", and "Hidden/GUI" for the GUI pass.
// Built-in materials the game asks for: "materials/vertex_color" (Unlit/VertexColor) and
// "materials/vertexcolorlit" (VertexColor/Lit).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/resources/Asset.h"

namespace engine {

class Material : public Asset {
public:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
    };

    // A material on `shader`; with none it draws nothing until it gets one.
    static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
    // By shader name; an unknown name logs an error and leaves the material without a shader.
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    // A copy: same shader, same properties, same name.
    static std::shared_ptr<Material> Create(const Material& source);
    // A material file under the resources, cached by path (every caller shares it; copy it before
    // changing it for one object). None (with a log line) when missing or unreadable.
    static std::shared_ptr<Material> Load(std::string_view path);
    // From the file form; none (with a log line) when it is not one.
    static std::shared_ptr<Material> FromJson(const Json& j, std::string name);
    static void ClearCache();
    // Forgets the cached entries nothing else holds any more.
    static void UnloadUnused();

    const std::shared_ptr<Shader>& shader() const { return m_shader; }
    // Adds the new shader's defaults for properties the material does not have yet.
    void SetShader(std::shared_ptr<Shader> shader);

    // The shader's queue unless set (-1 goes back to the shader's).
    int renderQueue() const;
    void SetRenderQueue(int queue) { m_renderQueue = queue; }

    bool HasProperty(std::string_view name) const;

    // Colours and vectors share one store (a colour is a vector r, g, b, a).
    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;  // clear when absent
    void SetVector(std::string_view name, const Vector4& v);
    Vector4 GetVector(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;  // 0 when absent
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& s);
    Vector2 GetTextureScale(std::string_view name) const;  // (1, 1) when absent
    void SetTextureOffset(std::string_view name, const Vector2& o);
    Vector2 GetTextureOffset(std::string_view name) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }

    // Every property of `other` (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);

    // Grows with every edit of the shader or a property.
    uint64_t version() const { return m_version; }
    // What a surface draw reads of the material, kept until the next edit: the shader's colour
    // property (white without one), "_MainTex" with its scale and offset, "_Metallic" and
    // "_Glossiness".
    struct DrawValues {
        Color color;
        Vector4 mainTexST;  // scale x, y, offset x, y
        float metallic = 0, glossiness = 0;
        Texture* mainTexture = nullptr;
    };
    const DrawValues& drawValues() const;

    const std::map<std::string, float, std::less<>>& floats() const { return m_floats; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return m_vectors; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return m_textures; }

    Material() = default;

private:
    void AddDefaults(const Shader& s);

    std::shared_ptr<Shader> m_shader;
    int m_renderQueue = -1;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Vector4, std::less<>> m_vectors;
    std::map<std::string, TextureSlot, std::less<>> m_textures;
    uint64_t m_version = 1;
    mutable DrawValues m_drawValues;
    mutable uint64_t m_drawValuesVersion = 0;
};

}  // namespace engine
