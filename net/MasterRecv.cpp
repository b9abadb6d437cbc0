// The master's answers other than the login: server lists in their three forms, the profile
// statistics, money, weapon levels, inventory entries, shop and case results, crafting, regions,
// user-hosted servers, dated events, added game modes and the account status. Each handler reads
// its frame from byte 4 through NET's cursor, writes the records of the floors below and hands the
// values to the screens it feeds through MasterHooks; a screen that does not exist is skipped there.
// Fields missing at the end of a frame read as 0 or empty; only the server lists stop at the read
// error.
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Console.h"
#include "core/DataPack.h"
#include "core/InvItem.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "net/Client.h"
#include "net/MasterClient.h"
#include "net/MasterHooks.h"
#include "net/NET.h"

namespace {

// Four address octets, two port bytes and one byte each for game mode, status, players and maximum
// players: 4 + 2 + 4 = 10. It must match what ReadShortRow consumes, because recv_list divides the
// payload by it.
constexpr int kShortRowBytes = 10;
// Upper bounds, not expected counts: a frame with fewer rows ends its loop earlier, at the read
// error.
constexpr int kMaxRowsV2 = 10;
constexpr int kMaxRowsV3 = 25;
// Accounts up to this id own the starter knife.
constexpr int kKarambitAccounts = 27500;

// The four IPv4 octets in wire order, as dotted text.
std::string ReadAddress() {
    // The initialisers of one declaration run left to right, so the octets leave the cursor in
    // wire order. Calling READ_BYTE inside the concatenation below would leave that order open.
    const int a = NET::READ_BYTE(), b = NET::READ_BYTE(), c = NET::READ_BYTE(), d = NET::READ_BYTE();
    return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(d);
}

// Ports are sent big-endian.
int ReadPort() {
    // The short comes out of the cursor with its first wire byte lowest, so the two bytes are
    // swapped. Port 30000 is 0x7530, sent as 75 30 and read as 0x3075; the swap gives 0x7530
    // again.
    const int p = NET::READ_SHORT();
    return ((p & 0xff) << 8) | (p >> 8);
}

// The values that the short and the long row have in common, held until ShortServer or LongServer
// builds the list entry from them.
struct Row {
    std::string ip;
    int port = 0, gamemode = 0, status = 0, players = 0, maxplayers = 0;
};

// Reads one row without checking it. After a truncated frame the missing fields are 0, so each
// caller tests READ_ERROR before it adds the row.
Row ReadShortRow() {
    Row r;
    r.ip = ReadAddress();
    r.port = ReadPort();
    r.gamemode = NET::READ_BYTE();
    r.status = NET::READ_BYTE();
    r.players = NET::READ_BYTE();
    r.maxplayers = NET::READ_BYTE();
    return r;
}

GameClass::ServerData ShortServer(Row r) {
    return GameClass::ServerData(std::move(r.ip), r.port, r.gamemode, r.status, r.players, r.maxplayers);
}

// The fields of a long row after the short part: region to owner.
GameClass::ServerData LongServer(Row r) {
    // Each field is read into a local first because C++ does not fix the order in which function
    // arguments are evaluated; reads placed directly in the constructor call could take the fields
    // out of wire order. The last constructor argument, 0, does not come from the frame.
    const int region = NET::READ_BYTE();
    const int servermode = NET::READ_BYTE();
    const int password = NET::READ_BYTE();
    std::string hostname = NET::READ_STRING();
    std::string mapname = NET::READ_STRING();
    const int visible = NET::READ_BYTE();
    const int primeonly = NET::READ_BYTE();
    const int owner = NET::READ_LONG();
    return GameClass::ServerData(std::move(r.ip), r.port, r.gamemode, r.status, r.players, r.maxplayers,
                                 region, servermode, password, std::move(hostname), std::move(mapname),
                                 visible, primeonly, owner, 0);
}

// "year-month-day" as that day at midnight; none unless it has exactly three parts and names a
// calendar day. A part that is not a number reads as 0 (and so names no day).
std::optional<engine::DateTime> ParseDate(std::string_view text) {
    int v[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t dash = text.find('-', start);
        // The first two parts must be followed by a dash and the third must not. "2024-5" fails at
        // the second part, and "2024-5-1-2" fails at the third.
        if ((i < 2) != (dash != std::string_view::npos)) return std::nullopt;
        std::string_view part = text.substr(start, i < 2 ? dash - start : std::string_view::npos);
        int n = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // The whole part has to be consumed: "05" gives 5, while "12x", an empty part or a number
        // too large for int gives 0, which the range check below turns away.
        v[i] = (ec == std::errc() && p == part.data() + part.size()) ? n : 0;
        // After the third part dash is npos and this wraps to 0, which is harmless because the
        // loop ends there.
        start = dash + 1;
    }
    // Years the calendar of the client can show.
    if (v[0] < 1 || v[0] > 9999 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(v[0]),
                                          std::chrono::month(static_cast<unsigned>(v[1])),
                                          std::chrono::day(static_cast<unsigned>(v[2]))};
    // Catches days that pass the plain 1 to 31 check but are missing from their month, such as
    // 2023-2-29 or 2024-4-31.
    if (!ymd.ok()) return std::nullopt;
    engine::DateTime t;
    t.year = v[0];
    t.month = v[1];
    t.day = v[2];
    // Counted from Sunday as 0 to Saturday as 6; 2024-1-1, a Monday, gives 1.
    t.dayOfWeek = static_cast<int>(std::chrono::weekday(std::chrono::sys_days(ymd)).c_encoding());
    return t;
}

}  // namespace

// --- server lists

void MasterClient::recv_list() {
    const int flag = NET::READ_BYTE();
    if (flag == 2) {
        MasterHooks::quickPlayContinue();
        return;
    }
    // With flag 1 the rows replace the list; with any other value that gets here they are appended
    // to it.
    if (flag == 1) MasterHooks::clearServers();
    // Five bytes come before the rows: the four ahead of the payload and the flag. A length of 27
    // leaves 22 bytes, so two rows are read and the last two bytes are ignored; a frame too short
    // for one row gives 0.
    const int n = cl->len - 5 >= kShortRowBytes ? (cl->len - 5) / kShortRowBytes : 0;
    for (int i = 0; i < n; ++i) {
        Row r = ReadShortRow();
        if (NET::READ_ERROR()) break;
        if (!MasterHooks::addServer(ShortServer(std::move(r)))) break;
    }
    // Reached even when no row was added, so a list that was just cleared is shown empty.
    MasterHooks::serversChanged();
}

void MasterClient::recv_listv2() {
    const int flag = NET::READ_BYTE();
    if (flag == 1) MasterHooks::clearServers();
    if (flag == 2) {
        MasterHooks::quickPlayContinue();
        return;
    }
    // Long rows hold two strings and so have no fixed size, which means the row count cannot be
    // worked out from the length as in recv_list. The loop reads until the cursor fails, and that
    // last, incomplete row is dropped.
    for (int i = 0; i < kMaxRowsV2; ++i) {
        auto s = LongServer(ReadShortRow());
        if (NET::READ_ERROR()) break;
        if (!MasterHooks::addServer(std::move(s))) break;
    }
    MasterHooks::serversChanged();
    MasterHooks::serverPanelChanged();
}

// Unlike the two older forms, a frame with rows does not call serversChanged here. Rows can
// therefore come in over several frames, and the frame with flag 2 refreshes both screens before
// quick play goes on with the list.
void MasterClient::recv_listv3() {
    const int flag = NET::READ_BYTE();
    if (flag == 2) {
        MasterHooks::serversChanged();
        MasterHooks::serverPanelChanged();
        MasterHooks::quickPlayContinue();
        return;
    }
    if (flag == 1) MasterHooks::clearServers();
    // Sent once per frame, ahead of the rows, and decides the form of all of them.
    const int extended = NET::READ_BYTE();
    for (int i = 0; i < kMaxRowsV3; ++i) {
        Row r = ReadShortRow();
        // Only the chosen branch is evaluated, so the row is moved from once and just the bytes of
        // that form are consumed.
        auto s = extended > 0 ? LongServer(std::move(r)) : ShortServer(std::move(r));
        if (NET::READ_ERROR()) break;
        if (!MasterHooks::addServer(std::move(s))) break;
    }
}

void MasterClient::recv_createserver() {
    std::string address = ReadAddress();
    const int port = ReadPort();
    MasterHooks::joiningServer();
    if (!Client::cs) return;
    // The address has to be set before Connect, which takes no target of its own.
    Client::cs->Set(address, port);
    Client::cs->Connect();
}

void MasterClient::recv_online() {
    const int players = NET::READ_SHORT();
    NET::READ_SHORT();
    MasterHooks::onlineCount(players);
    // The player count also puts the home screen's master line into its logged-in state (kind 1).
    MasterHooks::status(1, Lang::GetString("NET_OK"));
}

void MasterClient::recv_regions() {
    const int version = NET::READ_LONG();
    std::string names = NET::READ_STRING();
    MasterHooks::regions(version, names);
}

void MasterClient::recv_43() {
    const int id = NET::READ_BYTE();
    std::string codename = NET::READ_STRING();
    const int position = NET::READ_BYTE();
    MasterHooks::gameModeAdded(id, codename, position);
}

// --- profile

void MasterClient::recv_name() {
    const int result = NET::READ_BYTE();
    std::string text;
    switch (result) {
        case 0:
            text = Lang::GetString("SYSTEM_MSG_OK");
            break;
        case 1:
            text = Lang::GetString("SYSTEM_MSG_BADLENGTH");
            break;
        case 2:
            text = Lang::GetString("SYSTEM_MSG_BADNAME");
            break;
        case 3:
            text = Lang::GetString("SYSTEM_MSG_ALREADY");
            break;
        default:
            // A result without a text of its own is shown by number, for example "code: 7".
            text = "code: " + std::to_string(result);
            break;
    }
    MasterHooks::nameResult(result, text);
}

void MasterClient::recv_stats() {
    const int kind = NET::READ_BYTE();
    MasterHooks::Stats st;
    st.exp = NET::READ_LONG();
    st.f = NET::READ_LONG();
    st.d = NET::READ_LONG();
    st.a = NET::READ_LONG();
    st.h = NET::READ_LONG();
    st.pts = NET::READ_LONG();
    st.level = NET::READ_BYTE();
    st.hash = NET::READ_STRING();
    // Kinds 0 to 2 only feed the profile screen. Kind 255 is the player's own record and is also
    // stored below; any other kind is dropped.
    if (kind == 0 || kind == 1 || kind == 2) {
        MasterHooks::profileStats(st, false);
        return;
    }
    if (kind != 255) return;
    // DataPack is filled before the hook runs, so whatever the hook reads from it is already new.
    // Main::level and Main::exp follow only after the hook has returned.
    DataPack::req = 255;
    DataPack::exp = st.exp;
    DataPack::f = st.f;
    DataPack::d = st.d;
    DataPack::a = st.a;
    DataPack::h = st.h;
    DataPack::pts = st.pts;
    DataPack::level = st.level;
    DataPack::hash = st.hash;
    MasterHooks::profileStats(st, true);
    Main::level = st.level;
    Main::exp = st.exp;
    // The account id is part of the key, so accounts sharing a device keep separate levels;
    // account 42 uses "qvx_level_42".
    Prefs::SetInt("qvx_level_" + std::to_string(Main::gid), st.level);
}

void MasterClient::recv_statsgamemodes() {
    std::array<int, 8> gexp{};
    // The position in the frame is the array index, so the order of the eight values matters.
    for (int& v : gexp) v = NET::READ_SHORT();
    MasterHooks::modeExperience(gexp);
}

void MasterClient::recv_money() {
    const int hard = NET::READ_LONG();
    const int soft = NET::READ_LONG();
    MasterHooks::money(hard, soft);
}

void MasterClient::recv_gear() {
    const int count = NET::READ_LONG();
    MasterHooks::gear(count);
}

void MasterClient::recv_notification() {
    const int kind = NET::READ_BYTE();
    const int value = NET::READ_LONG();
    MasterHooks::notification(kind, value, "");
}

void MasterClient::recv_dropmsg() {
    const int exit = NET::READ_BYTE();
    std::string text = NET::READ_STRING();
    // The exit comes first, so the message is raised after the match has been left.
    if (exit > 0) MasterHooks::exitToMenu();
    MasterHooks::notification(255, 0, text);
}

void MasterClient::recv_42() {
    const int status = NET::READ_BYTE();
    const int time = NET::READ_LONG();
    MasterHooks::accountStatus(status, time);
}

void MasterClient::recv_devicecheck() {
    const int status = NET::READ_BYTE();
    NET::READ_BYTE();
    MasterHooks::deviceCheck(status);
}

// --- inventory and shop

void MasterClient::recv_wp() {
    // The span points at the inventory's own table, so the loop fills it in place. Its size also
    // decides how many bytes are read before the key: a table of another length than the master
    // sends would shift the key.
    const std::span<int> levels = MasterHooks::weaponLevels();
    for (int& level : levels) level = NET::READ_BYTE();
    const std::string key = NET::READ_STRING();
    MasterHooks::weaponLevelsRead(key);
    // The saved entries are named by account id, so without an account nothing is stored and no
    // weapons are unlocked.
    if (Main::gid == 0) return;
    const std::string id = std::to_string(Main::gid);
    for (size_t n = 0; n < levels.size(); ++n)
        Prefs::SetInt("qv_inv_wp_" + std::to_string(n) + "_" + id, levels[n]);
    Prefs::SetString("qv_inv_wp_key_" + id, key);
    MasterHooks::unlockWeapons();
}

void MasterClient::recv_buywp() {
    const int id = NET::READ_BYTE();
    NET::READ_BYTE();
    MasterHooks::weaponBought(id);
}

void MasterClient::recv_items() {
    const int uid = NET::READ_LONG();
    const int kind = NET::READ_BYTE();
    const int item = NET::READ_BYTE();
    std::string signature = NET::READ_STRING();

    // All three at zero mark the start of a fresh inventory. This must be tested before the
    // switch, where kind 0 with item 0 and a real uid means premium.
    if (uid == 0 && kind == 0 && item == 0) {
        MasterHooks::inventoryReset();
        // Id 0 means no account and gets no knife; 27500 still gets it, 27501 does not.
        if (Main::gid >= 1 && Main::gid <= kKarambitAccounts)
            MasterHooks::addItem(0, Items::GetItemID("KARAMBIT"), GameClass::InvItem::kBuiltInUid, 0, "_", 0);
        return;
    }
    switch (kind) {
        case 2:
            MasterHooks::addItem(3, item, uid, 2, signature, 2);
            break;
        case 1:
            MasterHooks::addItem(2, item, uid, 1, signature, 1);
            break;
        case 0:
            switch (item) {
                // In each of these cases the ownership flag is set before the hook, so code run by
                // the hook already sees it.
                case 0:
                    Main::prime = 1;
                    MasterHooks::primeOwned();
                    break;
                case 1:
                    Main::bundle0 = 1;
                    MasterHooks::bundleOwned(0);
                    break;
                case 2:
                    Main::bundle1 = 1;
                    MasterHooks::bundleOwned(1);
                    break;
                case 3:
                    Main::bundle2 = 1;
                    MasterHooks::bundleOwned(2);
                    break;
                case 4:
                    Main::bundle3 = 1;
                    MasterHooks::bundleOwned(3);
                    break;
                default:
                    break;
            }
            // Runs for every item of kind 0, including those without a flag above. The uid comes
            // second here, while addItem takes the item id second and the uid third; all are ints,
            // so the compiler would not notice a swap.
            MasterHooks::addBundleItem(10, uid, 0, item, signature);
            break;
        default:
            break;
    }
}

void MasterClient::recv_shopitem() {
    const int category = NET::READ_BYTE();
    const int item = NET::READ_BYTE();
    NET::READ_BYTE();
    MasterHooks::shopItemBought(category, item);
}

void MasterClient::recv_caseopen() {
    const int id = NET::READ_LONG();
    MasterHooks::caseOpened(id);
}

void MasterClient::recv_craft() {
    const int skin = NET::READ_LONG();
    NET::READ_BYTE();
    MasterHooks::crafted(skin);
}

void MasterClient::recv_openpurchase() {
    const int where = NET::READ_BYTE();
    // The same values as in send_openpurchase: 1 for the home screen, 0 for the shop's money tab.
    // Other values do nothing.
    if (where == 1) {
        Console::Command("buymoney");
    } else if (where == 0) {
        MasterHooks::openMoneyShop();
    }
}

// --- events and console

void MasterClient::recv_event() {
    const int eventid = NET::READ_LONG();
    std::string name = NET::READ_STRING();
    std::string starttext = NET::READ_STRING();
    std::string endtext = NET::READ_STRING();
    // Only the final case is sent; the regular one is derived from it below. 15 gives 8, and any
    // other id gives the one before it, so 12 gives 11.
    const int finalcase = NET::READ_LONG();
    auto start = ParseDate(starttext);
    auto end = ParseDate(endtext);
    // One unreadable date is enough to drop the whole event, so the hook gets two real calendar
    // days or is not called.
    if (!start || !end) {
        Debug::LogWarningf("master: event {} with dates '{}' and '{}' that name no day; ignored", eventid,
                           starttext, endtext);
        return;
    }
    // Wrapping arithmetic: the lowest id must not overflow.
    const int regularcase = finalcase == 15 ? 8 : static_cast<int>(static_cast<uint32_t>(finalcase) - 1u);
    MasterHooks::eventDates(*start, *end, eventid, name, regularcase, finalcase);
}

void MasterClient::recv_acmd() {
    // The text is only written to the console log; it is not run as a command, unlike the string
    // passed to Console::Command in recv_openpurchase.
    Console::LogMessage(NET::READ_STRING());
}
