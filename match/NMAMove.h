// The nav-mesh mover that drives a bot slot handed to this client. Only its slot so far; the bot
// system gives it its behaviour.
#pragma once

#include "core/EngineNames.h"

class NMAMove : public Component {
public:
    int botid = 0;
};
