// A scripted master on 127.0.0.1 logs in and sends a whole inventory, in frames cut and joined across
// sends, then the weapon levels: the inventory ends with exactly the lists those entries make.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/Settings.h"
#include "inventory/Case.h"
#include "inventory/GUIInv.h"
#include "net/MasterClient.h"
#include "net/NET.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "weapons_data/WSkin.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testsupport::ScriptedTcpPeer;

// Plays the master's side of a sign-in over a local socket and compares the client's static lists
// with exact expected text. Frame builds wire bytes with NET's own writer, Entry and Join build on
// it, and the peer sends the result raw, so the test decides where one send ends and the next
// begins. Until then steps the engine till the client has taken the bytes in. Order matters:
// sign-in sets the account, entries fill the lists, and the levels go last as the sign that the
// rest has been handled.
constexpr const char* kCatalogue =
    "item 1 0 AK47 w_ak47 3 0\n"
    "item 2 0 M4A4 w_ak47 3 0\n"
    "item 9 0 KARAMBIT w_knifect 6 0\n"
    "item 11 0 HUNTSMAN w_knifect 6 0\n"
    "item 29 0 XM1014 w_ak47 1 0\n"
    "item 30 0 XM1014X w_ak47 1 0\n";

// NET's writer is shared state between BEGIN_WRITE and END_WRITE, so the payload may only write
// fields and must not build another frame. Only the first WRITE_LEN bytes are copied out.
Bytes Frame(uint8_t id, const std::function<void()>& payload) {
    NET::BEGIN_WRITE(MasterClient::kMarker, id);
    payload();
    NET::END_WRITE();
    auto data = NET::WRITE_DATA();
    return Bytes(data.begin(), data.begin() + NET::WRITE_LEN());
}

Bytes Entry(int uid, int kind, int item, std::string_view sign = "sig") {
    return Frame(14, [&] {
        NET::WRITE_LONG(uid);
        NET::WRITE_BYTE(kind);
        NET::WRITE_BYTE(item);
        NET::WRITE_STRING(sign);
    });
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<std::string> Describe(const std::vector<std::shared_ptr<GameClass::InvItem>>& list) {
    std::vector<std::string> out;
    for (const auto& it : list)
        out.push_back(std::to_string(it->type) + ":" + std::to_string(it->id) + ":" +
                      std::to_string(it->uid));
    return out;
}

class InventoryFromMaster : public testsupport::EngineFixture {
protected:
    // Steps with a delta of 0, so waiting for the socket costs real time but no game time. The
    // condition is tested once more after the deadline, so the last step still counts.
    bool Until(const std::function<bool()>& done, int ms = 3000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < deadline) Step(1, 0.0f);
        return done();
    }
    bool Send(ScriptedTcpPeer& peer, const Bytes& b) { return peer.Send(std::span<const uint8_t>(b)); }
};

TEST_F(InventoryFromMaster, ScriptedInventoryInSeveralFramesEndsInExactlyItsLists) {
    Lang::Load("en");
    Items::Load(kCatalogue);
    // Skins 1 and 2 share the numbers 15 and 1, while skin 3 has 15 and 3; this is what splits
    // them into two stacks below.
    WSkin::LoadSkin(1, "w_ak47_bloodstrike", 15, 1);
    WSkin::LoadSkin(2, "w_m4a4_portal", 15, 1);
    WSkin::LoadSkin(3, "w_ak47_oni", 15, 3);
    Case::Load();
    // Attachments the player fitted on an earlier run, under the account.
    Prefs::SetInt("qv_inv_1_3_812", 77);

    ScriptedTcpPeer master;
    engine::Settings::Set(MasterClient::kHostSetting, "127.0.0.1:" + std::to_string(master.Port()));
    GameObject* core = GameObject::Create("Core");
    auto* mc = core->AddComponent<MasterClient>();
    GameObject* gui = GameObject::Create("GUI");
    gui->AddComponent<GUIInv>();
    Step();  // the inventory's first frame: the built-in items, before sign-in
    ASSERT_EQ(GUIInv::invitemlist.size(), 5u);

    mc->Connect();
    ASSERT_TRUE(master.Accept());
    ASSERT_TRUE(Send(master, Frame(0, [] {
                         NET::WRITE_BYTE(0);
                         NET::WRITE_LONG(812);
                         NET::WRITE_STRING("Ann");
                         NET::WRITE_STRING("sig");
                     })));
    ASSERT_TRUE(Until([] { return Main::gid == 812; }));

    // The restart and premium in one send; a skin frame cut in two; the rest one by one.
    ASSERT_TRUE(Send(master, Join({Entry(0, 0, 0), Entry(31, 0, 0, "P")})));
    const Bytes skin = Entry(900, 1, 1);
    // The wait between the two halves keeps them from going out back to back; the premium bundle
    // from the previous send is the sign to go on.
    ASSERT_TRUE(Send(master, Bytes(skin.begin(), skin.begin() + 5)));
    ASSERT_TRUE(Until([] { return GUIInv::GetBundle(0, 0) != nullptr; }));
    ASSERT_TRUE(Send(master, Bytes(skin.begin() + 5, skin.end())));
    // Kind 7 and the repeated premium must leave no trace in the lists; case 40 is kept although
    // it has no name.
    for (const Bytes& b : {Entry(901, 1, 2), Entry(902, 1, 3), Entry(32, 0, 3, "W"), Entry(903, 2, 15),
                           Entry(904, 2, 40), Entry(905, 7, 1), Entry(31, 0, 0, "P")})
        ASSERT_TRUE(Send(master, b));
    ASSERT_TRUE(Send(master, Frame(10, [] {
                         for (int i = 0; i < 80; ++i) NET::WRITE_BYTE(i == 29 ? 6 : 1);
                         NET::WRITE_STRING("lv");
                     })));
    // The levels were sent last on an ordered stream, so once they are loaded the entries before
    // them have been read too.
    ASSERT_TRUE(Until([] { return GUIInv::wpload; }));

    // Each text is type:id:uid in order of arrival. An entry's kind is one below its type: kind 1,
    // item 1, uid 900 becomes 2:1:900. Items that come with the game or a bundle carry uid 777.
    EXPECT_EQ(Describe(GUIInv::invitemlist),
              (std::vector<std::string>{"0:1:777", "0:2:777", "0:29:777", "1:0:777", "1:1:777", "0:9:777",
                                        "1:2:777", "1:3:777", "2:1:900", "2:2:901", "2:3:902", "0:11:777",
                                        "1:8:777", "1:9:777", "3:15:903", "3:40:904", "0:30:777"}));
    EXPECT_EQ(Describe(GUIInv::invbundlelist), (std::vector<std::string>{"10:0:31", "10:3:32"}));
    ASSERT_EQ(GUIInv::invstacklist.size(), 2u);
    EXPECT_EQ(Describe(GUIInv::invstacklist[0]->itemlist), (std::vector<std::string>{"2:1:900", "2:2:901"}));
    EXPECT_EQ(Describe(GUIInv::invstacklist[1]->itemlist), (std::vector<std::string>{"2:3:902"}));
    EXPECT_EQ(Main::prime, 1);
    EXPECT_EQ(Main::bundle2, 1);
    EXPECT_EQ(GUIInv::GetItem(0, 1)->attcfg->aid[3], 77) << "read again under the account";
    EXPECT_TRUE(GUIInv::GetItem(0, 30)->IsUnlockable);
    EXPECT_EQ(GUIInv::GetItemName(GUIInv::GetItem(2, 40).get()), "ERROR_40") << "no kind of that id";
    EXPECT_EQ(Prefs::GetInt("qv_inv_wp_29_812", 0), 6);
}

}  // namespace
