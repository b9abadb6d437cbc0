// The game client's senders as a scripted game server receives them: every layout byte for byte, the
// miss of a shot, the chat cut, the once-only loadout marks across connects, and no traffic and no
// failure in offline play and during demo playback.
#include <cmath>
#include <functional>
#include <string>

#include "core/BaseItemInfo.h"
#include "core/DataUtil.h"
#include "core/PlayerData.h"
#include "engine/io/SystemInfo.h"
#include "tests/net/GameClientTestUtil.h"

using GameClass::HitData;
using GameClass::InvItem;
using gctest::Bytes;
using gctest::Frame;
using testsupport::ScriptedTcpPeer;

namespace {

// Each test drives a real client against a scripted peer on a fresh connection. Open consumes the
// join message, so the next frame the peer reads comes from the sender under test. A leftover
// frame would shift every later comparison by one.
class GameClientSenders : public gctest::GameClientFixture {
protected:
    // Connected and past the join message.
    void Open(ScriptedTcpPeer& peer) {
        ConnectTo(peer);
        auto join = peer.ReceiveFrame();
        ASSERT_TRUE(join);
        // Byte 1 of a frame is the message id, and 0 is the join. A failed ASSERT here only leaves
        // Open, not the calling test, so the test body still runs on.
        ASSERT_EQ((*join)[1], 0);
    }
};

// Builds an inventory item whose signature and name derive from the id: id 12 gives "sig12" and
// "W12". The skin setup is always present, with skin 0 standing for no skin, while the attachment
// setup stays null unless asked for.
std::shared_ptr<InvItem> Weapon(int id, int uid, int cat, int skin, bool attachments) {
    auto item = std::make_shared<InvItem>(0, id, uid, 0, "sig" + std::to_string(id), cat);
    item->info = std::make_shared<GameClass::BaseItemInfo>(id, 0, "W" + std::to_string(id));
    item->skincfg = std::make_shared<GameClass::SkinConfig>();
    item->skincfg->skinid = skin;
    if (attachments) {
        item->attcfg = std::make_shared<GameClass::AttachConfig>();
        item->attcfg->aid = {1, 2, 3, 4, 5};
        item->attcfg->sign = "att";
    }
    return item;
}

// Sets every global the senders read, then calls each sender once on one connection and compares
// the whole frame, header included. The globals are set before connecting, so the botattack case
// also relies on the connect leaving Controll::localid at 4.
TEST_F(GameClientSenders, EveryLayoutByteForByte) {
    Main::gid = 77;
    Main::prime = 1;
    Prefs::SetInt("qvx_inv_playerskin_team0_77", 3);  // team 1 keeps its default 1
    Controll::localid = 4;
    GUIInv::wp.fill(0);
    // Different values at index 0 and index 79 make a shifted or reordered copy of the levels
    // visible in message 78.
    GUIInv::wp[0] = 5;
    GUIInv::wp[79] = 9;
    GUIInv::wpkey = "wk";
    SystemInfo::SetGraphicsMemorySize(2048);
    SystemInfo::SetSystemMemorySize(8192);
    // Shared by the itemdata, weapondata and weaponconfig cases. Each of those sends an item once
    // per connection, so a second case with this same weapon would receive nothing.
    auto weapon = Weapon(12, 1000, 0, 7, true);
    const Vector3 a{1.5f, -2.0f, 3.25f};
    const Vector3 n{0.0f, 1.0f, 0.0f};
    std::vector<HitData> hits{HitData(2, 3), HitData(9, 1)};
    // The hit points appear only in attackv2, after each hit's two bytes. The plain attack message
    // carries just 2, 3, 9, 1.
    hits[0].p = {1, 2, 3};
    hits[1].p = {-1, 0.5f, 8};
    const int players[] = {1, 5};

    // Built ahead of the table because its levels come from a loop, and the table copies the
    // finished bytes. The local wp is the expected frame, GUIInv::wp the source.
    Frame wp(78);
    for (int level : GUIInv::wp) wp.B(level);
    wp.Z("wk");

    struct Case {
        const char* name;
        std::function<void(Client&)> call;
        Bytes expected;
    };
    // Values are chosen to show conversions: buy sends only the low byte of 300, which is 44,
    // pickupitem sends -5 as the 32-bit pattern 0xFFFFFFFB, and falldmg turns 900 into 200. Lists
    // of hits and players go out without a count, so an empty player list simply ends the explode
    // frame after the position.
    const Case cases[] = {
        {"pos", [&](Client& c) { c.send_pos(a, 350.0f, 90.0f, 0x45); },
         Frame(1).V(1.5f, -2, 3.25f).F(350).F(90).B(0x45).b},
        {"chatmsg", [](Client& c) { c.send_chatmsg(1, "hi all"); }, Frame(4).B(1).Z("hi all").b},
        {"selectteam", [](Client& c) { c.send_selectteam(1); }, Frame(5).B(1).b},
        {"spawn", [](Client& c) { c.send_spawn(); }, Frame(6).b},
        {"attack", [&](Client& c) { c.send_attack(hits); }, Frame(8).B(2).B(3).B(9).B(1).b},
        {"command", [](Client& c) { c.send_command("kick 3 "); }, Frame(11).Z("kick 3 ").b},
        {"selectslot", [](Client& c) { c.send_selectslot(2); }, Frame(13).B(2).b},
        {"reload", [](Client& c) { c.send_reload(); }, Frame(14).b},
        {"bullethole", [&](Client& c) { c.send_bullethole(a, n); },
         Frame(24).V(1.5f, -2, 3.25f).V(0, 1, 0).b},
        {"buy", [](Client& c) { c.send_buy(12, 3, 300, 0, 1); },
         Frame(28).B(12).B(3).B(300 & 0xFF).B(0).B(0).B(0).B(1).b},
        {"dropitem", [&](Client& c) { c.send_dropitem(10, 20, a, n); },
         Frame(30).B(0).F(10).F(20).V(1.5f, -2, 3.25f).V(0, 1, 0).b},
        {"botpos", [&](Client& c) { c.send_botpos(8, a, 45, 0x14); },
         Frame(36).B(8).V(1.5f, -2, 3.25f).F(45).B(0x14).b},
        {"pickupitem", [](Client& c) { c.send_pickupitem(-5); }, Frame(37).L(static_cast<uint32_t>(-5)).b},
        {"explode", [&](Client& c) { c.send_explode(99, a, players); },
         Frame(38).L(99).V(1.5f, -2, 3.25f).B(1).B(5).b},
        {"explode, nobody hit", [&](Client& c) { c.send_explode(99, a, {}); },
         Frame(38).L(99).V(1.5f, -2, 3.25f).b},
        {"grenade", [&](Client& c) { c.send_grenade(1, 2, a); }, Frame(39).F(1).F(2).V(1.5f, -2, 3.25f).b},
        {"ping", [](Client& c) { c.send_ping(); }, Frame(40).b},
        {"weaponconfig", [&](Client& c) { c.send_weaponconfig(weapon.get()); },
         Frame(41).B(12).B(1).B(2).B(3).B(4).B(5).Z("att").b},
        {"botattack", [](Client& c) { c.send_botattack(8); }, Frame(44).B(8).B(4).b},
        {"entbomb", [](Client& c) { c.send_entbomb(31); }, Frame(47).L(31).b},
        {"entbomb, stop", [](Client& c) { c.send_entbomb(-1); }, Frame(47).L(0xFFFFFFFFu).b},
        {"breakable", [](Client& c) { c.send_breakable(513); }, Frame(48).S(513).b},
        {"bombfound", [](Client& c) { c.send_bombfound(); }, Frame(52).B(1).b},
        {"extradata", [](Client& c) { c.send_extradata(); }, Frame(57).B(1).B(3).B(1).b},
        {"itemdata", [&](Client& c) { c.send_itemdata(weapon.get()); },
         Frame(58).L(1000).B(0).B(12).Z("sig12").b},
        {"weapondata", [&](Client& c) { c.send_weapondata(weapon.get()); }, Frame(59).B(12).B(7).b},
        {"attackv2", [&](Client& c) { c.send_attackv2(hits, a); },
         Frame(62).L(1500).V(1.5f, -2, 3.25f).B(2).B(3).V(1, 2, 3).B(9).B(1).V(-1, 0.5f, 8).b},
        {"attackv2, miss", [&](Client& c) { c.send_attackv2({}, a); }, Frame(62).b},
        {"clientinfo", [](Client& c) { c.send_clientinfo(); },
         Frame(72).L(static_cast<uint32_t>(DataUtil::GetBundleId())).L(2048).L(8192).B(0).B(0).b},
        {"75", [](Client& c) { c.send_75("k", "v"); }, Frame(75).Z("k").Z("v").b},
        {"77", [](Client& c) { c.send_77("k", 123456); }, Frame(77).Z("k").L(123456).b},
        {"78", [](Client& c) { c.send_78(); }, wp.b},
        {"attackblock", [](Client& c) { c.send_attackblock(1, 300, -1); }, Frame(153).S(1).S(300).S(-1).b},
        {"buildblock", [](Client& c) { c.send_buildblock(7, 8, 9); }, Frame(154).S(7).S(8).S(9).b},
        {"selectweapon",
         [](Client& c) {
             // The five values go out as one byte each, in the order given and with no count in
             // front.
             c.send_selectweapon({1, 2, 3, 4, 5});
         },
         Frame(159).B(1).B(2).B(3).B(4).B(5).b},
        {"falldmg", [](Client& c) { c.send_falldmg(57); }, Frame(160).B(1).B(57).b},
        {"falldmg, held to 200", [](Client& c) { c.send_falldmg(900); }, Frame(160).B(1).B(200).b},
    };

    ScriptedTcpPeer peer;
    Open(peer);
    // Six steps of 0.25 s; attackv2 sends the time in milliseconds, hence 1500 in its expected
    // frame. Changing this duration means changing that case too.
    StepSeconds(1.5f, 0.25f);  // game time 1.5 s: the time stamp of the shot
    // Also proves the stream is empty, so the first frame read in the loop belongs to the first
    // case.
    EXPECT_EQ(ReceiveIds(peer, 50), std::vector<int>{}) << "not joined: no keep-alive";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(*client);
        // One read per call: a sender that stays silent gives an empty result, which never equals
        // the expected bytes, and one that sends twice upsets the next case.
        EXPECT_EQ(peer.ReceiveFrame(), c.expected);
    }
    // A miss is the bare four-byte header, without time stamp or origin.
    EXPECT_EQ(Frame(62).b.size(), 4u);
    // Catches a surplus frame from the last case, which no later read would notice.
    EXPECT_FALSE(peer.ReceiveFrame(50));
}

TEST_F(GameClientSenders, ChatIsCutTo128CodePointsOnACodePointBoundary) {
    // Each string passed in is a single code point, so n counts code points and not bytes.
    auto repeat = [](std::string_view s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // The limit is not in bytes: 200 two-byte letters shrink from 400 bytes to 256. In the euro
    // case the text has 129 code points in 133 bytes, and 130 bytes remain; a cut at 128 bytes
    // would split the first euro sign.
    struct Case {
        std::string text, sent;
    } cases[] = {
        {repeat("a", 200), repeat("a", 128)},
        {repeat("ё", 200), repeat("ё", 128)},               // two bytes each
        {repeat("a", 127) + "€€", repeat("a", 127) + "€"},  // three bytes: whole or not at all
        {repeat("😀", 130), repeat("😀", 128)},               // four bytes
        {repeat("a", 128), repeat("a", 128)},
        {"", ""},
    };
    ScriptedTcpPeer peer;
    Open(peer);
    for (const auto& c : cases) {
        // The byte length differs for every case, so it identifies the failing one.
        SCOPED_TRACE(c.text.size());
        client->send_chatmsg(0, c.text);
        EXPECT_EQ(peer.ReceiveFrame(), Frame(4).B(0).Z(c.sent).b);
    }
}

TEST_F(GameClientSenders, LoadoutMarksSendOncePerConnection) {
    auto skinned = Weapon(12, 1000, 0, 7, true);
    auto plain = Weapon(20, 1001, 1, 0, false);  // no skin and no attachment setup: 58 only
    auto bundle = std::make_shared<InvItem>(10, 2, 555, 0, "b", 0);
    // The same objects sit in the global lists and go to the senders, so a mark left by the first
    // connection is still there for the second unless connecting clears it.
    GUIInv::invitemlist = {skinned, plain};
    GUIInv::invbundlelist = {bundle};
    auto loadout = [&] {
        for (auto* item : {skinned.get(), plain.get()}) {
            client->send_itemdata(item);
            client->send_weapondata(item);
            client->send_weaponconfig(item);
        }
        client->send_itemdata(bundle.get());
        // Null items must be accepted and send nothing; they have no entry in the expected ids.
        client->send_itemdata(nullptr);
        client->send_weapondata(nullptr);
        client->send_weaponconfig(nullptr);
    };
    // 58, 59 and 41 come from the skinned weapon, then one 58 each from the plain weapon and the
    // bundle.
    const std::vector<int> once{58, 59, 41, 58, 58};
    for (int connection = 0; connection < 2; ++connection) {
        SCOPED_TRACE(connection);
        ScriptedTcpPeer peer;
        Open(peer);
        loadout();
        // The repeated pass must add no frame, while the next connection must deliver the full
        // list again.
        loadout();
        EXPECT_EQ(ReceiveIds(peer), once);
    }
}

TEST_F(GameClientSenders, BotAttackNeedsALocalSlot) {
    ScriptedTcpPeer peer;
    Open(peer);
    // The message carries the local slot as its second byte, as the 4 in the layout table shows;
    // with -1 there is no slot to send.
    Controll::localid = -1;
    client->send_botattack(3);
    EXPECT_FALSE(peer.ReceiveFrame(50));
}

TEST_F(GameClientSenders, OfflineAndDemoPlaybackSendNothingAndFailNothing) {
    auto item = Weapon(12, 1000, 0, 7, true);
    GUIInv::invitemlist = {item};
    std::vector<HitData> hits{HitData(1, 1)};
    // The item has both skin and attachments, so all three loadout senders would have something to
    // send on a live connection.
    auto everything = [&](Client& c) {
        c.send_get();
        c.send_ping();
        c.send_pos({}, 0, 0, 0);
        c.send_chatmsg(0, "x");
        c.send_spawn();
        c.send_attackv2(hits, {});
        c.send_attackv2({}, {});
        c.send_itemdata(item.get());
        c.send_weapondata(item.get());
        c.send_weaponconfig(item.get());
        c.send_clientinfo();
        c.send_falldmg(3);
        c.send_78();
    };
    ScriptedTcpPeer peer;

    // Offline: the transport stays closed.
    client->SetOffline();
    // Poses as joined, so that the 6 s stepped below would make the five-second keep-alive due if
    // offline play did not hold it back.
    GUIMain::clientauth = 1;
    everything(*client);
    StepSeconds(6.0f, 0.5f);
    EXPECT_TRUE(client->isOffline());
    EXPECT_FALSE(peer.Accept(100)) << "nothing connected";

    // Demo playback: nothing goes out even on an open transport.
    Open(peer);
    EXPECT_FALSE(client->isOffline()) << "connect clears the offline flag";
    // Set only after Open, which needs the join message to go out first.
    DemoRec::play = true;
    everything(*client);
    StepSeconds(6.0f, 0.5f);
    EXPECT_FALSE(peer.ReceiveFrame(100));
    // Suppressed sends must not count as a connection failure, which would close the connection
    // and bring up the menu.
    EXPECT_TRUE(client->isConnected());
    EXPECT_FALSE(GUIMain::show);

    // Recorded frames go through the same dispatch; frames shorter than a header are ignored.
    const uint8_t tiny[] = {245, 0, 3};
    // Three bytes with id 0, one short of a header; taken as a join reply they would change the
    // slot from -1.
    client->UpdateDemo(tiny, 3);
    EXPECT_EQ(Controll::localid, -1);
    auto reply = Frame(0).B(0).B(6).B(1).Z("x").b;
    client->UpdateDemo(reply, static_cast<int>(reply.size()));
    // The log is the lasting evidence: a map that the build does not hold sends the client back to
    // the menu, which clears slot and mode again.
    EXPECT_TRUE(Logged("game: joined in slot 6, mode 1, map 'x'"));
}

}  // namespace
