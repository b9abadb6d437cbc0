// The advertising wrapper. So far only its singleton, empty until the advertising component
// exists, and the two calls the console makes.
#pragma once

class AdsMediation {
public:
    static AdsMediation* cs;
    void GetInterstitialAd() {}
    void GetRewardedAd() {}
};
