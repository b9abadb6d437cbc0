// The game client's hooks that the social services answer: friends hear which server the player
// joined, and the map's advert boards get their set.
#include <string>

#include "net/ClientHooks.h"
#include "social/FriendEchoClient.h"
#include "social/MapAdvertSet.h"
#include "social/SocialModule.h"

void SocialModule::RegisterClient() {
    using H = ClientHooks;
    H::playingOn.Set([](int gid, int rawip, int rawport) {
        if (FriendEchoClient::cs) FriendEchoClient::cs->send_gamestatus(gid, rawip, rawport);
    });
    H::advert.Set([](const std::string& text) { MapAdvertSet::Set(text); });
}
