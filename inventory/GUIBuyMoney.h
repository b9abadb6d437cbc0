// The money page of the shop. So far only the component, which the console adds to its object.
#pragma once

#include "core/EngineNames.h"

class GUIBuyMoney : public Component {};
