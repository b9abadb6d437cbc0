/*
 * Keeps the table of built-in shaders and answers lookups by name from it. The table is filled
 * once, on the first lookup, from descriptions written out in code: flags, blend mode, queue and
 * default properties. Nothing is compiled here. Find returns the table's own shared object, so two
 * lookups of one name give the same Shader, and a change made through one pointer shows through
 * the other.
 */
#include "engine/render/Shader.h"

#include <map>

namespace engine {

namespace {

using P = ShaderProperty;

ShaderProperty ColorProp(std::string name, float r, float g, float b, float a) {
    return {std::move(name), P::Type::Color, {r, g, b, a}};
}
ShaderProperty FloatProp(std::string name, float v) {
    return {std::move(name), P::Type::Float, {v, 0, 0, 0}};
}
ShaderProperty TexProp(std::string name) {
    return {std::move(name), P::Type::Texture, {}};
}

std::shared_ptr<Shader> Make(std::string name) {
    auto s = std::make_shared<Shader>();
    s->name = std::move(name);
    // The parameter has been moved from by now, so the path is read from s->name, which holds the
    // text.
    s->SetResourcePath(s->name);
    return s;
}

// The transparent comparator std::less<> lets find take a string_view without building a
// std::string first.
std::map<std::string, std::shared_ptr<Shader>, std::less<>> BuildTable() {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> t;
    // The key is copied from the shader's own name, and emplace keeps the first entry when a name
    // comes twice, so names must differ.
    auto add = [&t](std::shared_ptr<Shader> s) { t.emplace(s->name, std::move(s)); };

    auto standard = Make("Standard");
    standard->lit = true;
    standard->specular = true;
    standard->colorProperty = "_Color";
    standard->properties = {ColorProp("_Color", 1, 1, 1, 1), TexProp("_MainTex"), FloatProp("_Metallic", 0),
                            FloatProp("_Glossiness", 0.5f)};
    add(standard);

    auto diffuse = Make("Mobile/Diffuse");
    diffuse->lit = true;
    diffuse->colorProperty = "_Color";
    diffuse->properties = {ColorProp("_Color", 1, 1, 1, 1), TexProp("_MainTex")};
    add(diffuse);

    auto unlitColor = Make("Unlit/Color");
    unlitColor->textured = false;
    unlitColor->colorProperty = "_Color";
    unlitColor->properties = {ColorProp("_Color", 1, 1, 1, 1)};
    add(unlitColor);

    auto unlitTex = Make("Unlit/Texture");
    unlitTex->properties = {TexProp("_MainTex")};
    add(unlitTex);

    auto vc = Make("Unlit/VertexColor");
    vc->vertexColor = true;
    vc->colorProperty = "_Color";
    vc->properties = {ColorProp("_Color", 1, 1, 1, 1), TexProp("_MainTex")};
    add(vc);

    auto vcLit = Make("VertexColor/Lit");
    vcLit->vertexColor = true;
    vcLit->lit = true;
    vcLit->specular = true;
    vcLit->colorProperty = "_Color";
    vcLit->properties = {ColorProp("_Color", 1, 1, 1, 1), TexProp("_MainTex"), FloatProp("_Metallic", 0),
                         FloatProp("_Glossiness", 0)};
    add(vcLit);

    // The same look seen through: a tint's alpha lets what is behind show.
    auto vcLitBlend = Make("VertexColor/Lit Transparent");
    vcLitBlend->vertexColor = true;
    vcLitBlend->lit = true;
    vcLitBlend->specular = true;
    vcLitBlend->colorProperty = "_Color";
    // vcLit is still usable here because add took a copy of the pointer. The list is copied, so
    // later edits to one shader's properties leave the other's alone.
    vcLitBlend->properties = vcLit->properties;
    vcLitBlend->blend = BlendMode::AlphaBlend;
    // A see-through surface that wrote depth would hide things behind it that are drawn later.
    vcLitBlend->zWrite = false;
    vcLitBlend->renderQueue = 3000;
    add(vcLitBlend);

    for (auto [name, blend] : {std::pair{"Particles/Alpha Blended", BlendMode::AlphaBlend},
                               std::pair{"Particles/Additive", BlendMode::Additive}}) {
        auto p = Make(name);
        p->vertexColor = true;
        p->doubleTint = true;
        p->blend = blend;
        p->zWrite = false;
        p->cullBack = false;
        p->renderQueue = 3000;
        p->colorProperty = "_TintColor";
        // With doubleTint the tint counts twice, so the default 0.5 gives 2 x 0.5 = 1 and leaves
        // texture and vertex colour as they are.
        p->properties = {ColorProp("_TintColor", 0.5f, 0.5f, 0.5f, 0.5f), TexProp("_MainTex")};
        add(p);
    }

    auto gui = Make("Hidden/GUI");
    gui->vertexColor = true;
    gui->blend = BlendMode::AlphaBlend;
    gui->zWrite = false;
    gui->zTest = false;
    gui->cullBack = false;
    gui->renderQueue = 4000;
    gui->colorProperty = "_Color";
    gui->properties = {ColorProp("_Color", 1, 1, 1, 1), TexProp("_MainTex")};
    add(gui);

    auto sky = Make("Skybox/Gradient");
    sky->kind = ShaderKind::Sky;
    sky->textured = false;
    sky->renderQueue = 1000;
    // colorProperty stays empty: the sky has three colours and none of them is the single tint.
    sky->properties = {ColorProp("_SkyColor", 0.33f, 0.5f, 0.8f, 1),
                       ColorProp("_HorizonColor", 0.75f, 0.82f, 0.9f, 1),
                       ColorProp("_GroundColor", 0.37f, 0.35f, 0.33f, 1), FloatProp("_Exponent", 1)};
    add(sky);

    auto copy = Make("Hidden/BlitCopy");
    copy->kind = ShaderKind::BlitCopy;
    copy->properties = {TexProp("_MainTex")};
    add(copy);

    auto blur = Make("Hidden/BoxBlur");
    blur->kind = ShaderKind::BoxBlur;
    blur->properties = {TexProp("_MainTex"), FloatProp("_BlurSize", 1)};
    add(blur);

    auto cc = Make("Hidden/ColorCorrection");
    cc->kind = ShaderKind::ColorCorrection;
    cc->properties = {TexProp("_MainTex"), FloatProp("_Saturation", 1)};
    add(cc);
    return t;
}

const std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Table() {
    // The language runs this initialiser once, even when several threads arrive together.
    static const auto table = BuildTable();
    return table;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

std::vector<std::string> Shader::BuiltinNames() {
    std::vector<std::string> out;
    // Names come out in the map's sorted order, not in the order BuildTable adds them.
    for (auto& [name, s] : Table()) out.push_back(name);
    return out;
}

bool Shader::HasProperty(std::string_view n) const {
    for (auto& p : properties)
        if (p.name == n) return true;
    return false;
}

}  // namespace engine
