// The records of the friends lists: one row of the friends list, a request list, the search result
// or the block list, as the friends service sends it, and a player's statistics for the profile page.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

enum class PlayerStatusEnum : int { Offline = 0, Online = 1, Ingame = 2 };
enum class FriendshipRequestTypes : int { None = 0, Incoming = 1, Outgoing = 2 };

class FriendData {
public:
    std::string Nikname;
    int ID = 0;
    int Level = 0;
    PlayerStatusEnum Status = PlayerStatusEnum::Offline;
    FriendshipRequestTypes FriendshipRequestType = FriendshipRequestTypes::None;
    int Avatarid = 0;
    // The game server the friend plays on, as the wire carries it: the address octets in order as a
    // little-endian int (first octet in the lowest byte), and the port bytes read as a little-endian
    // u16 (network order, so 50000 is held as 0x50C3). 0 when the friend is in no game.
    int rawIP = 0;
    int rawPort = 0;
    int MsgCount = 0;  // unread chat from this friend, as the service counts it

    FriendData() = default;
    FriendData(std::string nikname, int id, int level, PlayerStatusEnum status, int avatarid)
        : Nikname(std::move(nikname)), ID(id), Level(level), Status(status), Avatarid(avatarid) {}

    bool HasUnreadMessages() const { return MsgCount > 0; }
    void SetFriendshipRequest(FriendshipRequestTypes type) { FriendshipRequestType = type; }
    void SetAddr(int ip, int port) {
        rawIP = ip;
        rawPort = port;
    }
    void SetMsgCount(int count) { MsgCount = count; }

    // The game server's address in dotted decimal and its port, for a join.
    std::string AddressText() const;
    int HostPort() const;
};

struct FriendStatsData {
    int Kills = 0;
    int Deaths = 0;
    int Headshots = 0;
    int Helps = 0;
};
