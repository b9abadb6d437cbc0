/*
 * Holds an object's components and finds objects in the tree. Components come in through Attach,
 * which sets their back pointer, keeps the first transform as the object's own and passes ordinary
 * components to the World, to be registered and, if the object is live, woken. Broadcasts and the
 * lookups by name or tag walk the transforms depth first, parent before children, and an inactive
 * object hides its whole subtree unless inactive ones are asked for.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <typeinfo>

#include "engine/io/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject() = default;
GameObject::~GameObject() {
    // Last added first, so the transform outlives the components that still read it as they go.
    while (!m_components.empty()) m_components.pop_back();
}

GameObject* GameObject::Create(std::string name) {
    World& w = World::Get();
    return w.NewGameObject(std::move(name), &w.activeScene());
}

void GameObject::SetActive(bool value) {
    if (m_activeSelf == value) return;
    // Under an inactive parent this object's effective state stays off whichever way the switch
    // goes, so only the flags are refreshed and no tree is activated or deactivated. The same
    // early return applies while the World is building.
    bool parentActive = !m_transform->parent() || m_transform->parent()->gameObject()->activeInHierarchy();
    m_activeSelf = value;
    World::Get().RefreshActive(this);
    if (!parentActive || World::Get().building()) return;
    if (value)
        World::Get().ActivateTree(this);
    else
        World::Get().DeactivateTree(this);
}

Scene* GameObject::scene() const {
    // Only the root's m_scene counts, so the cost is the depth of the object.
    const Transform* t = m_transform;
    while (t->parent()) t = t->parent();
    return t->gameObject()->m_scene;
}

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t callbacks) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    raw->m_answers = callbacks;
    raw->name = name;
    m_components.push_back(std::move(c));
    // The first transform is stored and nothing more: it is neither registered as a behaviour nor
    // woken.
    if (auto* t = dynamic_cast<Transform*>(raw); t && !m_transform) {
        m_transform = t;
        return;
    }
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        if (ReplaceTransform(t)) return;
        Debug::LogErrorf("'{}': a second transform is only taken before the object has children", name);
    }
    World& w = World::Get();
    w.RegisterBehaviour(raw);
    if (!w.building() && activeInHierarchy()) w.WakeComponent(raw);
}

bool GameObject::ReplaceTransform(Transform* t) {
    // A more specific transform (a UI rect) takes the plain one's place while no child hangs on it.
    Transform* old = m_transform;
    // The typeid test wants exactly Transform, so a transform that is already specialised is never
    // swapped out again.
    if (typeid(*old) != typeid(Transform) || !old->children().empty()) return false;
    t->m_localPosition = old->m_localPosition;
    t->m_localRotation = old->m_localRotation;
    t->m_localScale = old->m_localScale;
    t->m_parent = old->m_parent;
    t->m_collidersBelow = old->m_collidersBelow;
    // The new transform has no kept matrix yet: its watchers hear of the change now.
    t->m_watchers = std::move(old->m_watchers);
    old->m_watchers.clear();
    for (Component* w : t->m_watchers) w->OnTransformChanged();
    if (old->m_movedQueued) {
        old->Unqueue();
        t->NoteMoved();
    }
    // The parent's list swaps the pointer in place, which keeps the sibling order. A root is
    // listed by its GameObject, so its entry stays and only the index is carried over.
    if (old->m_parent)
        old->m_parent->m_children.Replace(old, t);
    else
        t->m_slot = old->m_slot;
    m_transform = t;
    // Attach has just pushed the new transform to the back, so swapping and popping frees the old
    // one and leaves the new one in its place: [old, A, new] becomes [new, A, old], then [new, A].
    // The destructor's order relies on this position.
    auto oldAt =
        std::find_if(m_components.begin(), m_components.end(), [&](auto& c) { return c.get() == old; });
    auto newAt =
        std::find_if(m_components.begin(), m_components.end(), [&](auto& c) { return c.get() == t; });
    std::swap(*oldAt, *newAt);
    m_components.pop_back();  // the old transform, now last
    ++Transform::s_hierarchyEdits;
    return true;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    return ComponentRegistry::Add(*this, typeName);
}

// Tests only activeSelf on the way down, so inactive ancestors of the starting object are not
// noticed; callers that care check activeInHierarchy first.
void GameObject::CollectSubtree(std::vector<GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeSelf) return;
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* child : m_transform->children())
        child->gameObject()->CollectSubtree(out, includeInactive);
}

void GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
    if (!activeInHierarchy()) return;
    // Receivers are gathered as handles before the first call, because a handler may add
    // components, which can reallocate m_components, or destroy some, whose handles then read as
    // none and are skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : m_components)
        if (c->Answers(message)) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get()) c->ReceiveMessage(message, arg);
}

void GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg) {
    if (!activeInHierarchy()) return;
    std::vector<GameObject*> tree;
    CollectSubtree(tree, false);
    // The receivers are fixed before delivery starts, so an object that an earlier handler
    // deactivates still gets the message.
    std::vector<Ref<Component>> targets;
    for (GameObject* go : tree)
        for (auto& c : go->m_components)
            if (c->Answers(message)) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get()) c->ReceiveMessage(message, arg);
}

namespace {

GameObject* FindInTree(GameObject* go, std::string_view name, bool includeInactive) {
    if (!includeInactive && !go->activeSelf()) return nullptr;
    if (go->name == name) return go;
    for (Transform* child : go->transform()->children())
        if (GameObject* hit = FindInTree(child->gameObject(), name, includeInactive)) return hit;
    return nullptr;
}

// Tries the active scene's roots before the persistent ones and stops at the first hit. It
// iterates the live root list, so fn must not add, remove or reorder roots.
template <typename Fn>
GameObject* ForEachRoot(Fn&& fn) {
    World& w = World::Get();
    for (Scene* s : {&w.activeScene(), &w.persistentScene()})
        for (GameObject* root : s->GetRootGameObjects())
            if (!root->IsDestroyPending())
                if (GameObject* hit = fn(root)) return hit;
    return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath, bool includeInactive) {
    if (nameOrPath.empty()) return nullptr;
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        return ForEachRoot([&](GameObject* root) { return FindInTree(root, nameOrPath, includeInactive); });
    }
    bool fromRoot = nameOrPath.front() == '/';
    std::string_view path = fromRoot ? nameOrPath.substr(1) : nameOrPath;
    slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "/Menu/Profile/Icon" gives first "Menu" and rest "Profile/Icon"; "/Menu" gives an empty rest
    // and matches roots only. Without the npos test, slash + 1 would wrap to 0 and rest would
    // repeat the whole path.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    return ForEachRoot([&](GameObject* root) -> GameObject* {
        if (root->name != first) return nullptr;
        if (!includeInactive && !root->activeSelf()) return nullptr;
        if (rest.empty()) return root;
        Transform* t = root->transform()->Find(rest);
        // Returning none here moves on to the next root, so several roots may share a name.
        if (!t) return nullptr;
        if (!includeInactive && !t->gameObject()->activeInHierarchy()) return nullptr;
        return t->gameObject();
    });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // A std::function, because a lambda held in auto could not call itself by name.
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* go) -> GameObject* {
        if (!go->activeSelf()) return nullptr;
        if (go->tag == tag) return go;
        for (Transform* child : go->transform()->children())
            if (GameObject* hit = walk(child->gameObject())) return hit;
        return nullptr;
    };
    return ForEachRoot(walk);
}

}  // namespace engine
