// The advertising mediation wrapper: added to the Core root by the main menu when the master allows
// adverts. Shows nothing yet: the advert SDK stand-in comes with the platform services.
#pragma once

#include "core/EngineNames.h"

class AdsMediation : public Component {
public:
    static AdsMediation* cs;

    void Awake() override;
    void OnDestroy() override;

    // The console's test calls; the advert SDK stand-in comes with the platform services.
    void GetInterstitialAd() { ++interstitials; }
    void GetRewardedAd() {}
    int interstitials = 0;  // interstitials asked for
};
