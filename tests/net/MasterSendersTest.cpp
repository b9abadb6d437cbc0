// The requests the menus, the inventory, the shop and the rewards send to the master: each sender's
// frame as it stands in the codec's send buffer (the transport is not connected, so nothing leaves).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "net/MasterClient.h"
#include "net/NET.h"
#include "tests/support/EngineFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The length field counts the four header bytes too and goes low byte first. Since n is taken
// before the insert, it has to add them itself: payload {33, 4} gives n = 6, so id 11 is framed as
// the marker, 11, 6, 0, 33, 4.
Bytes Frame(uint8_t id, Bytes payload) {
    const size_t n = payload.size() + 4;
    payload.insert(payload.begin(),
                   {MasterClient::kMarker, id, static_cast<uint8_t>(n & 0xff), static_cast<uint8_t>(n >> 8)});
    return payload;
}

// Only the first WRITE_LEN() bytes belong to the current frame, so the comparison doesn't take in
// what a longer one left behind them.
Bytes Sent() {
    auto d = NET::WRITE_DATA();
    return Bytes(d.begin(), d.begin() + NET::WRITE_LEN());
}

class MasterSenders : public testsupport::EngineFixture {};

}  // namespace

TEST_F(MasterSenders, EachRequestHasItsIdAndLayout) {
    auto* mc = GameObject::Create("Core")->AddComponent<MasterClient>();
    struct Case {
        const char* what;
        std::function<void()> send;
        Bytes frame;
    };
    const int uids[] = {7, 0x01020304};
    // Multi-byte values go low byte first: 300 is 0x012c and gives 0x2c, 0x01, 0, 0, while -2
    // gives 0xfe and three 0xff. The lambdas hold mc and uids by reference, so they must run
    // inside this test.
    const std::vector<Case> cases = {
        {"name", [&] { mc->send_name("Bo"); }, Frame(2, {'B', 'o', 0})},
        {"command", [&] { mc->send_command("kick 3"); }, Frame(9, {'k', 'i', 'c', 'k', ' ', '3', 0})},
        {"weapon levels", [&] { mc->send_wp(); }, Frame(10, {})},
        {"buy a level", [&] { mc->send_buywp(33, 4); }, Frame(11, {33, 4})},
        {"soft bonus", [&] { mc->send_softbonus(); }, Frame(12, {})},
        {"hard to soft", [&] { mc->send_hardtosoft(300); }, Frame(13, {0x2c, 0x01, 0, 0})},
        {"shop item", [&] { mc->send_shopitem(2, 17); }, Frame(15, {2, 17})},
        {"mode statistics", [&] { mc->send_gamemodestats(3); }, Frame(21, {3})},
        {"open an owned case", [&] { mc->send_caseopen(-2); }, Frame(22, {0xfe, 0xff, 0xff, 0xff})},
        {"open a case not owned", [&] { mc->send_caseopenemu(5); }, Frame(23, {5})},
        {"user-hosted server", [&] { mc->send_createserver(1); }, Frame(25, {1})},
        {"event reward", [&] { mc->send_itemsreward(12, "_"); }, Frame(32, {12, 0, 0, 0, '_', 0})},
        {"craft", [&] { mc->send_craft(uids); }, Frame(33, {7, 0, 0, 0, 4, 3, 2, 1})},
        {"buy a level with gear", [&] { mc->send_buywpgear(33, 5); }, Frame(40, {33, 5})},
        {"list, play menu", [&] { mc->send_listv3(260, 0, 0, 2, false); },
         Frame(41, {4, 1, 0, 0, 0, 0, 2, 0})},
        {"list, premium only", [&] { mc->send_listv3(260, 1, 1, 0, true); },
         Frame(41, {4, 1, 0, 0, 1, 1, 0, 1})},
        {"account status", [&] { mc->send_42(2); }, Frame(42, {2})},
        {"open purchase", [&] { mc->send_openpurchase(1); }, Frame(99, {1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        EXPECT_EQ(Sent(), c.frame);
    }
}

TEST_F(MasterSenders, CraftListLongerThanTheSendBufferIsCutNotAbandoned) {
    auto* mc = GameObject::Create("Core")->AddComponent<MasterClient>();
    std::vector<int> uids(5000, 9);
    mc->send_craft(uids);
    // A write past the end would abandon the whole frame, so the sender has to stop at the last id
    // that fits.
    EXPECT_FALSE(NET::WRITE_ERROR());
    // Ids take four bytes each after a four-byte header, and the division drops a partial id. With
    // the 8193-byte buffer, (8193 - 4) / 4 keeps 2047 of the 5000, a frame of 8192 bytes.
    const size_t kept = (NET::SENDBUFFER_SIZE - 4) / 4;
    EXPECT_EQ(Sent().size(), 4 + 4 * kept);
    EXPECT_TRUE(Logged("items given to crafting"));
}
