// The presence client (UDP). So far only what the game client tells it; absent until the friends
// screen adds it.
#pragma once

#include <cstdint>

class FriendEchoClient {
public:
    static FriendEchoClient* cs;
    // The player is in the game at that server (address and port 0: in no game).
    void send_gamestatus(int gid, int rawip, int rawport);
};
