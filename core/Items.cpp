/*
 * Parses catalogue text into shared item entries, building a model and loading textures for them,
 * and then answers lookups by id or code name. Load fills the bones and icon-size caches, feeds
 * each piece of text to LoadLine, and drops both caches at the end. LoadLine does the checking and
 * hands the words to the weapon, scope or attachment loader, which relies on those checks. The
 * loaders share catpos for parking positions, while catoffset turns category-local ids into global
 * ones. The rest recolours textures and icons, and reads and writes the binary icon-size cache.
 */
#include "core/Items.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/GUIUtil.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/TEX.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture2D.h"

using GameClass::AttachInfo;
using GameClass::BaseItemInfo;
using GameClass::WeaponInfo;

std::array<std::shared_ptr<BaseItemInfo>, Items::MAX_ITEMS> Items::iteminfo;
// The order is fixed by the data: a weapon's sub-id is an index here, and the name becomes part of
// texture names. Sub-id 2 gives "smg", so its magazine texture is looked up under "magazine_smg".
const std::array<std::string, 10> Items::wpncat = {"pistol", "shotgun", "smg",   "rifle", "sr",
                                                   "mg",     "knife",   "block", "hands", "extra"};
std::array<int, 8> Items::catpos{};
std::array<int, 8> Items::catoffset{};
std::optional<std::map<std::string, Vector2>> Items::m_IconsSizeCache;
Hook<GameObject*(int, const std::string&, const Items::TexturePtr&, const Items::TexturePtr&, bool)>
    Items::buildModel;
Hook<Items::ModelBones()> Items::builtBones;
Hook<void()> Items::loadBonesCache;
Hook<void()> Items::dropBonesCache;
Hook<GameObject*()> Items::blockModel;

// Only lets go of the entries; unlike Clear it does not destroy the models. The hooks keep their
// values.
void Items::ResetStatic() {
    iteminfo.fill(nullptr);
    catpos.fill(0);
    catoffset.fill(0);
    m_IconsSizeCache.reset();
}

namespace {

// The most a cached icon key may hold; longer keys mark a damaged file.
constexpr uint32_t kMaxKeyBytes = 4096;

// Decimal integer with an optional sign; nothing else in the word.
std::optional<int> ParseInt(std::string_view s) {
    // from_chars accepts a leading minus but no plus, so the plus is taken off first.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word has to be used up: "12a" stops before the "a" and gives nothing, as does a
    // number too large for int.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Malformed and overflowing words become 0, which a caller cannot tell from a written 0. For a
// weapon's class that means "pistol".
int NumberOrZero(std::string_view s) {
    return ParseInt(s).value_or(0);
}

// Empty pieces are kept, so two spaces in a row shift the later columns by one; "a  b" gives "a",
// "" and "b". Even empty input gives one piece. The pieces are views into s and must not outlive
// its text.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

// A bone the generator reported, kept only when it belongs to this model (a build that made no
// markers leaves the previous model's bones reported).
GameObject* OwnBone(GameObject* bone, GameObject* model) {
    if (!bone || !model) return nullptr;
    // Only a direct child of the model's root counts; a bone nested deeper is refused like one
    // from another model.
    Transform* p = bone->transform()->parent();
    return p == model->transform() ? bone : nullptr;
}

// The result shares ownership of the mesh, so it stays usable after the object it came from is
// destroyed. WeaponTemplate depends on this for its short-lived copy.
std::shared_ptr<engine::Mesh> FirstMesh(GameObject* go) {
    if (!go) return nullptr;
    auto* mf = go->GetComponentInChildren<engine::MeshFilter>(true);
    return mf ? mf->sharedMesh : nullptr;
}

// Sets all of the local transform, so nothing of the part's earlier placement survives. Callers
// must therefore apply their own offset, turn or scale after this call.
void Place(GameObject* part, GameObject* parent, const Vector3& localPos) {
    part->transform()->SetParent(parent->transform(), false);
    part->transform()->SetLocalPosition(localPos);
    part->transform()->SetLocalRotation(Quaternion::identity());
    part->transform()->SetLocalScale(Vector3(1, 1, 1));
}

bool In(int id, std::initializer_list<int> ids) {
    for (int i : ids)
        if (i == id) return true;
    return false;
}

}  // namespace

void Items::Load() {
    // A missing resource returns before anything is touched: no cache is read, and the counters
    // keep their values.
    auto text = Resources::LoadText("Res/res");
    if (!text) return;
    Load(*text);
}

// Existing entries are not removed here. Loading again needs Clear first, otherwise each id
// already held is reported as a duplicate while the counters restart from zero.
void Items::Load(std::string_view text) {
    // Both caches have to be in place before the first line: the loaders call the generator, and
    // LoadWeapon asks for icon sizes.
    if (Main::UseBonesCacheLoad) loadBonesCache();
    if (Main::UseIconsSizesCacheLoad) LoadIconsSizesCache();
    catpos.fill(0);
    catoffset.fill(0);
    // Every CR and every LF ends a piece, so a CR LF pair leaves an empty piece between them.
    int n = 0;
    // The number n counts pieces from 0, not lines. In a CR LF file the third line is therefore
    // logged as 4, because the empty pieces are counted too.
    size_t start = 0;
    for (;;) {
        size_t at = text.find_first_of("\r\n", start);
        LoadLine(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start), n);
        // Tested after LoadLine, so a last line without a line end is still loaded.
        if (at == std::string_view::npos) break;
        start = at + 1;
        ++n;
    }
    dropBonesCache();
    CleanUpIconsSizesCache();
}

// The model is destroyed while its entry can still name it, and only then is the entry released.
// Raw pointers obtained from GetItem do not keep an entry alive past this.
void Items::Clear() {
    for (auto& it : iteminfo) {
        if (it && it->pgo) Object::DestroyImmediate(it->pgo.get());
        it.reset();
    }
    catpos.fill(0);
    catoffset.fill(0);
}

// All checks come before the first change to shared state, so a rejected line leaves neither an
// entry nor a category offset behind.
void Items::LoadLine(std::string_view line, int n) {
    const auto w = Split(line, ' ');
    // Blank lines, remarks and other record kinds end here without a log message.
    if (w.size() < 5 || w[0] != "item") return;
    const auto id = ParseInt(w[1]);
    const auto cat = ParseInt(w[2]);
    if (!id || !cat) {
        Debug::Log(fmt::format("bad parse on line {}", n));
        return;
    }
    if (*id < 0 || *id >= MAX_ITEMS) {
        Debug::LogWarning(fmt::format("item id {} out of range on line {}", *id, n));
        return;
    }
    // The first line with an id wins; a later one is logged and dropped.
    if (iteminfo[*id]) {
        Debug::Log(fmt::format("item is dublicated on line {}", n));
        return;
    }
    if (*cat < 0 || *cat > 5) return;
    // Word 5 is the sub-id in every category; weapons also need word 6, the cost.
    const size_t need = *cat == 0 ? 7 : 6;
    if (w.size() < need) {
        Debug::LogWarning(fmt::format("item line without {} on line {}", need == 7 ? "cost" : "sub-id", n));
        return;
    }
    if (*cat == 0) {
        const int cls = NumberOrZero(w[5]);
        // The class is used unchecked as an index into wpncat by LoadWeapon, so it has to be held
        // in range here.
        if (cls < 0 || cls >= static_cast<int>(wpncat.size())) {
            Debug::LogWarning(fmt::format("weapon class {} out of range on line {}", cls, n));
            return;
        }
        // LoadWeapon takes the second piece of the name split at "_", which exists only if there
        // is at least one "_".
        if (w[4].find('_') == std::string_view::npos) {
            Debug::LogWarning(fmt::format("weapon texture name {} without _ on line {}", w[4], n));
            return;
        }
    }
    // Keeps the id of the category's first accepted line, not its smallest id: lines with ids 40
    // and then 38 leave 40. It is set before the model is built, so a weapon that then fails to
    // build still counts.
    if (catoffset[*cat] == 0) catoffset[*cat] = *id;
    switch (*cat) {
        case 0:
            LoadWeapon(w, *id, n);
            break;
        case 4:
            LoadScope(w, *id);
            break;
        default:
            LoadAttach(w, *id, *cat, n);
            break;
    }
    // The entry may be absent, since LoadWeapon stores nothing when it finds no model, and
    // attachments may be stored without one.
    if (iteminfo[*id] && iteminfo[*id]->pgo) Object::DontDestroyOnLoad(iteminfo[*id]->pgo.get());
}

void Items::LoadAttach(const std::vector<std::string_view>& w, int id, int cat, int n) {
    const std::string code(w[3]), texname(w[4]);
    auto it = std::make_shared<AttachInfo>(id, cat, code);
    it->subid = NumberOrZero(w[5]);
    it->texname = texname;
    it->tex = LoadTexture(texname);
    it->mask = LoadTexture(texname + "_mask");
    // Without a model the entry is still stored, as a scope without its template is: the item keeps
    // its id, name and icon, and consumers find no model to fit.
    if (GameObject* model = buildModel(id, code, it->tex, it->mask, false)) {
        it->pgo = model;
        model->transform()->SetLocalScale(Vector3(0.07f, 0.07f, 0.07f));
        // Categories are parked one unit apart in height and entries 1.5 apart in depth. The third
        // entry of category 2 stands at (0, -2002, 3).
        model->transform()->SetLocalPosition(Vector3(0, -2000.0f - cat, 1.5f * catpos[cat]));
        model->name = texname;
    } else {
        Debug::LogWarning(fmt::format("error build {} on line {}", code, n));
    }
    // Counted even without a model, so a failed build leaves a gap in the row.
    ++catpos[cat];
    // Has to follow buildModel: the generator is given the texture with its transparent pixels,
    // while the entry keeps a copy where they are black.
    if (it->tex) it->tex = FillTextureBlack(it->tex);
    it->icon = LoadIcon(texname);
    iteminfo[id] = std::move(it);
}

// Scopes come from a template file and not from the generator. One without a template is still
// stored, with its icon but no model.
void Items::LoadScope(const std::vector<std::string_view>& w, int id) {
    const std::string code(w[3]), texname(w[4]);
    auto it = std::make_shared<BaseItemInfo>(id, 4, code);
    it->subid = NumberOrZero(w[5]);
    it->texname = texname;
    it->tex = LoadTexture(texname);
    const std::string path = "prefabs/scopes/" + texname;
    if (Resources::Resolve(path, {".json"})) {
        if (auto t = Template::Load(path)) {
            // Like every catalogue model, an active copy parked far below the world: consumers clone
            // it and get a visible scope with its mesh.
            GameObject* go = engine::Instantiate(*t);
            go->transform()->SetLocalPosition(Vector3(0, -2000.0f - 4, 1.5f * catpos[4]));
            Object::DontDestroyOnLoad(go);
            it->pgo = go;
        }
    }
    if (!it->pgo) Debug::Log("ERROR LOAD " + texname);
    ++catpos[4];
    it->icon = LoadIcon(texname);
    iteminfo[id] = std::move(it);
}

// Relies on LoadLine for a class within wpncat, a "_" in the texture name and at least seven
// words. The entry is published only on the last line, so a weapon without a model never appears
// in the catalogue.
void Items::LoadWeapon(const std::vector<std::string_view>& w, int id, int n) {
    (void)n;
    const int cls = NumberOrZero(w[5]);
    const int cost = NumberOrZero(w[6]);
    const std::string code(w[3]), texname(w[4]);
    const auto pieces = Split(texname, '_');
    // The shortname is only the second piece: "a_b_c" gives "b".
    const std::string shortname(pieces[1]);
    const std::string& cname = wpncat[cls];

    auto it = std::make_shared<WeaponInfo>(id, 0, code);
    it->texname = texname;
    it->shortname = shortname;
    it->tex = LoadTexture(texname);
    it->mask = LoadTexture(texname + "_mask");

    // The suffixes change only the shared class texture, not the weapon's own. Id 19 in class
    // "smg" with shortname "x" tries "magazine_smg_x" and then "magazine_smg_short".
    const std::string magShort = In(id, {19, 20, 21, 27, 59, 61}) ? "_short" : "";
    const std::string stockShort = In(id, {1, 32}) ? "_ak" : "";
    // Texture and mask fall back separately, so a weapon's own texture may be paired with the mask
    // of its class.
    auto part = [&](const std::string& kind, const std::string& suffix, TexturePtr& tex, TexturePtr& mask) {
        const std::string own = kind + "_" + cname + "_" + shortname;
        const std::string fallback = kind + "_" + cname + suffix;
        tex = LoadTexture(own);
        if (!tex) tex = LoadTexture(fallback);
        mask = LoadTexture(own + "_mask");
        if (!mask) mask = LoadTexture(fallback + "_mask");
    };
    part("magazine", magShort, it->magazine_tex, it->magazine_mask);
    part("stock", stockShort, it->stock_tex, it->stock_mask);
    if (!it->magazine_tex) Log::Add("error load magazine_tex " + shortname);
    if (!it->magazine_mask) Log::Add("error load magazine_mask " + shortname);
    if (!it->stock_tex) Log::Add("error load stock_tex " + shortname);
    if (!it->stock_mask) Log::Add("error load stock_mask " + shortname);
    it->subid = cls;
    it->cost = cost;

    GameObject* model = buildModel(id, code, it->tex, it->mask, false);
    // Remembered because only generated models have bones to fetch; template models also bring
    // their own scale.
    const bool generated = model != nullptr;
    if (model)
        model->transform()->SetLocalScale(Vector3(0.03f, 0.03f, 0.03f));
    else
        model = WeaponTemplate(id, *it);
    // Leaving here keeps the id free, so a later line may still define it, and the parking place
    // goes to the next weapon.
    if (!model) {
        Debug::Log("error build " + code);
        return;
    }
    it->pgo = model;
    model->transform()->SetLocalPosition(Vector3(0, -2000, 1.5f * catpos[0]));
    ++catpos[0];

    if (generated) {
        // The generator reports the bones of its latest build only, so they must be read before
        // the mounting calls below build further parts.
        const ModelBones bones = builtBones();
        it->goBoneMagazine = OwnBone(bones.magazine, model);
        it->goBoneStock = OwnBone(bones.stock, model);
        it->goBoneMuzzle = OwnBone(bones.muzzle, model);
        it->goBoneScope = OwnBone(bones.scope, model);
    }
    it->prot = Vector3(270, 270, 0);
    // Mounting hands the part textures to the generator, so it must come before they are replaced
    // by their blackened copies. Template models have no bones set, so both calls return early and
    // a goMagazine set by WeaponTemplate stays.
    MountMagazine(*it, model);
    MountStock(*it, model);
    if (id == 34) BuildSecondLook(*it, model);

    // LoadIcon puts the red texture in place of a missing icon, which is why the lines below use
    // the icon without a null test.
    it->icon = LoadIcon(texname);
    it->vIcon = TryGetIconSizeFromCache(texname, it->icon);
    it->vProp = static_cast<float>(it->icon->width() / it->icon->height());
    it->icon_gs = GrayScaleIcon(it->icon);
    if (it->tex) it->tex = FillTextureBlack(it->tex);
    if (it->magazine_tex) it->magazine_tex = FillTextureBlack(it->magazine_tex);
    if (it->stock_tex) it->stock_tex = FillTextureBlack(it->stock_tex);
    iteminfo[id] = std::move(it);
}

// Supplies a model when the generator gives none. Returns null when the chosen template file is
// missing, and LoadWeapon then drops the weapon.
GameObject* Items::WeaponTemplate(int id, WeaponInfo& it) {
    struct Row {
        int id;
        const char* path;
        bool turn;  // rotation (0, -90, 0)
        float scale;
    };
    static constexpr Row kRows[] = {
        {64, "prefabs/grenades/hegrenade", false, 0.2f},
        {65, "prefabs/grenades/smokegrenade", false, 0.2f},
        {66, "prefabs/grenades/flashgrenade", false, 0.2f},
        {67, "prefabs/grenades/firegrenade", false, 0.2f},
        {88, "prefabs/grenades/rpg7grenade", false, 0.2f},
        {89, "prefabs/grenades/m79grenade", false, 0.2f},
        {91, "prefabs/extra/dynamite", true, 0.1f},
        {92, "prefabs/extra/weapon_rpg7", true, 0.06f},
        {94, "prefabs/extra/weapon_blocklauncher", true, 0.06f},
    };
    auto load = [](const std::string& path) -> std::shared_ptr<engine::Template> {
        if (!Resources::Resolve(path, {".json"})) return nullptr;
        return Template::Load(path);
    };
    // When the hook gives no block model, id 70 goes on to the template path. It has no row in the
    // table, so it becomes "prefabs/Obj" at scale 0.2.
    GameObject* go = id == 70 ? blockModel() : nullptr;
    if (go) {
        go->transform()->SetLocalEulerAngles(Vector3(0, -90, 0));
        go->transform()->SetLocalScale(Vector3(10, 10, 10));
    } else {
        const Row* row = nullptr;
        for (const Row& r : kRows)
            if (r.id == id) row = &r;
        // The general "prefabs/Obj" is used only for ids without a row. A row whose file is
        // missing gives null, not the general model.
        auto t = load(row ? row->path : "prefabs/Obj");
        if (!t) return nullptr;
        go = engine::Instantiate(*t);
        const float s = row ? row->scale : 0.2f;
        if (row && row->turn) go->transform()->SetLocalEulerAngles(Vector3(0, -90, 0));
        go->transform()->SetLocalScale(Vector3(s, s, s));
    }
    go->name = "weaponmodel_" + it.codename;
    if (id == 67) {
        // The burning look's mesh, taken from a copy that goes away at once.
        if (auto t = load("prefabs/grenades/molotovgrenade")) {
            GameObject* copy = engine::Instantiate(*t);
            it.altmesh = FirstMesh(copy);
            Object::DestroyImmediate(copy);
        }
    }
    if (id == 92) {
        const Vector3 at(17, 6.75f, 0);
        if (auto t = load("prefabs/extra/magazine_rpg7")) {
            GameObject* mag = engine::Instantiate(*t);
            mag->name = "weaponmodel_magazine";
            Place(mag, go, at);
        }
        GameObject* bone = GameObject::Create("bone_magazine");
        bone->transform()->SetLocalPosition(at);
        // goMagazine refers to the marker object rather than the mounted copy, and is set even
        // when the magazine template is absent.
        it.goMagazine = bone;
    }
    return go;
}

// Does nothing without both a magazine texture and a bone. The part is placed at the bone's
// position but becomes a child of the model, and the per-id corrections follow because Place
// resets rotation and scale.
void Items::MountMagazine(WeaponInfo& it, GameObject* model) {
    GameObject* bone = it.goBoneMagazine.get();
    if (!it.magazine_tex || !bone) return;
    GameObject* mag = buildModel(it.id, "magazine", it.magazine_tex, it.magazine_mask, false);
    if (!mag) return;
    Place(mag, model, bone->transform()->localPosition());
    Transform* tr = mag->transform();
    if (In(it.id, {6, 26, 28, 29, 45, 53, 56})) {
        tr->SetLocalPosition(tr->localPosition() + Vector3(0, 0, 0.005f));
        tr->SetLocalScale(Vector3(1, 1, 0.99f));
    } else if (In(it.id, {59, 60, 61, 62})) {
        tr->SetLocalScale(Vector3(1, 1, 2));
    } else if (it.id == 15) {
        // Id 15 swaps the generated part for a template. From here on tr refers to a destroyed
        // object and must not be used; if the template is missing, goMagazine ends up null.
        Object::DestroyImmediate(mag);
        mag = nullptr;
        // Moved before Place reads it, so the template lands at (1, 4, 0.5) and the bone agrees
        // with it.
        bone->transform()->SetLocalPosition(Vector3(1, 4, 0.5f));
        if (Resources::Resolve("prefabs/extra/magazine_r8", {".json"})) {
            if (auto t = Template::Load("prefabs/extra/magazine_r8")) {
                mag = engine::Instantiate(*t);
                mag->name = "weaponmodel_magazine";
                Place(mag, model, bone->transform()->localPosition());
                mag->transform()->SetLocalEulerAngles(Vector3(0, 180, 0));
                mag->transform()->SetLocalScale(Vector3(2, 2, 2));
            }
        }
    }
    it.goMagazine = mag;
}

// Works like MountMagazine, with a correction for id 69 alone: 0.005 further along z and 1 percent
// thinner.
void Items::MountStock(WeaponInfo& it, GameObject* model) {
    GameObject* bone = it.goBoneStock.get();
    if (!it.stock_tex || !bone) return;
    GameObject* stock = buildModel(it.id, "stock", it.stock_tex, it.stock_mask, false);
    if (!stock) return;
    Place(stock, model, bone->transform()->localPosition());
    if (it.id == 69) {
        Transform* tr = stock->transform();
        tr->SetLocalPosition(tr->localPosition() + Vector3(0, 0, 0.005f));
        tr->SetLocalScale(Vector3(1, 1, 0.99f));
    }
    it.goStock = stock;
}

void Items::BuildSecondLook(WeaponInfo& it, GameObject* model) {
    TexturePtr tex = LoadTexture(it.texname + "s");
    TexturePtr mask = LoadTexture(it.texname + "s_mask");
    // Only the mask falls back to the normal look; without an "s" texture alttex is null.
    if (!mask) mask = it.mask;
    GameObject* alt = buildModel(it.id, it.codename + "_alt", tex, mask, true);
    if (alt) {
        // Only its mesh is wanted; left as built it would stand in the scene near the origin.
        alt->name = it.codename + "_alt";
        alt->SetActive(false);
        it.altmesh = FirstMesh(alt);
    }
    it.alttex = tex;
    // The normal mesh is kept beside altmesh so that both looks can be reached from the entry. It
    // is set even when the second look could not be built.
    it.mesh = FirstMesh(model);
}

// Null for an id out of range and for an unused one. The catalogue keeps ownership of the entry.
GameClass::BaseItemInfo* Items::GetItem(int id) {
    if (id < 0 || id >= MAX_ITEMS) return nullptr;
    return iteminfo[id].get();
}

// Walks the array in id order, so if two entries share a code name the lower id is found.
GameClass::BaseItemInfo* Items::GetItem(std::string_view n) {
    for (auto& it : iteminfo)
        if (it && it->codename == n) return it.get();
    return nullptr;
}

int Items::GetItemID(std::string_view n) {
    auto* it = GetItem(n);
    return it ? it->id : 0;
}

// With an offset of 40, local id 3 becomes 43. An unknown category returns the id unchanged, and
// the sum is not range checked here; GetItem does that.
int Items::LocalItemIdToGlobalItemId(int category, int localId) {
    if (category < 0 || category >= static_cast<int>(catoffset.size())) return localId;
    return localId + catoffset[category];
}

Items::TexturePtr Items::LoadTexture(std::string_view texname, bool filter, bool mipmap) {
    (void)mipmap;
    if (texname.empty()) return nullptr;
    TexturePtr t;
    // "res/" has priority. A picture that is found there but fails to load leaves t null, so the
    // second folder is still tried.
    for (const char* folder : {"res/", "res/attach/"}) {
        const std::string path = folder + std::string(texname);
        // Looked up first so that the many names that have no picture stay out of the log.
        if (Resources::Resolve(path, {".png"}) && (t = engine::Texture2D::Load(path))) break;
    }
    if (t) t->SetFilterMode(filter ? engine::FilterMode::Bilinear : engine::FilterMode::Point);
    return t;
}

Items::TexturePtr Items::LoadIcon(std::string_view texname) {
    auto t = LoadTexture(std::string(texname) + "_icon", false);
    return t ? t : RedTexture();
}

Items::TexturePtr Items::RedTexture() {
    // The built-in red texture; a stand-in of the same colour only before the textures exist.
    if (TEX::tRed) return TEX::tRed;
    // Made once on first need and then kept for the whole run; ResetStatic does not drop it.
    static TexturePtr red;
    if (!red) {
        red = engine::Texture2D::Create(16, 16);
        red->SetPixels(std::vector<Color>(16 * 16, Color(1, 0.2f, 0, 1)));
        red->SetFilterMode(engine::FilterMode::Point);
        red->Apply();
    }
    return red;
}

Items::TexturePtr Items::GrayScaleIcon(const TexturePtr& tex) {
    if (!tex) return nullptr;
    auto out = engine::Texture2D::Create(tex->width(), tex->height(), engine::TextureFormat::RGBA32, true);
    auto px = tex->GetPixels();
    for (Color& c : px) {
        // These are the usual luma weights. They add up to 1, so white stays white, while pure
        // green becomes 0.587; alpha is left alone.
        const float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c = Color(g, g, g, c.a);
    }
    out->SetPixels(px);
    out->SetFilterMode(engine::FilterMode::Point);
    out->Apply(true);
    return out;
}

// Writes to a new texture, leaving the source as it was for others that share it. Only an alpha of
// exactly 0 is replaced; faint pixels keep their colour and alpha.
Items::TexturePtr Items::FillTextureBlack(const TexturePtr& tex) {
    if (!tex) return nullptr;
    auto out = engine::Texture2D::Create(tex->width(), tex->height());
    auto px = tex->GetPixels();
    for (Color& c : px)
        if (c.a == 0) c = Color(0, 0, 0, 1);
    out->SetPixels(px);
    out->SetFilterMode(engine::FilterMode::Point);
    out->Apply(true);
    return out;
}

Items::TexturePtr Items::LoadIconWhite(const TexturePtr& tex) {
    if (!tex) return nullptr;
    const int w = tex->width(), h = tex->height();
    auto out = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = tex->GetPixel(x, y);
            Color o(0, 0, 0, 0);
            // Any colour at all in a visible pixel turns it white. Pure black becomes dark grey
            // when opaque and is copied when partly transparent, so outlines stay distinct from
            // the white body; invisible pixels are cleared.
            if (c.a > 0 && (c.r > 0 || c.g > 0 || c.b > 0))
                o = Color(1, 1, 1, 1);
            else if (c.a > 0)
                o = c.a >= 1 ? Color(0.2f, 0.2f, 0.2f, 1) : c;
            // Mirrors each row: in an icon 16 wide, column 0 goes to column 15.
            out->SetPixel(w - 1 - x, y, o);
        }
    out->SetFilterMode(engine::FilterMode::Point);
    out->Apply(true);
    return out;
}

bool Items::LoadIconsSizesCache() {
    // Set before the lookup, so a missing resource leaves an empty map rather than none, and sizes
    // are then measured.
    m_IconsSizeCache.emplace();
    if (!Resources::Resolve("itemscache/iconsizecache", {})) return false;
    auto bytes = Resources::LoadBytes("itemscache/iconsizecache");
    if (!bytes) return false;
    // A damaged file keeps the records read before the damage and reports false.
    return ReadIconsSizesCache(*bytes);
}

// Reads a 32-bit count, then for each record a key length in 7-bit groups, the key bytes and two
// 32-bit floats. EncodeIconsSizesCache writes the same form, so the two must change together.
bool Items::ReadIconsSizesCache(std::span<const uint8_t> b) {
    m_IconsSizeCache.emplace();
    size_t pos = 0;
    // Every read is preceded by this check, so pos never passes the end and the subtraction cannot
    // wrap.
    auto need = [&](size_t k) { return b.size() - pos >= k; };
    auto u32 = [&]() {
        uint32_t v = 0;
        // Lowest byte first, whatever the machine's own order: bytes 1, 2, 0, 0 give 513.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[pos++]) << (8 * i);
        return v;
    };
    auto bad = [](std::string_view what) {
        Debug::LogWarning(fmt::format("icon size cache is damaged: {}", what));
        return false;
    };
    if (!need(4)) return bad("no count");
    // The count is signed, so a negative one reads no records and still reports success.
    const int32_t count = static_cast<int32_t>(u32());
    for (int32_t r = 0; r < count; ++r) {
        uint32_t len = 0;
        int shift = 0;
        for (;;) {
            // The shift takes the values 0, 7, 14, 21 and 28, which allows at most five length
            // bytes.
            if (!need(1) || shift > 28) return bad("key length");
            const uint8_t byte = b[pos++];
            // The low seven bits carry the value and the top bit means more follow: 0x96 then 0x01
            // gives 22 + 128 = 150.
            len |= static_cast<uint32_t>(byte & 0x7f) << shift;
            shift += 7;
            if (!(byte & 0x80)) break;
        }
        // The key limit is tested first, which also keeps len + 8 from wrapping in 32 bits. The 8
        // stands for the two floats, so the reads below need no checks of their own.
        if (len > kMaxKeyBytes || !need(len + 8)) return bad("record");
        std::string key(reinterpret_cast<const char*>(b.data() + pos), len);
        pos += len;
        float wh[2];
        for (float& f : wh) {
            const uint32_t v = u32();
            std::memcpy(&f, &v, 4);
        }
        (*m_IconsSizeCache)[key] = Vector2(wh[0], wh[1]);
    }
    return true;
}

// A size found in the cache wins over measuring, and the key is the plain texture name without
// "_icon". Load drops the map at its end, so later calls measure the icon unless a map is read
// again.
Vector2 Items::TryGetIconSizeFromCache(const std::string& texName, const TexturePtr& icon) {
    if (Main::UseIconsSizesCacheLoad && m_IconsSizeCache) {
        auto f = m_IconsSizeCache->find(texName);
        if (f != m_IconsSizeCache->end()) return f->second;
    }
    return GUIUtil::CalcSize(icon);
}

std::vector<uint8_t> Items::EncodeIconsSizesCache() {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The conditional yields a temporary copy of the map, which the reference keeps alive to the
    // end of the function. With no map the output is just a count of 0.
    const auto& map = m_IconsSizeCache ? *m_IconsSizeCache : std::map<std::string, Vector2>{};
    u32(static_cast<uint32_t>(map.size()));
    for (const auto& [key, size] : map) {
        uint32_t len = static_cast<uint32_t>(key.size());
        // The body runs at least once, so an empty key still gets its length byte. A length of 150
        // is written as 0x96, 0x01.
        do {
            uint8_t byte = len & 0x7f;
            len >>= 7;
            if (len) byte |= 0x80;
            out.push_back(byte);
        } while (len);
        out.insert(out.end(), key.begin(), key.end());
        for (float f : {size.x, size.y}) {
            uint32_t v;
            std::memcpy(&v, &f, 4);
            u32(v);
        }
    }
    return out;
}

// Saves the map present at the call. Load drops its map when it finishes, so saving straight after
// it writes a file with no records.
bool Items::SaveIconsSizesCache() {
    const auto folder = Application::persistentDataPath() / "Resources" / "itemscache";
    std::error_code ec;
    // The error code keeps this from throwing. If the folder cannot be made, opening the file
    // fails too, and the stream test below reports it.
    std::filesystem::create_directories(folder, ec);
    const auto bytes = EncodeIconsSizesCache();
    std::ofstream out(folder / "iconsizecache.txt", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        Debug::LogErrorf("cannot write the icon size cache to {}", folder.string());
        return false;
    }
    return true;
}
