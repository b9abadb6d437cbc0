/*
 * Tracks the open screen in Instance, set on waking and cleared on closing or destruction, so
 * closing twice does nothing.
 */
#include "social/UIDailyBonus.h"

UIDailyBonus* UIDailyBonus::Instance = nullptr;

static engine::ComponentType<UIDailyBonus> kUIDailyBonusType("UIDailyBonus");

void UIDailyBonus::Awake() {
    Instance = this;
}

void UIDailyBonus::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIDailyBonus::SetActive(bool val) {
    if (val || !Instance) return;
    Object::Destroy(Instance->gameObject());
    Instance = nullptr;
}
