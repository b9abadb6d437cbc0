/*
 * Keeps the table of component types by name and by C++ type, and turns references between objects
 * into JSON and back. When a tree is copied, WriteObjectRef marks each reference as inside the
 * tree, by instance id, or outside it, by an index into the externals list. Once the new objects
 * exist, RunDeferred runs the queued lookups, and ResolveObjectRef finds their targets through the
 * LoadContext.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>
#include <typeindex>

#include "engine/io/Debug.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

struct Registry {
    std::map<std::string, ComponentTypeInfo, std::less<>> byName;
    std::map<std::type_index, std::string> byType;
};

Registry& Reg() {
    // Built on first use, so static ComponentType objects in other source files can register in
    // whatever order they are initialised.
    static Registry r;
    return r;
}

}  // namespace

void ComponentRegistry::Register(ComponentTypeInfo info) {
    auto& r = Reg();
    if (info.type) r.byType[std::type_index(*info.type)] = info.name;
    std::string name = info.name;
    // Registering a name again replaces its entry in place, so pointers from Find stay valid but
    // then show the new contents.
    r.byName[name] = std::move(info);
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) {
    auto& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &it->second;
}

const ComponentTypeInfo* ComponentRegistry::FindByType(const std::type_info& type) {
    auto& r = Reg();
    auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? nullptr : Find(it->second);
}

Component* ComponentRegistry::Add(GameObject& go, std::string_view name) {
    const ComponentTypeInfo* info = Find(name);
    if (!info) {
        Debug::LogWarningf("unknown component type '{}' on '{}'", name, go.name);
        return nullptr;
    }
    Component* c = info->add(go);
    if (c) c->m_typeName = info->name;
    return c;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, info] : Reg().byName) out.push_back(name);
    return out;
}

// --- contexts

GameObject* LoadContext::FindByPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : roots) {
        // For "Badge/Panel/Button", first is "Badge" and rest is "Panel/Button". Roots may share a
        // name: if rest isn't found under one, the next match is tried.
        if (root->name != first) continue;
        if (rest.empty()) return root;
        if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
    }
    return nullptr;
}

Object* LoadContext::FindCopied(int originalId) const {
    for (auto& [id, obj] : copied)
        if (id == originalId) return obj;
    return nullptr;
}

Object* LoadContext::External(size_t index) const {
    if (index >= externals.size() || !externals[index]) return nullptr;
    return externals[index]->object;
}

void LoadContext::RunDeferred() {
    // The list is moved out first, so a callback that calls Defer doesn't disturb this loop; what
    // it adds waits for the next RunDeferred.
    auto list = std::move(m_deferred);
    m_deferred.clear();
    for (auto& fn : list) fn();
}

bool SaveContext::InTree(const Object* o) const {
    if (!root || !o) return false;
    const GameObject* go = dynamic_cast<const GameObject*>(o);
    if (!go)
        if (auto* c = dynamic_cast<const Component*>(o)) go = c->gameObject();
    // An object that is neither a game object nor a component leaves go null and so counts as
    // outside the tree.
    return go && go->transform()->IsChildOf(root->transform());
}

size_t SaveContext::AddExternal(const Object* o) {
    // Repeats aren't merged: an object referenced twice takes two slots, and each index stays
    // valid because the list only grows here.
    externals.push_back(o->LifeHandle());
    return externals.size() - 1;
}

Json WriteObjectRef(const Object* o, SaveContext& ctx) {
    if (!o) return nullptr;
    // A transform is not among its object's listed components: refer to the object, and the
    // reader picks the copy's transform.
    if (auto* t = dynamic_cast<const Transform*>(o)) o = t->gameObject();
    if (ctx.InTree(o)) return Json{{"$copy", o->GetInstanceID()}};
    return Json{{"$ext", ctx.AddExternal(o)}};
}

Object* ResolveObjectRef(const Json& j, LoadContext& ctx, bool wantComponent,
                         const std::function<Object*(GameObject*)>& pick) {
    if (j.is_string()) {
        GameObject* go = ctx.FindByPath(j.get<std::string>());
        if (!go) {
            Debug::LogWarningf("reference to '{}' not found in the file", j.get<std::string>());
            return nullptr;
        }
        return pick(go);
    }
    if (!j.is_object()) return nullptr;
    Object* o = nullptr;
    if (auto it = j.find("$copy"); it != j.end() && it->is_number_integer())
        o = ctx.FindCopied(it->get<int>());
    else if (auto e = j.find("$ext"); e != j.end() && e->is_number_unsigned())
        o = ctx.External(e->get<size_t>());
    if (!o) return nullptr;
    // A reference to a transform was written as its game object, so pick fetches the wanted
    // component from the object found.
    if (auto* go = dynamic_cast<GameObject*>(o); go && wantComponent) return pick(go);
    return o;
}

}  // namespace engine
