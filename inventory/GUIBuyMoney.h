// The money window: its two amount texts, present only while the window is open.
#pragma once

#include "core/EngineNames.h"
#include "engine/ui/Text.h"

class GUIBuyMoney : public Component {
public:
    static Ref<engine::Text> tHardBuy;
    static Ref<engine::Text> tSoftBuy;
};
