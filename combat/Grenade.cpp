#include "combat/Grenade.h"

// The grenade sounds and templates are loaded here once they exist.
void Grenade::Init() {}
