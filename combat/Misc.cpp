#include "combat/Misc.h"

// The effect sounds and templates are loaded here once they exist.
void Misc::Init() {}
