#include "weapons_data/VWGen.h"

#include <array>
#include <cstring>

#include "core/EngineSettings.h"
#include "core/Main.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "weapons_data/MeshSerializer.h"
#include "weapons_data/ResourcesCacheIO.h"
#include "world/_MeshBuilder.h"

namespace {

constexpr size_t kBonesValueSize = 18 * 4;
// More entries than any catalogue holds models means the count is damaged.
constexpr int32_t kMaxBonesEntries = 4096;

// A pixel of t, transparent beyond its edge (a mask smaller than its texture).
Color PixelOf(const engine::Texture2D& t, int x, int y) {
    if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) return Color(0, 0, 0, 0);
    return t.GetPixel(x, y);
}

// A bounded little-endian cursor with a sticky error flag.
class BonesReader {
public:
    explicit BonesReader(const std::vector<uint8_t>& b) : m_b(b) {}
    bool error = false;
    int32_t I32() {
        if (!Has(4)) return 0;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(m_b[m_pos + static_cast<size_t>(i)]) << (8 * i);
        m_pos += 4;
        return static_cast<int32_t>(u);
    }
    // UTF-8 bytes after a 7-bit variable-length byte count of at most five bytes.
    std::string String() {
        uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28 || !Has(1)) {
                error = true;
                return {};
            }
            uint8_t b = m_b[m_pos++];
            len |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (!Has(len)) return {};
        std::string s(reinterpret_cast<const char*>(m_b.data() + m_pos), len);
        m_pos += len;
        return s;
    }
    std::vector<uint8_t> Bytes(int32_t len) {
        if (len < 0 || !Has(static_cast<size_t>(len))) {
            error = true;
            return {};
        }
        std::vector<uint8_t> v(m_b.begin() + static_cast<std::ptrdiff_t>(m_pos),
                               m_b.begin() + static_cast<std::ptrdiff_t>(m_pos) + len);
        m_pos += static_cast<size_t>(len);
        return v;
    }

private:
    bool Has(size_t n) {
        if (!error && m_b.size() - m_pos >= n) return true;
        error = true;
        return false;
    }
    const std::vector<uint8_t>& m_b;
    size_t m_pos = 0;
};

void PutI32(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

float GetFloat(const std::vector<uint8_t>& b, size_t at) {
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Cached positions in stored order: scope, trigger, muzzle, magazine, stock, foregrip.
std::array<Vector3*, 6> CachedPoints() {
    return {&VWGen::point_scope,    &VWGen::point_trigger, &VWGen::point_muzzle,
            &VWGen::point_magazine, &VWGen::point_stock,   &VWGen::point_foregrip};
}

// The six current marker positions as a bones cache value.
std::vector<uint8_t> BonesValue() {
    std::vector<uint8_t> value;
    value.reserve(kBonesValueSize);
    for (const Vector3* p : CachedPoints())
        for (float f : {p->x, p->y, p->z}) PutFloat(value, f);
    return value;
}

}  // namespace

VWGen::TexturePtr VWGen::tex;
VWGen::TexturePtr VWGen::mask;
Vector3 VWGen::point_trigger = VWGen::point_reset;
Vector3 VWGen::point_muzzle = VWGen::point_reset;
Vector3 VWGen::point_scope = VWGen::point_reset;
Vector3 VWGen::point_magazine = VWGen::point_reset;
Vector3 VWGen::point_stock = VWGen::point_reset;
Vector3 VWGen::point_foregrip = VWGen::point_reset;
Ref<GameObject> VWGen::goMagazine, VWGen::goStock, VWGen::goMuzzle, VWGen::goScope, VWGen::goForegrip;
_BlockBuilder::Pattern VWGen::m_WeaponPattern0;
_BlockBuilder::Pattern VWGen::m_WeaponPattern1;
std::optional<std::map<std::string, std::vector<uint8_t>>> VWGen::m_BonesCache;
int VWGen::bonescans = 0;
std::optional<VWGen::CacheRecord> VWGen::m_Record;

void VWGen::ResetStatic() {
    tex.reset();
    mask.reset();
    for (Vector3* p :
         {&point_trigger, &point_muzzle, &point_scope, &point_magazine, &point_stock, &point_foregrip})
        *p = point_reset;
    for (Ref<GameObject>* go : {&goMagazine, &goStock, &goMuzzle, &goScope, &goForegrip}) go->reset();
    m_WeaponPattern0 = {};
    m_WeaponPattern1 = {};
    m_BonesCache.reset();
    bonescans = 0;
    m_Record.reset();
}

// --- building a model

GameObject* VWGen::Build(int id, const std::string& weaponname, const TexturePtr& tex_,
                         const TexturePtr& mask_, bool) {
    // Whatever happens below, the bones of an earlier model are never reported for this one.
    goMagazine.reset();
    goStock.reset();
    goMuzzle.reset();
    goScope.reset();
    goForegrip.reset();
    if (!tex_) return nullptr;

    tex = tex_;
    mask = mask_;
    const std::string key = fmt::format("{}_{}", id, weaponname);
    if (!(Main::UseBonesCacheLoad && m_BonesCache && TryGetBonesDataFromCache("b" + key))) FindBones();
    if (m_Record && mask) m_Record->bones["b" + key] = BonesValue();

    GameObject* go = GameObject::Create("weaponmodel_" + weaponname);
    auto* filter = go->AddComponent<engine::MeshFilter>();
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    if (auto base = engine::Material::Load("materials/vertex_color")) {
        auto mat = engine::Material::Create(*base);
        mat->SetTexture("_MainTex", tex);
        renderer->SetSharedMaterial(mat);
    }
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    Transform* tr = go->transform();
    tr->SetLocalScale(Vector3(0.035f, 0.035f, 0.035f));
    tr->SetLocalPosition(Vector3(1, -1, 1.8f));
    tr->SetLocalEulerAngles(Vector3(0, 270, 0));

    if (!mask) return go;

    std::shared_ptr<engine::Mesh> mesh;
    if (Main::UseMeshCacheLoad && !Main::UseMeshAssetsCache) {
        // The engine keeps no mesh assets, so only the byte records can be cached.
        if (auto bytes = Resources::LoadBytes("meshcache/m" + key)) {
            try {
                mesh = MeshSerializer::ReadMesh(*bytes);
            } catch (...) {
                // The object is not handed out: take it away again before the caller sees the error.
                Object::DestroyImmediate(go);
                throw;
            }
        }
    }
    if (!mesh) {
        _MeshBuilder::Create();
        _BlockBuilder::SetPivot(point_trigger);
        _BlockBuilder::BeginTexBuild(*tex, *mask);
        const int w = tex->width(), h = tex->height();
        if (EngineSettings::BuildOptimizedWeaponMesh) {
            const bool equal = TexToWeaponPatternAndCompare(w, h, *tex, *mask);
            int bx = 0, by = 0;
            FindFirstFilledPixel(bx, by);
            if (!equal) _BlockBuilder::RenderOptimizedWeaponMesh(m_WeaponPattern0, 0, bx, by);
            _BlockBuilder::RenderOptimizedWeaponMesh(m_WeaponPattern1, 1, bx, by);
            m_WeaponPattern0 = {};
            m_WeaponPattern1 = {};
        } else {
            BuildTex(w, h, *tex, 0);
            BuildTex(w, h, *mask, 1);
        }
        mesh = _MeshBuilder::ToMesh();
        if (mesh) mesh->RecalculateNormals();
        if (m_Record && mesh) {
            // A mesh too large for a record is left to be generated at every start.
            try {
                m_Record->meshes["m" + key] = MeshSerializer::WriteMesh(mesh.get(), false);
            } catch (const MeshSerializer::Error& e) {
                Debug::LogWarningf("VWGen: no mesh record for {}: {}", key, e.what());
            }
        }
    }
    filter->SetMesh(mesh);

    struct Bone {
        const Vector3& point;
        const char* name;
        float z;
        Ref<GameObject>& field;
    };
    const Bone bones[] = {{point_magazine, "bone_magazine", 0.0f, goMagazine},
                          {point_stock, "bone_stock", 0.0f, goStock},
                          {point_muzzle, "bone_muzzle", 0.5f, goMuzzle},
                          {point_scope, "bone_scope", 0.5f, goScope},
                          {point_foregrip, "bone_foregrip", 0.5f, goForegrip}};
    for (const Bone& b : bones) {
        if (b.point.x < 0) continue;
        GameObject* bone = GameObject::Create(b.name);
        bone->transform()->SetParent(tr, false);
        bone->transform()->SetLocalPosition(b.point - point_trigger + Vector3(0, 0, b.z));
        bone->transform()->SetLocalRotation(Quaternion::identity());
        bone->transform()->SetLocalScale(Vector3(1, 1, 1));
        b.field = bone;
    }
    return go;
}

// --- markers

VWGen::Marker VWGen::Classify(const Color& c) {
    const float b = c.b, g = c.g;
    if (b == 1.0f) return Marker::Scope;
    if (b > 0.0f && b < 0.4f) return Marker::Foregrip;
    if (b >= 0.4f && b < 0.8f) return Marker::Stock;
    // Blue at 0 (or below) and from 0.8 up to just under 1 leaves the choice to green.
    if (g == 1.0f) return Marker::Magazine;
    if (g > 0.0f && g < 0.4f) return Marker::Trigger;
    if (g >= 0.4f && g < 0.8f) return Marker::Muzzle;
    return Marker::None;
}

void VWGen::FindBones() {
    for (Vector3* p : CachedPoints()) *p = point_reset;
    if (!tex || !mask) return;
    ++bonescans;
    for (int y = 0; y < tex->height(); ++y)
        for (int x = 0; x < tex->width(); ++x) {
            const Color c = PixelOf(*mask, x, y);
            if (c.a == 0.0f) continue;
            const Vector3 p(static_cast<float>(x), static_cast<float>(y), 0);
            switch (Classify(c)) {
                case Marker::Trigger:
                    point_trigger = p;
                    break;
                case Marker::Muzzle:
                    point_muzzle = p;
                    break;
                case Marker::Scope:
                    point_scope = p;
                    break;
                case Marker::Magazine:
                    point_magazine = p;
                    break;
                case Marker::Stock:
                    point_stock = p;
                    break;
                case Marker::Foregrip:
                    point_foregrip = p;
                    break;
                case Marker::None:
                    break;
            }
        }
}

// --- generation steps

bool VWGen::TexToWeaponPatternAndCompare(int w, int h, const engine::Texture2D& tex0,
                                         const engine::Texture2D& tex1) {
    m_WeaponPattern0 = _BlockBuilder::Pattern(w, h);
    m_WeaponPattern1 = _BlockBuilder::Pattern(w, h);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            m_WeaponPattern0.Set(x, y, PixelOf(tex0, x, y).a > 0.0f);
            const Color m = PixelOf(tex1, x, y);
            m_WeaponPattern1.Set(x, y, m.a > 0.0f && m.r > 0.75f);
        }
    return m_WeaponPattern0 == m_WeaponPattern1;
}

void VWGen::FindFirstFilledPixel(int& x, int& y) {
    for (int yy = m_WeaponPattern0.sizeY() - 1; yy >= 0; --yy)
        for (int xx = 0; xx < m_WeaponPattern0.sizeX(); ++xx)
            if (m_WeaponPattern0.Get(xx, yy)) {
                x = xx;
                y = yy;
                return;
            }
    x = 0;
    y = 0;
}

void VWGen::BuildTex(int w, int h, const engine::Texture2D& t, int level) {
    auto qualifies = [&](int x, int y) {
        const Color c = PixelOf(t, x, y);
        if (c.a == 0.0f) return false;
        if (level == 1) return c.r > 0.75f;
        if (level == 2) return c.r > 0.75f && c.r < 1.0f;
        return true;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            if (!qualifies(x, y)) {
                ++x;
                continue;
            }
            int x1 = x + 1;
            while (x1 < w && qualifies(x1, y)) ++x1;
            if (level == 0) {
                BuildLine(x, y, 0, x1, 1);
            } else if (level == 1) {
                BuildLine(x, y, -1, x1, 3);
            } else {
                BuildLine(x, y, -2, x1, 1);
                BuildLine(x, y, 2, x1, 1);
            }
            x = x1;
        }
}

void VWGen::BuildLine(int x, int y, int z, int x2, int depth) {
    _BlockBuilder::BuildLine(Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)),
                             x2 - x, depth);
}

// --- bones cache

bool VWGen::LoadBonesCache() {
    m_BonesCache.emplace();
    auto bytes = Resources::LoadBytes("itemscache/wbonescache");
    if (!bytes) return false;
    BonesReader r(*bytes);
    const int32_t count = r.I32();
    if (count < 0 || count > kMaxBonesEntries) {
        Debug::LogWarningf("VWGen: bones cache holds a bad entry count {}", count);
        return true;
    }
    for (int32_t i = 0; i < count; ++i) {
        std::string key = r.String();
        const int32_t len = r.I32();
        std::vector<uint8_t> value = r.Bytes(len);
        if (r.error) {
            Debug::LogWarningf("VWGen: bones cache ends early at entry {} of {}", i, count);
            break;
        }
        (*m_BonesCache)[std::move(key)] = std::move(value);
    }
    return true;
}

bool VWGen::TryGetBonesDataFromCache(const std::string& key) {
    if (!m_BonesCache) return false;
    auto it = m_BonesCache->find(key);
    if (it == m_BonesCache->end() || it->second.size() < kBonesValueSize) return false;
    size_t at = 0;
    for (Vector3* p : CachedPoints()) {
        p->x = GetFloat(it->second, at);
        p->y = GetFloat(it->second, at + 4);
        p->z = GetFloat(it->second, at + 8);
        at += 12;
    }
    return true;
}

void VWGen::AddBonesDataToCache(const std::string& key) {
    if (!m_BonesCache) m_BonesCache.emplace();
    (*m_BonesCache)[key] = BonesValue();
}

std::vector<uint8_t> VWGen::EncodeBonesCache() {
    std::vector<uint8_t> out;
    const auto& table = m_BonesCache ? *m_BonesCache : decltype(m_BonesCache)::value_type{};
    PutI32(out, static_cast<int32_t>(table.size()));
    for (const auto& [key, value] : table) {
        for (uint32_t len = static_cast<uint32_t>(key.size());; len >>= 7) {
            const uint8_t low = static_cast<uint8_t>(len & 0x7F);
            if (len < 0x80) {
                out.push_back(low);
                break;
            }
            out.push_back(static_cast<uint8_t>(low | 0x80));
        }
        out.insert(out.end(), key.begin(), key.end());
        PutI32(out, static_cast<int32_t>(value.size()));
        out.insert(out.end(), value.begin(), value.end());
    }
    return out;
}

bool VWGen::SaveBonesCache() {
    // Where LoadBonesCache reads it: the built-in resources.
    return ResourcesCacheIO::SaveBytes("itemscache", "wbonescache", EncodeBonesCache());
}
