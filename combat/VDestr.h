// A falling debris piece of a destroyed box of blocks: how many destroyed cells it stands for.
#pragma once

#include "core/EngineNames.h"

class VDestr : public Component {
public:
    int blockcount = 0;
};
