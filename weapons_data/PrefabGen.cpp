#include "weapons_data/PrefabGen.h"

// The muzzle-flash materials and the player's camera it recolours come with the weapon models.
void PrefabGen::SetTheme(int) {}
