// The developer panel of player data. So far only the component, which the console adds.
#pragma once

#include "core/EngineNames.h"

class GUIDevPlayerData : public Component {};
