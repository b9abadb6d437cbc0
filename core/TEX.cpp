#include "core/TEX.h"

// The textures themselves are made once the renderer can hold them.
void TEX::Init() {}
