// The console words of the platform services and the dated events.
#include "core/Console.h"
#include "core/Main.h"
#include "social/AdsMediation.h"
#include "social/AttributionTracker.h"
#include "social/GUIDevEventsDate.h"
#include "social/GUIReward.h"
#include "social/PlatformAuth.h"
#include "social/SocialModule.h"

// Each handler gets the split line as Words and reads its arguments from index 1 on, so a size of
// 4 means three arguments. A wrong count or an argument that doesn't parse ends the handler
// without a message.
void SocialModule::RegisterWords() {
    using Words = Console::Words;
    Console::AddCommand("showint", [](const Words&) {
        // Logged before the check, so this line appears even when the advert service isn't up.
        Console::LogMessage("<color=yellow>start showninterstitial</color>");
        if (AdsMediation::cs) AdsMediation::cs->GetInterstitialAd();
    });
    Console::AddCommand("showvideo", [](const Words&) {
        Console::LogMessage("<color=yellow>start showvideo</color>");
        if (AdsMediation::cs) AdsMediation::cs->GetRewardedAd();
    });
    Console::AddCommand("event", [](const Words& w) {
        if (w.size() != 4) return;
        auto id = Console::ParseInt(w[1]);
        auto kind = Console::ParseInt(w[2]);
        auto fin = Console::ParseInt(w[3]);
        if (!id || !kind || !fin) return;
        // A kind other than 0, 1 or 2 gives an empty name, and the event is still added.
        const char* name = *kind == 0 ? "ny2020" : *kind == 1 ? "halloween" : *kind == 2 ? "ny2021" : "";
        engine::DateTime start{2022, 1, 10, 0, 0, 0, 0, 1};
        engine::DateTime end{2022, 12, 29, 12, 0, 0, 0, 4};
        // The regular case is the one just below the final case: "event 5 1 3" adds event 5,
        // "halloween", with regular case 2 and final case 3.
        GUIDevEventsDate::AddEvent(start, end, 0, *id, name, *fin - 1, *fin);
    });
    Console::AddCommand("eventday", [](const Words& w) {
        if (w.size() != 3) return;
        auto day = Console::ParseInt(w[1]);
        auto time = Console::ParseInt(w[2]);
        if (day && time) GUIReward::SetDay(*day, *time);
    });
    Console::AddCommand("signout", [](const Words&) {
        if (PlatformAuth::cs) PlatformAuth::cs->SignOut();
    });
    Console::AddCommand("signin", [](const Words&) {
        if (PlatformAuth::cs) PlatformAuth::cs->SignIn();
    });
    Console::AddCommand("signin2", [](const Words&) {
        if (PlatformAuth::cs) PlatformAuth::cs->SignInInteractive();
    });
    Console::AddCommand("signinnew", [](const Words&) {
        if (PlatformAuth::cs) PlatformAuth::cs->AuthNew();
    });
    Console::AddCommand("tracker", [](const Words&) {
        // The tracker is a component on goCore, so nothing can be added before that object exists.
        if (Main::goCore) Main::goCore->AddComponent<AttributionTracker>();
        Console::LogMessage("tracker started");
    });
}
