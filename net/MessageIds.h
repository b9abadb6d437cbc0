// The message ids of the client's protocols: one enumeration per protocol and direction, each value
// the id as it stands in byte 1 of a frame. A name follows the sender or handler of the message
// (`send_listv3` sends MasterRequest::ListV3, `recv_zchunk` handles GameToClient::ZChunk); the
// handlers the code still names by their number are named after what they do. The same id means
// different things in different enumerations. Senders pass a value straight to NET::BEGIN_WRITE;
// a dispatch converts byte 1 with static_cast and switches on the enumeration.
#pragma once

#include <cstdint>

// Requests of the master client (marker 245).
enum class MasterRequest : uint8_t {
    Auth = 0,
    Name = 2,
    Auth2 = 6,
    Money = 7,
    Command = 9,
    Wp = 10,
    BuyWp = 11,
    SoftBonus = 12,
    HardToSoft = 13,
    Items = 14,
    ShopItem = 15,
    FullStats = 16,
    GameModeStats = 21,
    CaseOpen = 22,
    CaseOpenEmu = 23,
    CreateServer = 25,
    ItemsReward = 32,
    Craft = 33,
    DeviceCheck = 34,
    Regions = 35,
    BuyWpGear = 40,
    ListV3 = 41,
    Account = 42,  // account status, deletion and undoing it (send_42)
    OpenPurchase = 99,
    Check = 100,
    Ping = 101,
    AuthGoogle = 202,
    AuthApple = 205,
};

// Answers and messages of the master server (marker 245).
enum class MasterAnswer : uint8_t {
    Auth = 0,
    List = 1,
    Name = 2,
    Stats = 3,
    Money = 7,
    Notification = 8,
    Wp = 10,
    BuyWp = 11,
    Items = 14,
    ShopItem = 15,
    CaseOpen = 22,
    ListV2 = 24,
    CreateServer = 25,
    DropMsg = 26,
    Online = 27,
    Stop = 30,  // no further connects (recv_30)
    StatsGameModes = 31,
    Craft = 33,
    DeviceCheck = 34,
    Regions = 35,
    Event = 37,
    Gear = 39,
    ListV3 = 41,
    Account = 42,   // the account's status (recv_42)
    GameMode = 43,  // one game mode of the play menu (recv_43)
    OpenPurchase = 99,
    Check = 100,
    Ping = 101,  // the keep-alive's answer; nothing handles it
    Acmd = 111,
    AuthGoogle = 202,
};

// Messages of the game client to the game server (marker 245).
enum class GameToServer : uint8_t {
    Get = 0,  // the join
    Pos = 1,
    ChatMsg = 4,
    SelectTeam = 5,
    Spawn = 6,
    Attack = 8,
    Command = 11,
    SelectSlot = 13,
    Reload = 14,
    BulletHole = 24,
    Buy = 28,
    DropItem = 30,
    BotPos = 36,
    PickupItem = 37,
    Explode = 38,
    Grenade = 39,
    Ping = 40,  // the keep-alive
    WeaponConfig = 41,
    BotAttack = 44,
    EntBomb = 47,
    Breakable = 48,
    BombFound = 52,
    ExtraData = 57,
    ItemData = 58,
    WeaponData = 59,
    StartServer = 60,
    Password = 61,
    AttackV2 = 62,
    ClientInfo = 72,
    PrefString = 75,  // a text preference the server asked for (send_75)
    PrefInt = 77,     // an integer preference the server asked for (send_77)
    Wp = 78,          // the weapon levels and their key (send_78)
    PingThink = 101,  // the transport's round-trip probe
    AttackBlock = 153,
    BuildBlock = 154,
    SelectWeapon = 159,
    FallDmg = 160,
};

// Messages of the game server to the game client (marker 245).
enum class GameToClient : uint8_t {
    Auth = 0,  // the join reply
    Pos = 1,
    PlayerInfo = 2,
    Disconnect = 3,
    ChatMsg = 4,
    Spawn = 6,
    UpdateInfo = 7,
    Attack = 8,
    Health = 9,
    Kill = 10,
    Score = 12,
    SelectSlot = 13,
    Reload = 14,
    SetAmmo = 15,
    Drop = 16,
    GameEnd = 17,
    Protect = 18,
    ProtectHit = 19,
    TimeLeft = 20,
    PlayerStats = 21,
    PlayerStatsFull = 22,
    PlayerStatsMoney = 23,
    BulletHole = 24,
    BuyZone = 25,
    AddWeapon = 26,
    ForceSelectWeapon = 27,
    DamageCount = 29,
    EntRemove = 32,
    EntDynamic = 33,
    BotAi = 35,
    EntDynamicData = 42,
    BuyTime = 43,
    RoundInfo = 45,
    Money = 46,
    EntBomb = 47,
    EntBreakable = 48,
    GibBreakable = 49,
    Spectator = 50,
    Defuse = 51,
    BombFound = 52,
    ClearWeapon = 53,
    SilentKill = 54,
    Assist = 55,
    DropMsg = 56,
    KillBadge = 63,
    GgList = 64,
    GgCount = 65,
    Theme = 66,
    Warmup = 67,
    EntPowerup = 69,
    ScoreBig = 70,
    ClearWeaponClient = 71,
    Advert = 73,
    PrefSetString = 74,  // recv_74
    PrefGetString = 75,  // recv_75, answered by GameToServer::PrefString
    PrefSetInt = 76,     // recv_76
    PrefGetInt = 77,     // recv_77, answered by GameToServer::PrefInt
    SetZombie = 80,      // recv_80
    PingThink = 101,     // the round-trip probe echoed back; the transport handles it
    ZChunk = 150,
    ZChunkFinish = 151,
    MapInfo = 152,
    AttackBlock = 153,
    BuildBlock = 154,
    AttackBlockMulti = 155,
    Destruction = 156,
    UiPowerup = 157,
    HastePhase = 158,
};

// Datagrams of the presence client to the presence service (marker 244).
enum class EchoRequest : uint8_t {
    FullStatus = 0,
    GameStatus = 1,
};

// Answers of the presence service (marker 244).
enum class EchoAnswer : uint8_t {
    FullStatus = 0,
    GameStatus = 1,
};

// Requests of the friends client to the friends service (marker 245).
enum class FriendServiceRequest : uint8_t {
    Auth = 0,
    FriendList = 1,
    RequestList = 2,
    Find = 3,
    BanList = 4,
    ChatMsg = 5,
    FriendRequest = 6,
    AcceptFriend = 7,
    DeclineFriend = 8,
    DeleteFriend = 9,
    BlockFriend = 10,
    UnblockFriend = 11,
    ChatBegin = 13,
    DeclineFriendOut = 14,
    Ping = 199,
};

// Answers and messages of the friends service (marker 245).
enum class FriendServiceAnswer : uint8_t {
    Auth = 0,
    Friend = 1,
    Request = 2,
    Find = 3,
    Ban = 4,
    Chat = 5,
    ClearTab = 100,
    Notification = 200,
};
