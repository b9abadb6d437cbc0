#include "social/AdsMediation.h"

AdsMediation* AdsMediation::cs = nullptr;

static engine::ComponentType<AdsMediation> kAdsMediationType("AdsMediation");

void AdsMediation::Awake() {
    cs = this;
}

void AdsMediation::OnDestroy() {
    if (cs == this) cs = nullptr;
}
