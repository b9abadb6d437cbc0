// The timed destruction list: any subsystem hands an object over with a delay and a clean-up group;
// the object is destroyed once the delay has passed (one per frame, in list order), or at once when
// its group is cleared. Effects that come faster than one a frame would pile up, alive and drawn:
// beyond kMaxOverdue overdue entries, the oldest overdue ones go in the same frame. Groups: 0 world effects
// (never cleared as a group), 1 home-screen notifications, 2 the round-end banner, 3 the end-of-match screen.
// One component in the scene runs the per-frame step, which first drives the death camera, the tracers and
// the bullet holes.
#pragma once

#include <vector>

#include "core/EngineNames.h"

class GOC : public Component {
public:
    struct Entry {
        Ref<GameObject> go;
        float deathtime = 0;
        int layer = 0;
    };
    static std::vector<Entry> p;
    // Overdue entries left after a frame's step at most.
    static constexpr size_t kMaxOverdue = 60;

    static void Add(GameObject* go, float t, int l);
    // Destroys the entries of group l among the first 100 list positions (1 notifications, 2 round
    // information, 3 game end).
    static void Clear(int l);
    // The per-frame step (the component's Update).
    static void Step();
    static void ResetStatic() { p.clear(); }

    // Its scene root is kept across scene loads.
    void Awake() override;
    void Update() override { Step(); }
};
