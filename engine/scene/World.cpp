/*
 * Owns the game objects and scenes and drives component life cycles: waking, Start, per-callback
 * walks, routines and destruction. Registration gives each component a rising sequence number, and
 * the sorted lists built on it let callbacks run in creation order and entries be found by binary
 * search. Callbacks may create, disable or destroy objects in mid-walk, so walks leave holes,
 * check versions or hold Refs instead of trusting raw positions. Destruction runs the callbacks
 * first, then removes every raw pointer the world keeps, and frees the memory last.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/io/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Ids of objects whose destruction is under way, so a callback cannot free them twice.
std::unordered_set<int> g_dying;
// Depth of StepRoutine calls now running. Above zero some routine's frame is in use, so
// ResumeRoutines frees none.
int g_resuming = 0;
}  // namespace

World& World::Get() {
    static World w;
    return w;
}

// Objects still alive at process exit go with the map in no particular order: cut the tree first,
// so that no component's clean-up walks up to a parent that is already gone.
World::~World() {
    for (auto& entry : m_objects) {
        Transform* t = entry.second->transform();
        t->m_parent = nullptr;
        t->m_children.Clear();
    }
}

World::World() {
    m_activeOwned = std::make_unique<Scene>();
    m_activeOwned->name = "Untitled";
    m_activeOwned->isLoaded = true;
    m_active = m_activeOwned.get();
    m_persistent.name = "DontDestroyOnLoad";
    m_persistent.isLoaded = true;
}

GameObject* World::NewGameObject(std::string name, Scene* scene) {
    std::unique_ptr<GameObject> go(new GameObject());
    GameObject* raw = go.get();
    raw->name = std::move(name);
    raw->m_scene = scene ? scene : m_active;
    raw->AddComponent<Transform>();  // first: a root's place in its scene is kept on its transform
    raw->m_scene->m_roots.PushBack(raw);
    // The map owns the object; the returned pointer is good until DestroyObjectTree erases the
    // entry. Nothing is woken here, that is left to the caller.
    m_objects.emplace(raw->GetInstanceID(), std::move(go));
    return raw;
}

Scene& World::ReplaceActiveScene(std::string name, std::string path, int buildIndex) {
    // A copy, because DestroyNow takes each root out of the scene's list. Persistent objects are
    // in another scene and survive.
    auto roots = m_active->m_roots.items();
    for (GameObject* r : roots) DestroyNow(r);
    // Frees the old Scene, so pointers to it from before this call are no longer valid.
    m_activeOwned = std::make_unique<Scene>();
    m_active = m_activeOwned.get();
    m_active->name = std::move(name);
    m_active->path = std::move(path);
    m_active->buildIndex = buildIndex;
    m_active->isLoaded = true;
    return *m_active;
}

// Accepts roots only, since a child belongs to its parent's scene. The old list is left before the
// new one is joined, as both keep the position in the same slot.
void World::MoveToPersistent(GameObject* root) {
    if (!root || root->transform()->parent()) return;
    Scene* old = root->m_scene;
    if (old == &m_persistent) return;
    if (old) old->m_roots.Remove(root);
    root->m_scene = &m_persistent;
    m_persistent.m_roots.PushBack(root);
}

void World::RegisterBehaviour(Component* c) {
    // Numbers only grow, so appending keeps m_behaviours sorted, as SeqPosition needs. The number
    // must be set before RefreshListing, which treats 0 as not registered.
    c->m_seq = m_nextSeq++;
    m_behaviours.push_back({c->m_seq, c});
    RefreshListing(c);
}

void World::RefreshActive(GameObject* go) {
    Transform* p = go->transform()->parent();
    // Reads the parent's flag, so it must already be up to date; the recursion therefore goes from
    // top to bottom. An active object under an inactive parent comes out inactive.
    const bool now = go->m_activeSelf && (!p || p->gameObject()->m_activeInHierarchy);
    if (now == go->m_activeInHierarchy) return;  // nothing below changes either
    go->m_activeInHierarchy = now;
    for (auto& c : go->m_components)
        if (c.get() != go->m_transform) RefreshListing(c.get());
    for (Transform* child : go->transform()->children()) RefreshActive(child->gameObject());
}

void World::RefreshListing(Component* c) {
    const bool live = c->m_enabled && c->m_gameObject && c->m_gameObject->m_activeInHierarchy;
    // Reports changes only, and stores the new state before the call so that a nested refresh does
    // not report it again.
    if (c->m_watchLive && live != c->m_liveSeen && c->m_seq != 0) {
        c->m_liveSeen = live;
        c->OnLiveChanged(live);
    }
    if (!c->m_answers || c->m_seq == 0) return;
    if (live == c->m_listed) return;
    c->m_listed = live;
    for (int i = 0; i < kCallbackCount; ++i) {
        // Bit i of m_answers stands for list i: the value 5 puts the component in lists 0 and 2.
        if (!(c->m_answers & (1u << i))) continue;
        if (live)
            Insert(m_lists[i], c);
        else
            Remove(m_lists[i], c);
    }
}

// Leaves the callback lists whatever the component's state, so that no list points at it when it
// is freed.
void World::Unlist(Component* c) {
    if (!c->m_listed) return;
    c->m_listed = false;
    for (int i = 0; i < kCallbackCount; ++i)
        if (c->m_answers & (1u << i)) Remove(m_lists[i], c);
}

namespace {

// The first entry whose number is not below `seq`. Holes keep their number, so the order holds
// while they wait to be swept.
template <typename E>
auto SeqPosition(std::vector<E>& v, uint64_t seq) {
    return std::lower_bound(v.begin(), v.end(), seq, [](const E& e, uint64_t s) { return e.seq < s; });
}

}  // namespace

void World::Insert(CallbackList& l, Component* c) {
    auto at = SeqPosition(l.items, c->m_seq);
    if (at != l.items.end() && at->seq == c->m_seq) {
        at->c = c;  // back into the hole it left in this walk
        return;
    }
    // Shifts the entries behind it, so the version goes up to tell running walks that their index
    // is stale. Refilling a hole moves nothing and needs no new version.
    l.items.insert(at, Entry{c->m_seq, c});
    ++l.version;
}

void World::Remove(CallbackList& l, Component* c) {
    auto at = SeqPosition(l.items, c->m_seq);
    if (at == l.items.end() || at->c != c) return;
    if (l.iterating > 0) {
        // A walk is going on: leave a hole, it is swept up when the walk ends.
        at->c = nullptr;
        l.holes = true;
        return;
    }
    l.items.erase(at);
    ++l.version;
}

// Leaves a hole instead of erasing, because ForEachBehaviour may be walking by index.
// SweepAfterDestroy or the end of that walk closes it.
void World::ForgetBehaviour(Component* c) {
    Unlist(c);
    auto it = SeqPosition(m_behaviours, c->m_seq);
    if (it != m_behaviours.end() && it->c == c) {
        it->c = nullptr;
        ++m_behaviourHoles;
    }
}

// Requires Start to have run, so a component gets no listed callback before its Start.
bool World::IsLive(const Component& c) {
    return c.m_started && !c.IsDestroyPending() && c.m_enabled && c.m_gameObject &&
           c.m_gameObject->m_activeInHierarchy;
}

uint64_t World::CreationOrder(const Component& c) {
    return c.m_seq;
}

void World::ForEachAnswering(Callback cb, void (Component::*method)()) {
    CallbackList& l = m_lists[static_cast<int>(cb)];
    ++l.iterating;
    // Components registered during the walk get this number or a higher one and wait for the next
    // walk. As the list is sorted, the first such entry ends this one.
    const uint64_t end = m_nextSeq;
    uint64_t version = l.version;
    size_t i = 0;
    while (i < l.items.size()) {
        // Copied, because the callback may grow the list and move its storage.
        const Entry e = l.items[i];
        if (e.seq >= end) break;
        if (e.c && IsLive(*e.c)) {
            (e.c->*method)();
            if (l.version != version) {
                // Entries moved under the walk: carry on after the one just called.
                version = l.version;
                // Searches by number, not index. Say seq 5 at index 2 of 1, 3, 5, 8 was just
                // called and 4 was inserted: the list is 1, 3, 4, 5, 8 and the search gives index
                // 4, seq 8. Stepping to index 3 would call 5 twice.
                i = static_cast<size_t>(
                    std::upper_bound(l.items.begin(), l.items.end(), e.seq,
                                     [](uint64_t s, const Entry& x) { return s < x.seq; }) -
                    l.items.begin());
                continue;
            }
        }
        ++i;
    }
    // Only the outermost walk sweeps; an inner one would move entries under the walk around it.
    if (--l.iterating == 0 && l.holes) {
        l.items.erase(std::remove_if(l.items.begin(), l.items.end(), [](const Entry& x) { return !x.c; }),
                      l.items.end());
        l.holes = false;
        ++l.version;
    }
}

void World::CollectAnswering(Callback cb, std::vector<Component*>& out) const {
    out.clear();
    for (const Entry& e : m_lists[static_cast<int>(cb)].items)
        if (e.c && IsLive(*e.c)) out.push_back(e.c);
}

// Brings a component as far as it can go now: Awake once, OnEnable if enabled and active, then a
// place in the start queue. Flags are set before each call, so a callback that leads back here
// repeats nothing, and the Ref notices when the component destroyed itself.
void World::WakeComponent(Component* c) {
    Ref<Component> keep(c);
    if (!c->m_awoken) {
        c->m_awoken = true;
        c->Awake();
        if (!keep) return;
    }
    if (c->m_enabled && !c->m_enabledCalled && c->gameObject()->activeInHierarchy()) {
        // Pairs OnEnable with OnDisable: the disabling and destroying code calls OnDisable only
        // where this is set, and clears it.
        c->m_enabledCalled = true;
        c->OnEnable();
        if (!keep) return;
    }
    if (!c->m_started && c->m_enabled && !c->m_startQueued) {
        c->m_startQueued = true;
        m_startQueue.push_back(c);
    }
}

void World::ActivateTree(GameObject* go) {
    std::vector<GameObject*> tree;
    go->CollectSubtree(tree, false);
    // The components are gathered before any callback runs, since Awake or OnEnable may change the
    // tree. Each is checked again when its turn comes, as an earlier one may have destroyed or
    // deactivated it.
    std::vector<Ref<Component>> comps;
    for (GameObject* g : tree)
        for (auto& c : g->m_components)
            if (c.get() != g->m_transform) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->gameObject()->activeInHierarchy()) WakeComponent(c);
}

void World::DeactivateTree(GameObject* go) {
    // `go` itself may already read inactive; walk what was active below it.
    std::vector<GameObject*> tree;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        tree.push_back(g);
        for (Transform* t : g->transform()->children())
            if (t->gameObject()->activeSelf()) walk(t->gameObject());
    };
    walk(go);
    std::vector<Ref<Component>> comps;
    for (GameObject* g : tree)
        for (auto& c : g->m_components)
            if (c.get() != g->m_transform) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        // Marks the routines as stopped for good; activating the object again does not resume
        // them.
        StopRoutines(c, {});
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->OnDisable();
        }
    }
}

// An inactive root is left alone, so its components get no Awake here; SetParent wakes them if a
// new parent makes the object active.
void World::Wake(GameObject* root) {
    if (root && root->activeInHierarchy()) ActivateTree(root);
}

void World::RunStarts() {
    // Takes the whole queue, so components queued by a Start handler wait for the next call.
    auto queue = std::move(m_startQueue);
    m_startQueue.clear();
    // Cleared before any Start runs, so a component skipped below can be queued again. The raw
    // pointers are still good here because LeaveStartQueue takes out components that are
    // destroyed.
    for (Component* c : queue) c->m_startQueued = false;
    std::vector<Ref<Component>> refs(queue.begin(), queue.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || c->m_started || c->IsDestroyPending()) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
        c->m_started = true;
        c->Start();
    }
}

void World::ForEachBehaviour(const std::function<void(Component&)>& fn) {
    ++m_iterating;
    // The count is fixed up front, so components registered by `fn` are not visited in this walk.
    // While m_iterating is above zero nothing compacts the list after a destroy, and the indices
    // stay put.
    size_t n = m_behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_behaviours[i].c;
        if (!c || !c->m_started || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        fn(*c);
    }
    --m_iterating;
    if (m_behaviourHoles && m_iterating == 0) CompactBehaviours();
}

void World::CompactBehaviours() {
    // Keeps the order of the remaining entries, so the list stays sorted for SeqPosition.
    m_behaviours.erase(
        std::remove_if(m_behaviours.begin(), m_behaviours.end(), [](const Entry& e) { return !e.c; }),
        m_behaviours.end());
    m_behaviourHoles = 0;
}

// The queue holds raw pointers, so a component must leave it before it is freed. The flag saves
// the search for those not queued.
void World::LeaveStartQueue(Component* c) {
    if (!c->m_startQueued) return;
    c->m_startQueued = false;
    m_startQueue.erase(std::remove(m_startQueue.begin(), m_startQueue.end(), c), m_startQueue.end());
}

// With 100 entries, 49 holes are left in place and the 50th triggers the sweep, provided no walk
// is running.
void World::SweepAfterDestroy() {
    // Walks skip the holes; sweeping only once they are half the list keeps destroying n
    // components one by one linear in n.
    if (m_iterating == 0 && m_behaviourHoles > 0 && m_behaviourHoles * 2 >= m_behaviours.size())
        CompactBehaviours();
}

void World::ScheduleDestroy(Object* obj, float delay) {
    // Stores the life handle, not the object, so an object freed in the meantime is noticed. At
    // time 10 a delay of 2 is due at 12; a negative delay counts as 0.
    m_pendingDestroys.push_back({obj->LifeHandle(), Time::time() + (delay > 0 ? delay : 0)});
}

void World::ProcessDestroys() {
    float now = Time::time();
    // Destroys asked for by OnDestroy handlers run in the same pass.
    for (size_t guard = 0; guard < 64; ++guard) {
        std::vector<PendingDestroy> due, later;
        for (auto& p : m_pendingDestroys) {
            // Gone already (destroyed at once, or by its parent): nothing is left to wait for.
            if (!p.life->object) continue;
            (p.at <= now ? due : later).push_back(p);
        }
        // Put back before any handler runs, so that destroys scheduled by handlers are added to
        // this list and found in the next round. After 64 rounds what remains waits for the next
        // call.
        m_pendingDestroys = std::move(later);
        if (due.empty()) break;
        // Tested again, because destroying an earlier entry may have freed this one, for example
        // as its child.
        for (auto& p : due)
            if (p.life->object) DestroyNow(p.life->object);
    }
}

// Destroys at once. An object already being destroyed is ignored, so its own OnDestroy may ask
// again without harm. A transform is refused, as the tree links of its game object depend on it.
void World::DestroyNow(Object* obj) {
    if (!obj || g_dying.count(obj->GetInstanceID())) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogWarning("Destroying a transform is not allowed; destroy its game object instead");
            return;
        }
        DestroyComponent(c);
    }
}

void World::DestroyComponent(Component* c) {
    int id = c->GetInstanceID();
    g_dying.insert(id);
    StopRoutines(c, {});
    if (c->m_enabledCalled) {
        c->m_enabledCalled = false;
        c->OnDisable();
    }
    // A component that never had Awake gets no OnDestroy either.
    if (c->m_awoken) c->OnDestroy();
    ForgetBehaviour(c);
    LeaveStartQueue(c);
    GameObject* go = c->gameObject();
    auto& comps = go->m_components;
    auto cit = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    // Taken out of the object's list before it is freed, so that its destructor runs when the list
    // no longer contains it.
    std::unique_ptr<Component> doomed;
    if (cit != comps.end()) {
        doomed = std::move(*cit);
        comps.erase(cit);
    }
    g_dying.erase(id);
    doomed.reset();
    SweepAfterDestroy();
}

void World::DestroyObjectTree(GameObject* go) {
    std::vector<GameObject*> tree;
    go->CollectSubtree(tree, true);
    // The whole tree is marked before the first callback, so a handler that destroys a child or
    // sibling in it cannot free it under this loop.
    for (GameObject* g : tree) g_dying.insert(g->GetInstanceID());
    std::vector<Component*> comps;
    for (GameObject* g : tree)
        for (auto& c : g->m_components)
            if (c.get() != g->m_transform) comps.push_back(c.get());
    for (Component* c : comps) {
        g_dying.insert(c->GetInstanceID());
        StopRoutines(c, {});
    }
    // Every OnDisable in the tree runs before the first OnDestroy, and nothing is freed until both
    // rounds are over, so handlers can still reach the other objects of the tree.
    for (Component* c : comps)
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->OnDisable();
        }
    for (Component* c : comps)
        if (c->m_awoken) c->OnDestroy();

    // Unlink from the parent or the scene.
    if (Transform* p = go->transform()->parent()) {
        p->RemoveChild(go->transform());
    } else if (Scene* s = go->m_scene) {
        s->m_roots.Remove(go);
    }
    // Clears the world's raw pointers to the components while they still exist; erasing the
    // objects below frees them.
    for (Component* c : comps) {
        ForgetBehaviour(c);
        LeaveStartQueue(c);
        g_dying.erase(c->GetInstanceID());
    }
    // Free children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        int id = (*it)->GetInstanceID();
        g_dying.erase(id);
        // Erasing the map entry is what frees the object, together with its components.
        m_objects.erase(id);
    }
    SweepAfterDestroy();
}

// --- routines

RoutineHandle World::StartRoutine(Component* owner, Routine::Handle h, std::string name) {
    h.promise().owner = owner;
    auto state = h.promise().state;
    // Listed before the first step, so that the routine's own body can already stop it by owner or
    // name. That step runs at once, up to the first wait.
    m_routines.push_back({owner, h, std::move(name), state});
    // Uses the shared state, not the list entry: the body may start other routines and move the
    // list's storage.
    if (StepRoutine(h)) state->done = true;
    return RoutineHandle(state);
}

bool World::StepRoutine(Routine::Handle h) {
    ++g_resuming;
    // Dropped before resuming, so that an old wait condition does not outlive its wait and the
    // body can set a new one.
    h.promise().ready = nullptr;
    h.resume();
    --g_resuming;
    return h.done();
}

// Only marks the routines, since one of them may be the caller. ResumeRoutines frees the frames
// later. An empty name means all routines of the owner.
void World::StopRoutines(Component* owner, std::string_view name) {
    for (auto& e : m_routines)
        if (e.owner == owner && (name.empty() || e.name == name)) e.state->stopped = true;
}

void World::StopRoutine(const RoutineHandle& handle) {
    if (handle.state()) handle.state()->stopped = true;
}

void World::ResumeRoutines(detail::WaitPhase phase) {
    // Routines started during this walk have already had their first step and wait for the next
    // call.
    size_t n = m_routines.size();
    for (size_t i = 0; i < n && i < m_routines.size(); ++i) {
        // Handle and state are copied out, because a resumed routine may start another and move
        // the list's storage.
        auto h = m_routines[i].handle;
        auto state = m_routines[i].state;
        if (state->done || state->stopped) continue;
        auto& p = h.promise();
        if (p.phase != phase) continue;
        if (p.ready && !p.ready()) continue;
        // Set before the step, so that a phase chosen by the resumed body is not overwritten.
        p.phase = detail::WaitPhase::Update;
        if (StepRoutine(h)) state->done = true;
    }
    // With a routine still running further up the stack, its frame must not be destroyed; the
    // clean-up waits for a call made outside any routine.
    if (g_resuming == 0) {
        // Free the frames of routines that ended or were stopped.
        std::vector<RoutineEntry> keep;
        keep.reserve(m_routines.size());
        for (auto& e : m_routines) {
            if (e.state->done || e.state->stopped)
                e.handle.destroy();
            else
                keep.push_back(e);
        }
        m_routines = std::move(keep);
    }
}

// Empties both scenes and ends with a fresh, untitled active scene. Call it from outside routines,
// since their frames are destroyed without a look at g_resuming.
void World::Clear() {
    // OnDestroy handlers may create new roots, so the lists are read again; four passes bound the
    // work if handlers keep doing so.
    for (int pass = 0; pass < 4; ++pass) {
        auto roots = m_active->m_roots.items();
        auto kept = m_persistent.m_roots.items();
        roots.insert(roots.end(), kept.begin(), kept.end());
        if (roots.empty()) break;
        for (GameObject* r : roots) DestroyNow(r);
    }
    // Objects created by OnDestroy handlers during the passes above, if any.
    std::vector<int> ids;
    for (auto& [id, go] : m_objects) ids.push_back(id);
    // Goes by id and looks each one up again, because destroying one object also erases its
    // children from the map.
    for (int id : ids)
        if (auto it = m_objects.find(id); it != m_objects.end()) DestroyNow(it->second.get());
    m_pendingDestroys.clear();
    for (auto& e : m_routines) e.handle.destroy();
    m_routines.clear();
    m_startQueue.clear();
    CompactBehaviours();
    m_activeOwned = std::make_unique<Scene>();
    m_activeOwned->name = "Untitled";
    m_activeOwned->isLoaded = true;
    m_active = m_activeOwned.get();
}

}  // namespace engine
