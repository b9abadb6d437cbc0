#include "menus/UIHomeMoneyStats.h"

#include "menus/GUIHome.h"

UIHomeMoneyStats* UIHomeMoneyStats::cs = nullptr;

static engine::ComponentType<UIHomeMoneyStats> kUIHomeMoneyStatsType("UIHomeMoneyStats");

void UIHomeMoneyStats::Awake() {
    cs = this;
}

void UIHomeMoneyStats::OnDestroy() {
    if (cs == this) cs = nullptr;
}

// The gear entry and its icon come with the panel's widgets.
void UIHomeMoneyStats::AddGear(int count) {
    if (GUIHome::cs) GUIHome::cs->client_gear = count;
}
