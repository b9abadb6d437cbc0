#include "inventory/GUIBuyMoney.h"

Ref<engine::Text> GUIBuyMoney::tHardBuy;
Ref<engine::Text> GUIBuyMoney::tSoftBuy;

static engine::ComponentType<GUIBuyMoney> kGUIBuyMoneyType("GUIBuyMoney");
