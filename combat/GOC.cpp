#include "combat/GOC.h"

// Groups matter once something clears a group early; the engine's timed destroy does the rest.
void GOC::Add(GameObject* go, float seconds, int) {
    if (go) Object::Destroy(go, seconds);
}

// Objects are not kept by group yet, so there is nothing to clear early: they go by their timers.
void GOC::Clear(int) {}
