// Owner of every game object and the bookkeeping of the frame loop: the scenes, the list of live
// behaviours in creation order, components waiting for Start, deferred destroys and the routines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

class Object;
class GameObject;
class Component;

// The per-frame callbacks the world keeps lists for.
enum class Callback : uint8_t { FixedUpdate, Update, LateUpdate, OnGUI };
inline constexpr int kCallbackCount = 4;

class World {
public:
    static World& Get();

    Scene& activeScene() { return *m_active; }
    Scene& persistentScene() { return m_persistent; }
    // Replaces the active scene by an empty one named `name`, destroying every root of the old one
    // at once (objects kept across loads stay).
    Scene& ReplaceActiveScene(std::string name, std::string path, int buildIndex);

    GameObject* NewGameObject(std::string name, Scene* scene);
    // While a scene or template is being built, new components are not woken; Wake runs the
    // creation callbacks afterwards for the whole tree.
    void BeginBuild() { ++m_building; }
    void EndBuild() { --m_building; }
    bool building() const { return m_building > 0; }
    void Wake(GameObject* root);

    void ScheduleDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void MoveToPersistent(GameObject* root);

    // Frame phases driven by Engine.
    void RunStarts();
    void ForEachBehaviour(const std::function<void(Component&)>& fn);
    // The same walk over the components whose type answers the callback: started, enabled, on an
    // active object and not about to be destroyed, in creation order. Components created during
    // the walk wait for the next one; components enabled during it ahead of the walk are reached.
    void ForEachAnswering(Callback cb, void (Component::*method)());
    // Those components as they stand now, in the same order.
    void CollectAnswering(Callback cb, std::vector<Component*>& out) const;
    // Started, enabled, on an active object and not about to be destroyed.
    static bool IsLive(const Component& c);
    // Creation order of a component (larger is newer).
    static uint64_t CreationOrder(const Component& c);
    void ResumeRoutines(detail::WaitPhase phase);
    void ProcessDestroys();

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine::Handle h, std::string name);
    void StopRoutines(Component* owner, std::string_view name);  // empty name: all of them
    void StopRoutine(const RoutineHandle& handle);
    // Runs a routine up to its first wait; returns true when it already finished.
    bool StepRoutine(Routine::Handle h);
    size_t RoutineCount() const { return m_routines.size(); }

    // Destroys every object of every scene (engine shutdown and test teardown).
    void Clear();
    size_t ObjectCount() const { return m_objects.size(); }

    // Internal registration, used by GameObject and Component.
    void RegisterBehaviour(Component* c);
    // After an object's own switch or its parent changed: its cached state and its subtree's.
    void RefreshActive(GameObject* go);
    // After a component's switch or its object's state changed: its place in the callback lists.
    void RefreshListing(Component* c);
    void WakeComponent(Component* c);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);

private:
    World();
    ~World();
    void DestroyObjectTree(GameObject* go);
    void DestroyComponent(Component* c);
    void CompactBehaviours();
    void SweepAfterDestroy();
    void LeaveStartQueue(Component* c);
    void Unlist(Component* c);
    void ForgetBehaviour(Component* c);

    struct Entry {
        uint64_t seq;
        Component* c;  // none once destroyed, until the list is compacted
    };
    // Components answering one callback, in creation order.
    struct CallbackList {
        std::vector<Entry> items;
        uint64_t version = 0;  // grows when entries move
        int iterating = 0;
        bool holes = false;
    };
    void Insert(CallbackList& l, Component* c);
    void Remove(CallbackList& l, Component* c);

    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
        std::string name;
        std::shared_ptr<detail::RoutineState> state;
    };
    struct PendingDestroy {
        std::shared_ptr<detail::Life> life;  // reads none once the object is gone already
        float at;
    };

    std::unordered_map<int, std::unique_ptr<GameObject>> m_objects;
    std::unique_ptr<Scene> m_activeOwned;
    Scene* m_active = nullptr;
    Scene m_persistent;
    std::vector<Entry> m_behaviours;
    uint64_t m_nextSeq = 1;
    CallbackList m_lists[kCallbackCount];
    size_t m_behaviourHoles = 0;  // entries of destroyed components, swept up in one pass
    int m_iterating = 0;
    std::vector<Component*> m_startQueue;
    std::vector<PendingDestroy> m_pendingDestroys;
    std::vector<RoutineEntry> m_routines;
    int m_building = 0;
};

}  // namespace engine
