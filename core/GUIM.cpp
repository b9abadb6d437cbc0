#include "core/GUIM.h"

// Fonts, palette and styles join with the GUI pass.
void GUIM::Init() {}
