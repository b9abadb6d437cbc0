#include "inventory/GUIBuyMoney.h"

#include "engine/ui/Text.h"

Ref<engine::Text> GUIBuyMoney::tHardBuy;
Ref<engine::Text> GUIBuyMoney::tSoftBuy;

void GUIBuyMoney::ResetStatic() {
    tHardBuy.reset();
    tSoftBuy.reset();
}

static engine::ComponentType<GUIBuyMoney> kGUIBuyMoneyType("GUIBuyMoney");
