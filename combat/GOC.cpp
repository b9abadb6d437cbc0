#include "combat/GOC.h"

// Groups matter once something clears a group early; the engine's timed destroy does the rest.
void GOC::Add(GameObject* go, float seconds, int) {
    if (go) Object::Destroy(go, seconds);
}
