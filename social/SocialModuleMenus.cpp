// What the menu screens ask of the platform services: the friends screen, adverts, the platform sign-in and
// sign-out, and what the friends' presence service hears: who the player is after each login with an account
// (its client starts at the first) and the game the player is in. Each does nothing while its
// service is not up.
#include "core/Main.h"
#include "inventory/GUIShop.h"
#include "menus/MenusHooks.h"
#include "social/AdsMediation.h"
#include "social/FriendEchoClient.h"
#include "social/GUIDevEventsDate.h"
#include "social/PlatformAuth.h"
#include "social/SocialModule.h"
#include "social/UIFriends.h"

void SocialModule::RegisterMenus() {
    GUIShop::holidayIsActive.Set([](int id) { return GUIDevEventsDate::HolidayIsActive(id); });
    GUIShop::holidayName.Set(
        [] { return GUIDevEventsDate::cs ? GUIDevEventsDate::cs->eventName : std::string(); });
    MenusHooks::showFriends.Set([](bool on, int tab) { UIFriends::SetActive(on, tab); });
    MenusHooks::startAds.Set([] {
        if (Main::goCore && !AdsMediation::cs) Main::goCore->AddComponent<AdsMediation>();
    });
    MenusHooks::showInterstitialAd.Set([] {
        if (AdsMediation::cs) AdsMediation::cs->GetInterstitialAd();
    });
    MenusHooks::showRewardedAd.Set([] {
        if (AdsMediation::cs) AdsMediation::cs->GetRewardedAd();
    });
    MenusHooks::reportGameStatus.Set([](int gid, int rawip, int rawport) {
        if (FriendEchoClient::cs) FriendEchoClient::cs->send_gamestatus(gid, rawip, rawport);
    });
    MenusHooks::fullStatus.Set([](int gid, int avatar, int level) {
        if (!FriendEchoClient::cs && Main::goCore) Main::goCore->AddComponent<FriendEchoClient>();
        if (FriendEchoClient::cs) FriendEchoClient::cs->send_fullstatus(gid, avatar, level);
    });
    MenusHooks::startAuth.Set([] {
        if (PlatformAuth::cs) PlatformAuth::cs->AuthNew();
    });
    MenusHooks::signOut.Set([] {
        if (PlatformAuth::cs) PlatformAuth::cs->SignOut();
    });
}
