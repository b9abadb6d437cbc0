// The money window: its two amount texts, present only while the window is open.
#pragma once

#include "core/EngineNames.h"
#include "engine/ui/Text.h"

class GUIBuyMoney : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static Ref<engine::Text> tHardBuy;
    static Ref<engine::Text> tSoftBuy;
};
