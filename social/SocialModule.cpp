/*
 * Connects the social features to the layers below through one call to Register. It runs the
 * separate registration functions, adds the attribution start step and hands GameStatics a
 * function that puts the social statics back to their starting values. A new static in these
 * features needs its own line in that function, or its value survives a reset.
 */
#include "social/SocialModule.h"

#include "core/GameStatics.h"
#include "core/Main.h"
#include "social/AdsMediation.h"
#include "social/AttributionTracker.h"
#include "social/FriendEchoClient.h"
#include "social/FriendsChat.h"
#include "social/GUIDevEventsDate.h"
#include "social/GUIRating.h"
#include "social/GUIReward.h"
#include "social/MapAdvertSet.h"
#include "social/PlatformAuth.h"
#include "social/UIDailyBonus.h"
#include "social/UIFriends.h"
#include "social/UIFriendsListItem.h"
#include "social/UIFriendsProfile.h"
#include "social/services/FriendClient.h"

void SocialModule::Register() {
    RegisterWords();
    RegisterMenus();
    RegisterMaster();
    RegisterInventory();
    RegisterClient();
    // Only the lambda is stored here; goCore is read when the step runs, so it need not exist yet.
    Main::AddStartStep(StartStep::Attribution, [] { Main::goCore->AddComponent<AttributionTracker>(); });
    GameStatics::Add([] {
        // Only the pointers are cleared; the components themselves are not destroyed here.
        AdsMediation::cs = nullptr;
        FriendEchoClient::cs = nullptr;
        FriendClient::cs = nullptr;
        FriendsChat::Clear();
        UIFriends::Instance = nullptr;
        UIDailyBonus::Instance = nullptr;
        UIFriends::msgloaded = false;
        UIFriends::_background = nullptr;
        UIFriendsProfile::ChatWidth = 0.0f;
        UIFriendsListItem::sStatusOnline.clear();
        UIFriendsListItem::sStatusOffline.clear();
        UIFriendsListItem::sStatusGame.clear();
        GUIDevEventsDate::cs = nullptr;
        GUIReward::cs = nullptr;
        PlatformAuth::cs = nullptr;
        GUIRating::gexp.fill(0);
        MapAdvertSet::lines.clear();
        AttributionTracker::ResetStatic();
    });
}
