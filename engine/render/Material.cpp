/*
 * Keeps a shader with three maps of named values, and shares materials read from files through a
 * cache. Load resolves a path, parses the JSON and passes it to FromJson, which fills a new
 * material through the ordinary setters. Edits to the shader or a property raise m_version, and
 * drawValues compares that number with the one it last worked from. A new method that changes
 * either must raise it too, or draws keep using old values.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/io/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Larger files (over 1 MiB) are refused before their text is read into memory.
constexpr uintmax_t kMaxMaterialFileBytes = 1024 * 1024;

// The cache holds a reference of its own, so a loaded material stays alive until ClearCache or
// UnloadUnused drops it.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
    return cache;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// Missing parts are filled in: [1, 0, 0] becomes (1, 0, 0, 1), an opaque colour, while [2, 3]
// becomes (2, 3, 0, 0). The output is written only on success.
bool ReadVector(const Json& j, Vector4& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 4) return false;
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        f[i] = j[i].get<float>();
    }
    if (j.size() == 2) f[3] = 0;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool ReadVector2(const Json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

}  // namespace

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
    auto m = std::make_shared<Material>();
    m->name = "New Material";
    m->SetShader(std::move(shader));
    return m;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto s = Shader::Find(shaderName);
    if (!s) Debug::LogErrorf("material: there is no shader '{}'", shaderName);
    return Create(std::move(s));
}

// The maps are copied, so later edits stay separate, but the texture slots point at the same
// textures. The copy counts its own versions and does not take over the source's.
std::shared_ptr<Material> Material::Create(const Material& source) {
    auto m = std::make_shared<Material>();
    m->name = source.name;
    m->m_shader = source.m_shader;
    m->m_renderQueue = source.m_renderQueue;
    m->m_floats = source.m_floats;
    m->m_vectors = source.m_vectors;
    m->m_textures = source.m_textures;
    ++m->m_version;
    return m;
}

// try_emplace leaves existing entries alone, so values set earlier survive a change of shader. A
// float's default sits in the x part of the property's value.
void Material::AddDefaults(const Shader& s) {
    for (auto& p : s.properties) {
        switch (p.type) {
            case ShaderProperty::Type::Color:
                m_vectors.try_emplace(p.name, p.value);
                break;
            case ShaderProperty::Type::Float:
                m_floats.try_emplace(p.name, p.value.x);
                break;
            case ShaderProperty::Type::Texture:
                m_textures.try_emplace(p.name);
                break;
        }
    }
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    m_shader = std::move(shader);
    // Reads m_shader because the parameter has been moved from. Without a shader the properties
    // stay as they are.
    if (m_shader) AddDefaults(*m_shader);
    ++m_version;
}

// Any negative queue means the shader's own; with no shader either, it is 2000.
int Material::renderQueue() const {
    if (m_renderQueue >= 0) return m_renderQueue;
    return m_shader ? m_shader->renderQueue : 2000;
}

// The shader is asked as well, since CopyPropertiesFromMaterial can bring in maps that lack its
// names. A getter may therefore return its fallback for a property reported here.
bool Material::HasProperty(std::string_view n) const {
    return m_floats.count(n) || m_vectors.count(n) || m_textures.count(n) ||
           (m_shader && m_shader->HasProperty(n));
}

void Material::SetColor(std::string_view n, const Color& c) {
    SetVector(n, Vector4(c.r, c.g, c.b, c.a));
}

Color Material::GetColor(std::string_view n) const {
    Vector4 v = GetVector(n);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetVector(std::string_view n, const Vector4& v) {
    // Looks up by view first, so overwriting a value builds no key string; one is made just for a
    // new name.
    if (auto it = m_vectors.find(n); it != m_vectors.end())
        it->second = v;
    else
        m_vectors.emplace(std::string(n), v);
    ++m_version;
}

// An absent name reads as four zeros, which GetColor passes on as transparent black.
Vector4 Material::GetVector(std::string_view n) const {
    auto it = m_vectors.find(n);
    return it == m_vectors.end() ? Vector4::zero() : it->second;
}

void Material::SetFloat(std::string_view n, float v) {
    if (auto it = m_floats.find(n); it != m_floats.end())
        it->second = v;
    else
        m_floats.emplace(std::string(n), v);
    ++m_version;
}

float Material::GetFloat(std::string_view n) const {
    auto it = m_floats.find(n);
    return it == m_floats.end() ? 0.0f : it->second;
}

// Replaces the texture alone: a scale or offset set earlier stays in the slot. A null texture
// empties the slot without removing it.
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> t) {
    auto it = m_textures.find(n);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(n), TextureSlot{}).first;
    it->second.texture = std::move(t);
    ++m_version;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
    auto it = m_textures.find(n);
    return it == m_textures.end() ? nullptr : it->second.texture;
}

void Material::SetTextureScale(std::string_view n, const Vector2& s) {
    auto it = m_textures.find(n);
    // Makes a slot without a texture, so the scale can be set before the texture is.
    if (it == m_textures.end()) it = m_textures.emplace(std::string(n), TextureSlot{}).first;
    it->second.scale = s;
    ++m_version;
}

Vector2 Material::GetTextureScale(std::string_view n) const {
    auto it = m_textures.find(n);
    return it == m_textures.end() ? Vector2(1, 1) : it->second.scale;
}

void Material::SetTextureOffset(std::string_view n, const Vector2& o) {
    auto it = m_textures.find(n);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(n), TextureSlot{}).first;
    it->second.offset = o;
    ++m_version;
}

Vector2 Material::GetTextureOffset(std::string_view n) const {
    auto it = m_textures.find(n);
    return it == m_textures.end() ? Vector2(0, 0) : it->second.offset;
}

// Recomputes after an edit and otherwise returns the stored struct. The reference is to a member,
// so a later call after an edit overwrites what the caller sees. The texture is a raw pointer kept
// alive by its slot, so it must not be held past a change of that slot.
const Material::DrawValues& Material::drawValues() const {
    // The stamp starts at 0 and the version at 1, so the first call always computes.
    if (m_drawValuesVersion == m_version) return m_drawValues;
    DrawValues& v = m_drawValues;
    v.color =
        !m_shader || m_shader->colorProperty.empty() ? Color::white() : GetColor(m_shader->colorProperty);
    auto tex = m_textures.find(std::string_view("_MainTex"));
    if (tex != m_textures.end()) {
        v.mainTexST =
            Vector4(tex->second.scale.x, tex->second.scale.y, tex->second.offset.x, tex->second.offset.y);
        v.mainTexture = tex->second.texture.get();
    } else {
        v.mainTexST = Vector4(1, 1, 0, 0);
        v.mainTexture = nullptr;
    }
    v.metallic = GetFloat("_Metallic");
    v.glossiness = GetFloat("_Glossiness");
    m_drawValuesVersion = m_version;
    return v;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // Copying onto itself changes nothing, so the version stays and the draw values remain valid.
    if (&other == this) return;
    m_floats = other.m_floats;
    m_vectors = other.m_vectors;
    m_textures = other.m_textures;
    ++m_version;
    // The queue is taken over too. It is no part of the draw values, so it needs no new version.
    m_renderQueue = other.m_renderQueue;
}

// A missing or unknown shader rejects the whole material, while a property of unknown kind is
// skipped with a warning and the rest still loads.
std::shared_ptr<Material> Material::FromJson(const Json& j, std::string name) {
    if (!j.is_object() || !j.contains("shader") || !j["shader"].is_string()) {
        Debug::LogErrorf("material '{}': needs a \"shader\" name", name);
        return nullptr;
    }
    auto shader = Shader::Find(j["shader"].get<std::string>());
    if (!shader) {
        Debug::LogErrorf("material '{}': there is no shader '{}'", name, j["shader"].get<std::string>());
        return nullptr;
    }
    auto m = Create(shader);
    m->name = std::move(name);
    // A queue that is not an integer is ignored, leaving the shader's in force.
    if (auto q = j.find("renderQueue"); q != j.end() && q->is_number_integer())
        m->SetRenderQueue(q->get<int>());
    auto props = j.find("properties");
    if (props == j.end() || !props->is_object()) return m;
    // The kind of JSON value picks the store, not what the shader declares for that name: 0.5
    // becomes a float, [2, 2] a vector. An array ReadVector refuses, such as one of five numbers,
    // ends at the warning.
    for (auto& [key, v] : props->items()) {
        Vector4 vec;
        if (v.is_number()) {
            m->SetFloat(key, v.get<float>());
        } else if (ReadVector(v, vec)) {
            m->SetVector(key, vec);
        } else if (v.is_string()) {
            m->SetTexture(key, Texture2D::Load(v.get<std::string>()));
        } else if (v.is_object() && v.contains("texture")) {
            if (v["texture"].is_string())
                m->SetTexture(key, Texture2D::Load(v["texture"].get<std::string>()));
            Vector2 s;
            // A malformed scale or offset is dropped silently, and the slot keeps (1, 1) or (0,
            // 0).
            if (v.contains("scale") && ReadVector2(v["scale"], s)) m->SetTextureScale(key, s);
            if (v.contains("offset") && ReadVector2(v["offset"], s)) m->SetTextureOffset(key, s);
        } else {
            Debug::LogWarningf("material '{}': property '{}' has a value of no known kind; skipped", m->name,
                               key);
        }
    }
    return m;
}

// The lower-case key lets "Materials/A" and "materials/a" share one entry, though the file is
// resolved with the path as written. Failures are not cached, so the next call tries the disk
// again.
std::shared_ptr<Material> Material::Load(std::string_view path) {
    std::string key = Lower(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = Resources::Resolve(path, {".json"});
    if (!file) {
        Debug::LogWarningf("material '{}' not found in the resources", path);
        return nullptr;
    }
    // With an error code file_size does not throw; the size means nothing when the code is set, so
    // that is tested first.
    std::error_code ec;
    auto size = std::filesystem::file_size(*file, ec);
    if (ec || size > kMaxMaterialFileBytes) {
        Debug::LogErrorf("material '{}': cannot read {}", path, file->string());
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The false turns parse exceptions off, and bad text comes back as a discarded value instead.
    Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        Debug::LogErrorf("material '{}': {} is not valid JSON", path, file->string());
        return nullptr;
    }
    auto m = FromJson(j, file->stem().string());
    if (!m) return nullptr;
    m->SetResourcePath(std::string(path));
    cache.emplace(std::move(key), m);
    return m;
}

// Materials held elsewhere live on, but a later Load of the same path makes a separate object.
void Material::ClearCache() {
    Cache().clear();
}

void Material::UnloadUnused() {
    auto& cache = Cache();
    // A count of 1 is the cache's own reference. Erasing invalidates the iterator, so the loop
    // goes on from the one erase returns.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.use_count() <= 1 ? cache.erase(it) : std::next(it);
}

}  // namespace engine
