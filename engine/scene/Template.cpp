/*
 * Turns object trees in JSON into live game objects and back. File templates, saved live trees and
 * scene object lists meet in BuildObjects, which creates the whole tree through BuildOne, runs the
 * deferred reads and only then wakes the roots. Copying a live object is a round trip: SaveObject
 * writes it out with instance ids, and the build records each id beside the object or component
 * made from it. SaveContext gathers what the writer finds outside the tree, and LoadContext hands
 * it to the reader, so the two must be passed on as a pair.
 */
#include "engine/scene/Template.h"

#include <algorithm>
#include <map>

#include "engine/io/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Made on first use and keyed by lower-case path. It holds shared pointers, so a cached template
// stays alive until ClearCache even when nothing else uses it.
std::map<std::string, std::shared_ptr<Template>>& Cache() {
    static std::map<std::string, std::shared_ptr<Template>> cache;
    return cache;
}

// Starts from the transform's present values, so a key missing from the JSON leaves that part as
// it was. The values are local ones and need no parent.
void ReadTransform(const Json& j, Transform* t, LoadContext& ctx) {
    if (!j.is_object()) return;
    Vector3 p = t->localPosition(), s = t->localScale();
    Quaternion q = t->localRotation();
    if (auto it = j.find("position"); it != j.end()) FieldCodec<Vector3>::Read(*it, p, ctx);
    if (auto it = j.find("rotation"); it != j.end()) FieldCodec<Quaternion>::Read(*it, q, ctx);
    if (auto it = j.find("scale"); it != j.end()) FieldCodec<Vector3>::Read(*it, s, ctx);
    t->SetLocalPosition(p);
    t->SetLocalRotation(q);
    t->SetLocalScale(s);
}

// "rect": {"anchorMin": [x, y], ...}: the object is a UI object with a rect transform.
void ReadRect(const Json& j, GameObject* go, LoadContext& ctx) {
    if (!j.is_object()) return;
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    // World::NewGameObject gives every object a plain Transform first, so an object with a "rect"
    // entry normally gets its rect transform here.
    if (!rt) rt = go->AddComponent<RectTransform>();
    if (auto it = j.find("anchorMin"); it != j.end()) FieldCodec<Vector2>::Read(*it, rt->anchorMin, ctx);
    if (auto it = j.find("anchorMax"); it != j.end()) FieldCodec<Vector2>::Read(*it, rt->anchorMax, ctx);
    if (auto it = j.find("anchoredPosition"); it != j.end())
        FieldCodec<Vector2>::Read(*it, rt->anchoredPosition, ctx);
    if (auto it = j.find("sizeDelta"); it != j.end()) FieldCodec<Vector2>::Read(*it, rt->sizeDelta, ctx);
    if (auto it = j.find("pivot"); it != j.end()) FieldCodec<Vector2>::Read(*it, rt->pivot, ctx);
}

// Uses the same five keys that ReadRect looks for; a key changed on one side only would be lost in
// copies without a message.
Json WriteRect(const RectTransform& rt) {
    auto v = [](Vector2 p) { return Json::array({p.x, p.y}); };
    return {{"anchorMin", v(rt.anchorMin)},
            {"anchorMax", v(rt.anchorMax)},
            {"anchoredPosition", v(rt.anchoredPosition)},
            {"sizeDelta", v(rt.sizeDelta)},
            {"pivot", v(rt.pivot)}};
}

// Creates one object and its subtree without waking anything. The object starts as a root of the
// scene and moves under its parent at once; components are filled after the object's own settings,
// children come last.
GameObject* BuildOne(const Json& j, Transform* parent, Scene* scene, LoadContext& ctx, int depth) {
    if (!j.is_object()) {
        Debug::LogWarning("object entry is not a JSON object; skipped");
        return nullptr;
    }
    // Roots have depth 0, so an object at depth 256 is still built and one at 257 is dropped with
    // all below it. Its siblings and ancestors are kept.
    if (depth > 256) {
        Debug::LogError("object tree nested deeper than 256 levels; rest skipped");
        return nullptr;
    }
    World& w = World::Get();
    std::string name = j.value("name", std::string("GameObject"));
    GameObject* go = w.NewGameObject(name, scene);
    // False keeps the local values as they are: the file gives placement relative to the parent,
    // so there is no world placement to preserve.
    if (parent) go->transform()->SetParent(parent, false);
    // Comes before "transform" is read, so that position, rotation and scale land on the transform
    // the object ends up with.
    if (auto it = j.find("rect"); it != j.end()) ReadRect(*it, go, ctx);
    if (auto it = j.find("active"); it != j.end() && it->is_boolean()) go->SetActive(it->get<bool>());
    if (auto it = j.find("layer"); it != j.end() && it->is_number_integer()) {
        int layer = it->get<int>();
        // Layers run from 0 to 31; 40 or -1 becomes layer 0.
        go->layer = layer >= 0 && layer < 32 ? layer : 0;
    }
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) go->tag = it->get<std::string>();
    // The id is the original's, written by SaveObject. It counts only in copies; in a plain file
    // template an "$id" is ignored.
    if (auto it = j.find("$id"); ctx.isCopy && it != j.end() && it->is_number_integer())
        ctx.copied.emplace_back(it->get<int>(), go);
    if (auto it = j.find("transform"); it != j.end()) ReadTransform(*it, go->transform(), ctx);

    if (auto comps = j.find("components"); comps != j.end() && comps->is_array()) {
        for (const Json& cj : *comps) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                Debug::LogWarningf("component without a type on '{}'; skipped", name);
                continue;
            }
            Component* c = ComponentRegistry::Add(*go, cj["type"].get<std::string>());
            if (!c) continue;
            const ComponentTypeInfo* info = ComponentRegistry::Find(cj["type"].get<std::string>());
            // Goes through the registered fields, not the JSON keys: unknown keys are ignored, and
            // a field missing from the JSON keeps the value the component was created with.
            for (const FieldInfo& f : info->fields)
                if (auto fit = cj.find(f.name); fit != cj.end()) f.read(*c, *fit, ctx);
            // Set before the tree is woken, so a component saved as disabled gets Awake but no
            // OnEnable from World::WakeComponent.
            if (auto e = cj.find("enabled"); e != cj.end() && e->is_boolean()) c->SetEnabled(e->get<bool>());
            if (auto it = cj.find("$id"); ctx.isCopy && it != cj.end() && it->is_number_integer())
                ctx.copied.emplace_back(it->get<int>(), c);
        }
    }
    if (auto kids = j.find("children"); kids != j.end() && kids->is_array())
        for (const Json& kj : *kids) BuildOne(kj, go->transform(), scene, ctx, depth + 1);
    return go;
}

// Wraps the single object in an array so that copies take the same path as scene files, with the
// same deferral and waking. The active scene is only the starting place; with a parent the object
// leaves its root list.
GameObject* BuildCopy(const Json& j, Transform* parent, LoadContext& ctx) {
    auto roots = BuildObjects(Json::array({j}), parent, &World::Get().activeScene(), ctx);
    return roots.empty() ? nullptr : roots[0];
}

}  // namespace

// Only successes are cached, so a path that failed is tried again on the next call. Paths
// differing only in ASCII case share one template, named after the spelling that loaded it first.
std::shared_ptr<Template> Template::Load(std::string_view path) {
    std::string key = ToLowerAscii(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = Resources::Resolve(path, {".json"});
    if (!file) return nullptr;
    auto text = Resources::LoadText(path);
    if (!text) return nullptr;
    // The last argument turns parse exceptions off; bad text yields a discarded value, tested
    // next.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogErrorf("template '{}' is not a valid JSON object", path);
        return nullptr;
    }
    auto t = FromJson(std::move(j), std::string(path));
    cache[key] = t;
    return t;
}

std::shared_ptr<Template> Template::FromJson(Json json, std::string name) {
    auto t = std::make_shared<Template>();
    t->m_json = std::move(json);
    t->name = std::move(name);
    return t;
}

std::shared_ptr<Template> Template::FromObject(const GameObject* go, std::string name) {
    if (!go) return nullptr;
    SaveContext sc;
    sc.root = go;
    // SaveObject must finish before the externals are moved out below, since writing the fields is
    // what fills them.
    auto t = FromJson(SaveObject(go, sc), std::move(name));
    t->m_copy = true;
    t->m_externals = std::move(sc.externals);
    return t;
}

// The externals are copied, not moved, so one template can be instantiated many times. For a
// template from a file the flag is false and the list empty.
void Template::PrepareCopy(LoadContext& ctx) const {
    ctx.isCopy = m_copy;
    ctx.externals = m_externals;
}

// Drops only the cache's own references. Templates held elsewhere live on, but the next Load of
// the same path makes a separate one.
void Template::ClearCache() {
    Cache().clear();
}

std::vector<GameObject*> BuildObjects(const Json& objects, Transform* parent, Scene* scene,
                                      LoadContext& ctx) {
    std::vector<GameObject*> roots;
    if (!objects.is_array()) return roots;
    World& w = World::Get();
    // Paired with EndBuild below; the early return for a non-array comes before it, so the pair
    // stays balanced.
    w.BeginBuild();
    for (const Json& j : objects)
        if (GameObject* go = BuildOne(j, parent, scene, ctx, 0)) roots.push_back(go);
    ctx.roots = roots;
    // Needs ctx.roots and the finished tree, and must come before waking, so that Awake finds the
    // deferred values in place.
    ctx.RunDeferred();
    w.EndBuild();
    // An Awake may destroy a root that has not been woken yet. The Refs read empty then, where a
    // raw pointer would dangle.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (r) w.Wake(r.get());
    return roots;
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    LoadContext ctx;
    t.PrepareCopy(ctx);
    return BuildCopy(t.json(), parent, ctx);
}

// Position and rotation are world values; the template's scale is kept. With a parent at (10, 0,
// 0), unrotated and unscaled, position (12, 0, 0) is stored as local (2, 0, 0).
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // Edits a copy, because the template may be shared through the cache.
    Json j = t.json();
    Json& tr = j["transform"];
    if (!tr.is_object()) tr = Json::object();
    Vector3 p = position;
    Quaternion q = rotation;
    if (parent) {
        p = parent->InverseTransformPoint(position);
        q = Quaternion::Inverse(parent->rotation()) * rotation;
    }
    tr["position"] = Json::array({p.x, p.y, p.z});
    // Four numbers, so the reader takes them as a quaternion and not as Euler degrees.
    tr["rotation"] = Json::array({q.x, q.y, q.z, q.w});
    LoadContext ctx;
    t.PrepareCopy(ctx);
    return BuildCopy(j, parent, ctx);
}

Json SaveObject(const GameObject* go, SaveContext& ctx) {
    Json j;
    j["name"] = go->name;
    // The object's own flag, not the state inherited from its parents: an active object below an
    // inactive parent is saved as active.
    j["active"] = go->activeSelf();
    j["layer"] = static_cast<int>(go->layer);
    j["tag"] = go->tag;
    j["$id"] = go->GetInstanceID();
    const Transform* t = go->transform();
    const Vector3& p = t->localPosition();
    const Quaternion& q = t->localRotation();
    const Vector3& s = t->localScale();
    j["transform"] = {
        {"position", {p.x, p.y, p.z}}, {"rotation", {q.x, q.y, q.z, q.w}}, {"scale", {s.x, s.y, s.z}}};
    if (auto* rt = dynamic_cast<const RectTransform*>(t)) j["rect"] = WriteRect(*rt);
    Json comps = Json::array();
    for (auto& c : go->components()) {
        // The transform is left out because it is written under "transform" and "rect". Components
        // waiting to be destroyed are not copied, and neither are such children below.
        if (c.get() == go->transform() || c->IsDestroyPending()) continue;
        // typeid on a reference to a polymorphic object gives its real type, which is what the
        // registry is searched by.
        const Component& comp = *c;
        const ComponentTypeInfo* info = ComponentRegistry::FindByType(typeid(comp));
        if (!info) {
            Debug::LogWarningf("component of type {} on '{}' is not registered and is not copied",
                               typeid(comp).name(), go->name);
            continue;
        }
        Json cj;
        cj["type"] = info->name;
        cj["$id"] = c->GetInstanceID();
        cj["enabled"] = c->enabled();
        for (const FieldInfo& f : info->fields) cj[f.name] = f.write(*c, ctx);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json kids = Json::array();
    for (Transform* child : t->children())
        if (!child->gameObject()->IsDestroyPending()) kids.push_back(SaveObject(child->gameObject(), ctx));
    j["children"] = std::move(kids);
    return j;
}

// With a parent the copy keeps the original's local values, so it may appear elsewhere: local (1,
// 0, 0) under an unrotated, unscaled parent at (5, 0, 0) lands at (6, 0, 0). Without one it takes
// the original's world placement.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    const Transform* t = original->transform();
    if (!parent) return Instantiate(original, t->position(), t->rotation(), nullptr);
    SaveContext sc;
    sc.root = original;
    Json j = SaveObject(original, sc);
    j["name"] = original->name + "(Clone)";
    LoadContext ctx;
    ctx.isCopy = true;
    ctx.externals = sc.externals;
    return BuildCopy(j, parent, ctx);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!original) return nullptr;
    SaveContext sc;
    sc.root = original;
    Json j = SaveObject(original, sc);
    // Only the copy's root is renamed. Copying a copy adds the suffix again.
    j["name"] = original->name + "(Clone)";
    Vector3 p = position;
    Quaternion q = rotation;
    // A copy without a parent takes the full world scale to keep its size. An original of scale 2
    // under a parent of scale 3 gives a root of scale 6, but a copy of scale 2 when a parent is
    // passed.
    Vector3 s = original->transform()->lossyScale();
    if (parent) {
        p = parent->InverseTransformPoint(position);
        q = Quaternion::Inverse(parent->rotation()) * rotation;
        s = original->transform()->localScale();
    }
    j["transform"] = {
        {"position", {p.x, p.y, p.z}}, {"rotation", {q.x, q.y, q.z, q.w}}, {"scale", {s.x, s.y, s.z}}};
    LoadContext ctx;
    ctx.isCopy = true;
    ctx.externals = sc.externals;
    return BuildCopy(j, parent, ctx);
}

}  // namespace engine
