// The master's answers beyond the login: one table of frames built with the codec and handed to the
// dispatcher with every screen present, the same answers with no screen at all, and a scripted
// master on 127.0.0.1 that logs in and then sends regions, server lists, statistics, money and the
// inventory, ending in a quick join of a listed server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/DataPack.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "inventory/GUIBuyMoney.h"
#include "inventory/GUICraftSkin.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevCase.h"
#include "inventory/GUIPreview.h"
#include "inventory/GUIShop.h"
#include "menus/GUIChangeName.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIPlay.h"
#include "menus/UIAccount.h"
#include "menus/UIHomeMoneyStats.h"
#include "menus/UIHomeWidgets.h"
#include "net/Client.h"
#include "net/MasterClient.h"
#include "net/NET.h"
#include "social/AdsMediation.h"
#include "social/GUIDevEventsDate.h"
#include "social/GUIRating.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "weapons_data/WSkin.h"

using testsupport::MakeFrame;
using testsupport::ScriptedTcpPeer;

namespace {

using Bytes = std::vector<uint8_t>;

// A small catalogue: two weapons of the built-in list, the premium and a bundle knife.
constexpr const char* kCatalogue =
    "item 1 0 AK47 w_ak47 3 2700\n"
    "item 2 0 M4A4 w_ak47 3 3100\n"
    "item 9 0 KARAMBIT w_knifect 6 0\n"
    "item 11 0 HUNTSMAN w_knifect 6 0\n";

// What the answers write, back to start-up values before the screens of the next row of a table
// (between cases every static is reset anyway).
void ResetAnswerState() {
    // These statics outlive the screens, so without clearing them a row could pass on what the row
    // before it left behind. The checks for something not happening rely on it most: "no recount"
    // is only proved because allplayers starts at 0, and a list size of 1 means just the row's own
    // seeded entry.
    GUIPlay::srvlist.clear();
    GUIPlay::modeplayers.clear();
    GUIPlay::allplayers = 0;
    GUIPlay::inConnect = false;
    GUIInv::invitemlist.clear();
    GUIInv::invbundlelist.clear();
    GUIInv::wp.fill(0);
    GUIInv::wpkey.clear();
    GUIInv::wpload = false;
    GUIInv::wplock = false;
    // Starting from zero is what lets the rows for statistics of kind 1 and kind 7 show that
    // DataPack was left alone: both expect req to be 0 afterwards.
    DataPack::req = DataPack::exp = DataPack::f = DataPack::d = DataPack::a = DataPack::h = 0;
    DataPack::pts = DataPack::level = 0;
    DataPack::hash.clear();
    Main::gid = 0;
    Main::prime = Main::bundle0 = Main::bundle1 = Main::bundle2 = Main::bundle3 = 0;
    Main::level = Main::exp = 0;
    // Drops the previewed item that an earlier row took out of the inventory list, so the next row
    // starts with no preview.
    GUIPreview::SetPreview(0, nullptr, -1);
    GUIRating::gexp.fill(0);
    GUIShop::show = false;
    GUIHome::playercount = -1;
    // The two texts these point to were created by MakeScreens and went with the last DropScreens,
    // so they must not stay set until the new ones are assigned. In the bare build they stay null.
    GUIBuyMoney::tHardBuy = nullptr;
    GUIBuyMoney::tSoftBuy = nullptr;
    // The event rows pin the local date; removing the override keeps that date from leaking into
    // the rows after them.
    Time::SetLocalDateOverride(std::nullopt);
    // Stored preferences would otherwise survive from row to row and spoil the HasKey checks,
    // which expect a key not to have been written at all.
    Prefs::DeleteAll();
}

// A list row on the wire: address octets in order, port big-endian, then mode, status, players, max.
void ShortRow(std::array<int, 4> ip, int port, int mode, int players, int max = 10) {
    // A row takes ten bytes: four octets, two for the port, then mode, status, players and max.
    // Port 30005 is 0x7535, so it goes out as 0x75 and then 0x35. The status is always sent as 1.
    for (int o : ip) NET::WRITE_BYTE(o);
    NET::WRITE_BYTE(port >> 8);
    NET::WRITE_BYTE(port & 0xff);
    NET::WRITE_BYTE(mode);
    NET::WRITE_BYTE(1);
    NET::WRITE_BYTE(players);
    NET::WRITE_BYTE(max);
}

// Must follow a ShortRow directly, since the two together form one long row. The host and map
// names vary in length, so long rows have no fixed size and a reader has to walk through them one
// field after another.
void LongTail(int region, std::string_view host, std::string_view map, int owner) {
    NET::WRITE_BYTE(region);
    NET::WRITE_BYTE(3);  // server mode
    NET::WRITE_BYTE(1);  // password
    NET::WRITE_STRING(host);
    NET::WRITE_STRING(map);
    NET::WRITE_BYTE(1);  // visible
    NET::WRITE_BYTE(0);  // premium only
    NET::WRITE_LONG(owner);
}

// The six longs are read back as exp, f, d, a, h and pts, so 1200, 40, 9 and 777 in the checks
// come from here. Only f and d vary because the panel's ratio is worked out from them: 300 and 200
// give "1.50".
void Stats(int kind, int f, int d, int level) {
    NET::WRITE_BYTE(kind);
    for (int v : {1200, f, d, 40, 9, 777}) NET::WRITE_LONG(v);
    NET::WRITE_BYTE(level);
    NET::WRITE_STRING("h4sh");
}

// Kind 0 covers the restart (uid 0) and the bundles, whose item number picks the bundle; kind 1
// ends up as an inventory item of type 2 and kind 2 as type 3. The kind on the wire is therefore
// not the type passed to CountItems and HasItem.
void Items3(int uid, int kind, int item, std::string_view sig = "sig") {
    NET::WRITE_LONG(uid);
    NET::WRITE_BYTE(kind);
    NET::WRITE_BYTE(item);
    NET::WRITE_STRING(sig);
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the addresses
// and ports.
std::vector<std::string> Ips() {
    std::vector<std::string> out;
    for (auto& s : GUIPlay::srvlist) out.push_back(s.ip + ":" + std::to_string(s.port));
    return out;
}

// Used where the number matters as much as presence, for instance to show that a knife granted by
// two answers is listed once.
int CountItems(int type) {
    int n = 0;
    for (auto& it : GUIInv::invitemlist) n += it->type == type;
    return n;
}

// An item matches only if type, id and uid all agree. The items the client grants by itself are
// looked up with uid 777, while those named by the master carry the uid from the frame.
bool HasItem(int type, int id, int uid) {
    for (auto& it : GUIInv::invitemlist)
        if (it->isDublicate(type, id, uid)) return true;
    return false;
}

// Members are public: the table's check functions take the fixture as an argument.
class MasterAnswers : public testsupport::EngineFixture {
public:
    // The catalogue has to be in place before any inventory answer is delivered, because the
    // restart and bundle answers are expected to grant weapons 1, 2, 9 and 11 from it.
    void SetUp() override {
        EngineFixture::SetUp();
        Items::Load(kCatalogue);
        // The weapon skin the inventory answers name.
        WSkin::LoadSkin(12, "w_ak47_oni", 4, 2);
        // The checks compare English sentences such as "DELETION REQUESTED" and "Your name has
        // been changed", so the language is fixed here.
        Lang::Load("en");
    }
    // The screens go first, while the base fixture is still set up, as destroying them goes
    // through the engine's objects.
    void TearDown() override {
        DropScreens();
        EngineFixture::TearDown();
    }

    // The master client on Core and, unless `bare`, every screen the answers reach.
    void MakeScreens(bool bare = false) {
        // The old objects are destroyed before the statics are reset, and the reset comes before
        // the new objects are built. Resetting last would wipe the GUIBuyMoney texts assigned at
        // the end of this method.
        DropScreens();
        ResetAnswerState();
        core = GameObject::Create("Core");
        Main::goCore = core;
        mc = core->AddComponent<MasterClient>();
        // A bare build leaves the screen pointers as they were: null in a new fixture, but stale
        // if a full build came before. After it, use only core and mc.
        if (bare) return;
        GameObject* gui = GameObject::Create("GUI");
        roots.push_back(gui);
        home = gui->AddComponent<GUIHome>();
        // The few home widgets the answers write to.
        auto text = [this](const char* n) {
            auto* t = GameObject::Create(n)->AddComponent<engine::Text>();
            // Each text sits on an object of its own and not under GUI, so destroying GUI would
            // not remove it. It has to be listed in roots for DropScreens to find it.
            roots.push_back(t->gameObject());
            return t;
        };
        home->tKD = text("KD");
        home->tKDRate = text("Skill");
        auto* plate = gui->AddComponent<UIHomePlayername>();
        plate->tPlayerName = text("Name");
        plate->tLVLValueInt = text("Level");
        home->Playername = plate;
        play = gui->AddComponent<GUIPlay>();
        shop = gui->AddComponent<GUIShop>();
        menu = gui->AddComponent<GUIMain>();
        // Called by hand because the table hands over its frame right after building the screens,
        // without stepping the engine in between.
        menu->PostAwake();
        name = gui->AddComponent<GUIChangeName>();
        name->tCode = text("NameCode");
        name->goContinue = GameObject::Create("NameContinue");
        roots.push_back(name->goContinue.get());
        // Starts hidden, so that finding it active later proves that the name answer showed it.
        // The shop's goDone is hidden below for the same reason.
        name->goContinue->SetActive(false);
        // The account panel on its own object: it removes its object when it goes.
        GameObject* panel = GameObject::Create("AccountMenu");
        roots.push_back(panel);
        account = panel->AddComponent<UIAccount>();
        account->tAccountDeleteButton = text("DeleteText");
        gui->AddComponent<UIHomeMoneyStats>();
        gui->AddComponent<GUICraftSkin>();
        rollcase = gui->AddComponent<GUIPrevCase>();
        events = gui->AddComponent<GUIDevEventsDate>();
        shop->goDone = GameObject::Create("Done");
        roots.push_back(shop->goDone.get());
        shop->goDone->SetActive(false);
        shop->tHard = text("ShopHard");
        shop->tSoft = text("ShopSoft");
        // Kept in a member as well as in GUIBuyMoney, so the money row can read the text without
        // going through the static.
        hardText = GameObject::Create("HardBuy")->AddComponent<engine::Text>();
        roots.push_back(hardText->gameObject());
        GUIBuyMoney::tHardBuy = hardText;
        GUIBuyMoney::tSoftBuy = GameObject::Create("SoftBuy")->AddComponent<engine::Text>();
        roots.push_back(GUIBuyMoney::tSoftBuy->gameObject());
    }
    // Safe to call when nothing has been built: roots is then empty and core is null. The check on
    // each reference skips objects that are already gone. The raw screen pointers are not cleared
    // here and must not be used until MakeScreens has set them again.
    void DropScreens() {
        for (auto& r : roots)
            if (r) Object::DestroyImmediate(r.get());
        roots.clear();
        if (core) Object::DestroyImmediate(core.get());
        core = nullptr;
    }

    // Builds a frame of that id with the codec and hands it to the dispatcher.
    void Deliver(uint8_t id, const std::function<void()>& payload) {
        // The codec is static and holds one frame at a time, so the payload function may only
        // write fields; a second BEGIN_WRITE inside it would disturb the frame being built. No
        // socket takes part: the bytes go straight into the client's buffer.
        NET::BEGIN_WRITE(MasterClient::kMarker, id);
        payload();
        NET::END_WRITE();
        // A fatal assertion leaves only this helper, not the test that called it. The frame is
        // then not dispatched, but the row's checks still run and report their own failures.
        ASSERT_FALSE(NET::WRITE_ERROR());
        auto data = NET::WRITE_DATA();
        // Only the first WRITE_LEN bytes belong to the frame, so buffer and len are both set from
        // that length. The dispatcher reads from this copy.
        mc->cl->buffer.assign(data.begin(), data.begin() + NET::WRITE_LEN());
        mc->cl->len = NET::WRITE_LEN();
        mc->OnRecvPacket();
    }

    // The loop clears the log after the screens are built, so a match comes from the row's own
    // setup or answer and not from an earlier row.
    bool Saw(const std::string& part) const { return Logged(part); }
    // The address and port differ from those in the frames, so a seeded row is easy to tell from a
    // received one. It shows whether an answer emptied the list or added to it, and its players
    // show whether a recount took place.
    void SeedRow(int players) { GUIPlay::srvlist.emplace_back("9.9.9.9", 1, 0, 1, players, 10); }

    Ref<GameObject> core;
    std::vector<Ref<GameObject>> roots;
    // Plain pointers without ownership. The objects behind them live through core and roots, and
    // each full MakeScreens call points these at new ones.
    MasterClient* mc = nullptr;
    GUIHome* home = nullptr;
    GUIPlay* play = nullptr;
    GUIShop* shop = nullptr;
    GUIMain* menu = nullptr;
    GUIChangeName* name = nullptr;
    UIAccount* account = nullptr;
    GUIPrevCase* rollcase = nullptr;
    GUIDevEventsDate* events = nullptr;
    engine::Text* hardText = nullptr;
};

// One row of the table. The order is setup, payload, check: setup runs on finished screens,
// payload runs between BEGIN_WRITE and END_WRITE, and check runs once the dispatcher has returned.
// setup stands last and has a default, so rows that need no preparation can leave it out.
struct Case {
    std::string what;
    uint8_t id;
    std::function<void()> payload;
    std::function<void(MasterAnswers&)> check;
    std::function<void(MasterAnswers&)> setup = [](MasterAnswers&) {};
};

}  // namespace

TEST_F(MasterAnswers, EachAnswerReachesItsScreens) {
    using T = MasterAnswers;
    std::vector<Case> cases = {
        // --- server lists
        {"first form: 5 bytes, flag 0: no row, counts refreshed", 1, [] { NET::WRITE_BYTE(0); },
         [](T&) {
             // The seeded row with 3 players survives, and allplayers going from 0 to 3 shows that
             // the count was taken again even though no row arrived.
             EXPECT_EQ(GUIPlay::srvlist.size(), 1u);
             EXPECT_EQ(GUIPlay::allplayers, 3);
         },
         [](T& t) { t.SeedRow(3); }},
        {"first form: 27 bytes, flag 1: emptied, two rows, big-endian port, in port order", 1,
         [] {
             // With the 4 bytes of the frame header this makes 4 + 1 + 2 x 10 + 2 = 27 bytes. The
             // two bytes at the end cannot fill a ten-byte row, so the reader has to stop after
             // the second one.
             NET::WRITE_BYTE(1);
             ShortRow({10, 0, 0, 1}, 0x7530, 2, 1);
             ShortRow({192, 168, 4, 20}, 30005, 0, 6);
             NET::WRITE_SHORT(0);  // two bytes short of a third row
         },
         [](T&) {
             EXPECT_EQ(Ips(), (std::vector<std::string>{"10.0.0.1:30000", "192.168.4.20:30005"}));
             EXPECT_EQ(GUIPlay::srvlist[0].hostname, "OFFICIAL");
             EXPECT_EQ(GUIPlay::srvlist[0].mapname, "MAP");
             EXPECT_EQ(GUIPlay::srvlist[0].visible, 1);
             EXPECT_EQ(GUIPlay::modeplayers[2], 1);
             // 1 + 6 from the two received rows. Had the seeded row stayed in the list, the sum
             // would be 10.
             EXPECT_EQ(GUIPlay::allplayers, 7);
         },
         [](T& t) { t.SeedRow(3); }},
        {"first form: flag 2 only lets a pending quick join go on", 1, [] { NET::WRITE_BYTE(2); },
         [](T& t) {
             // The flag is cleared although the list is not touched: the seeded row is still there
             // and allplayers keeps its reset value.
             EXPECT_FALSE(t.home->inQuickPlay);
             EXPECT_EQ(GUIPlay::srvlist.size(), 1u);
             EXPECT_EQ(GUIPlay::allplayers, 0) << "no recount";
         },
         [](T& t) {
             t.SeedRow(3);
             t.home->inQuickPlay = true;
         }},
        {"second form: flag 1 empties, at most 10 long rows", 24,
         [] {
             NET::WRITE_BYTE(1);
             // Eleven rows are sent so that the limit of ten is what ends the reading, not the end
             // of the frame. The port, last octet and owner all grow with i, so the row that was
             // kept can be recognised.
             for (int i = 0; i < 11; ++i) {
                 ShortRow({10, 1, 0, i}, 30000 + i, 1, i);
                 LongTail(2, "host" + std::to_string(i), "dust", 4000 + i);
             }
         },
         [](T&) {
             ASSERT_EQ(GUIPlay::srvlist.size(), 10u);
             const auto& s = GUIPlay::srvlist.back();  // highest port last
             EXPECT_EQ(s.ip, "10.1.0.9");
             EXPECT_EQ(s.port, 30009);
             EXPECT_EQ(s.region, 2);
             EXPECT_EQ(s.servermode, 3);
             EXPECT_EQ(s.password, 1);
             EXPECT_EQ(s.hostname, "host9");
             EXPECT_EQ(s.mapname, "dust");
             EXPECT_EQ(s.ownergid, 4009);
         },
         [](T& t) { t.SeedRow(3); }},
        {"second form: flag 2 reads nothing", 24,
         [] {
             // A complete row follows the flag on purpose. The list staying at its one seeded
             // entry shows that the row was not read.
             NET::WRITE_BYTE(2);
             ShortRow({10, 1, 0, 1}, 30000, 1, 1);
             LongTail(2, "h", "m", 1);
         },
         [](T& t) {
             EXPECT_EQ(GUIPlay::srvlist.size(), 1u);
             EXPECT_FALSE(t.home->inQuickPlay);
         },
         [](T& t) {
             t.SeedRow(3);
             t.home->inQuickPlay = true;
         }},
        {"third form: a row cut in its host name is dropped with the rest", 41,
         [] {
             // The third form has two leading bytes. In these tests 1, 1 goes with an emptied list
             // and long rows, and 0, 0 with short rows added to the list; the two bytes change
             // together.
             NET::WRITE_BYTE(1);
             NET::WRITE_BYTE(1);
             ShortRow({10, 0, 0, 1}, 30000, 0, 4);
             LongTail(1, "first", "map_a", 77);
             ShortRow({10, 0, 0, 2}, 30001, 0, 5);
             // These three bytes are region, server mode and password, written singly because
             // LongTail would add a complete host name. The frame then breaks off inside the name,
             // so the second row must not be listed with half its fields.
             NET::WRITE_BYTE(1);
             NET::WRITE_BYTE(0);
             NET::WRITE_BYTE(0);
             for (char c : std::string("secon")) NET::WRITE_BYTE(c);  // no end of text
         },
         [](T&) {
             ASSERT_EQ(Ips(), (std::vector<std::string>{"10.0.0.1:30000"}));
             EXPECT_EQ(GUIPlay::srvlist[0].hostname, "first");
             EXPECT_EQ(GUIPlay::srvlist[0].ownergid, 77);
             EXPECT_EQ(GUIPlay::allplayers, 0) << "rows are only appended; the closing frame refreshes";
         },
         [](T& t) { t.SeedRow(3); }},
        {"third form: other flags append at most 25 short rows", 41,
         [] {
             NET::WRITE_BYTE(0);
             NET::WRITE_BYTE(0);
             // 26 rows are sent for a limit of 25. The expected size adds the seeded row, which
             // this flag does not remove.
             for (int i = 0; i < 26; ++i) ShortRow({10, 2, 0, i}, 30000, 0, 1);
         },
         [](T&) { EXPECT_EQ(GUIPlay::srvlist.size(), 1u + 25u); }, [](T& t) { t.SeedRow(3); }},
        {"third form: flag 2 closes the list: recount, sort, quick join", 41, [] { NET::WRITE_BYTE(2); },
         [](T& t) {
             // 3 + 5 from the two seeded rows. The frame carries no rows itself, so the total
             // comes from going through the list as it stands.
             EXPECT_EQ(GUIPlay::allplayers, 8);
             EXPECT_TRUE(std::is_sorted(GUIPlay::srvlist.begin(), GUIPlay::srvlist.end(),
                                        [](const auto& a, const auto& b) { return a.idx < b.idx; }));
             EXPECT_FALSE(t.home->inQuickPlay);
         },
         [](T& t) {
             t.SeedRow(3);
             t.SeedRow(5);
             t.home->inQuickPlay = true;
         }},
        {"a full list takes no more rows", 41,
         [] {
             NET::WRITE_BYTE(0);
             NET::WRITE_BYTE(0);
             ShortRow({10, 3, 0, 1}, 30000, 0, 1);
             ShortRow({10, 3, 0, 2}, 30000, 0, 1);
         },
         [](T& t) {
             // One place was free: the first row takes it and the second is refused with a log
             // line. The new row is still the last entry because this frame does not sort the
             // list.
             EXPECT_EQ(GUIPlay::srvlist.size(), GUIPlay::kMaxServers);
             EXPECT_EQ(GUIPlay::srvlist.back().ip, "10.3.0.1");
             EXPECT_TRUE(t.Saw("server list full"));
         },
         [](T& t) {
             for (size_t i = 0; i + 1 < GUIPlay::kMaxServers; ++i) t.SeedRow(1);
         }},
        {"user-hosted server ready", 25,
         [] {
             // The address and port come without the rest of a list row. 0x75 and 0x31 make
             // 0x7531, which is port 30001. MakeScreens adds no Client, so only the inConnect flag
             // is checked here.
             for (int o : {127, 0, 0, 1}) NET::WRITE_BYTE(o);
             NET::WRITE_BYTE(0x75);
             NET::WRITE_BYTE(0x31);
         },
         [](T&) { EXPECT_TRUE(GUIPlay::inConnect); }},
        {"regions: version kept, names split, region index back to 0", 35,
         [] {
             NET::WRITE_LONG(7);
             // The empty piece between the two bars has to stay in the result. Dropping it would
             // move ASIA from index 3 to index 2 and shift what a region number refers to.
             NET::WRITE_STRING("EU|US||ASIA");
         },
         [](T& t) {
             EXPECT_EQ(t.play->client_regions_version, 7);
             EXPECT_EQ(t.play->server_regions_version, 7);
             EXPECT_EQ(Prefs::GetInt("client_regions_version"), 7);
             EXPECT_EQ(t.play->sRegion, (std::vector<std::string>{"EU", "US", "", "ASIA"}));
             // The setup put the index at 4, which is past the end of the new list of four names,
             // so it must go back to a valid entry.
             EXPECT_EQ(GUIPlay::region, 0);
         },
         [](T&) { GUIPlay::region = 4; }},
        {"game mode added once per id", 43,
         [] {
             // The wire order is id, codename, position, while AddGameMode takes the codename
             // first. Id 9 is new next to the listed id 4, so the mode is added after it.
             NET::WRITE_BYTE(9);
             NET::WRITE_STRING("GAME_MODE9");
             NET::WRITE_BYTE(3);
         },
         [](T& t) {
             ASSERT_EQ(t.play->gamemodelist.size(), 2u);
             EXPECT_EQ(t.play->gamemodelist[0].codename, "OLD");
             EXPECT_EQ(t.play->gamemodelist[1].codename, "GAME_MODE9");
             EXPECT_EQ(t.play->gamemodelist[1].position, 3);
         },
         [](T& t) { t.play->AddGameMode("OLD", 4, 0); }},
        {"game mode with a listed id is ignored", 43,
         [] {
             // Id 4 is already taken by "OLD". The id decides, so the different codename neither
             // replaces the entry nor adds a second one.
             NET::WRITE_BYTE(4);
             NET::WRITE_STRING("NEW");
             NET::WRITE_BYTE(1);
         },
         [](T& t) {
             ASSERT_EQ(t.play->gamemodelist.size(), 1u);
             EXPECT_EQ(t.play->gamemodelist[0].codename, "OLD");
         },
         [](T& t) { t.play->AddGameMode("OLD", 4, 0); }},
        {"online count", 27,
         [] {
             NET::WRITE_SHORT(1234);
             NET::WRITE_SHORT(9);
         },
         [](T& t) {
             EXPECT_EQ(GUIHome::playercount, 1234);
             EXPECT_TRUE(t.Saw("master status 1: Connected (1234)"));
         }},

        // --- profile
        {"own statistics: DataPack, level preference, full panel", 3, [] { Stats(255, 300, 200, 12); },
         [](T& t) {
             // req takes the kind byte itself, so 255 here stands for the player's own statistics.
             // The other fields follow the order in which Stats writes them.
             EXPECT_EQ(DataPack::req, 255);
             EXPECT_EQ(DataPack::exp, 1200);
             EXPECT_EQ(DataPack::f, 300);
             EXPECT_EQ(DataPack::d, 200);
             EXPECT_EQ(DataPack::a, 40);
             EXPECT_EQ(DataPack::h, 9);
             EXPECT_EQ(DataPack::pts, 777);
             EXPECT_EQ(DataPack::level, 12);
             EXPECT_EQ(DataPack::hash, "h4sh");
             EXPECT_EQ(Main::level, 12);
             EXPECT_EQ(Main::exp, 1200);
             // The key ends in the account id, which is why the setup sets gid to 55.
             EXPECT_EQ(Prefs::GetInt("qvx_level_55"), 12);
             EXPECT_EQ(t.home->Playername->tLVLValueInt->text, "12") << "the level shown";
             EXPECT_EQ(t.home->tKD->text, "1.50");
             EXPECT_EQ(t.home->tKDRate->text, "SKILLED");
         },
         [](T&) { Main::gid = 55; }},
        {"mode statistics: the panel only", 3, [] { Stats(1, 3000, 1000, 12); },
         [](T& t) {
             // The frame does carry level 12, but a single mode's level must replace neither the
             // stored level nor the one on the panel. Only the ratio is shown: 3000 / 1000 gives
             // "3.00".
             EXPECT_EQ(DataPack::req, 0);
             EXPECT_EQ(Main::level, 0);
             EXPECT_EQ(t.home->Playername->tLVLValueInt->text, "") << "no level";
             EXPECT_EQ(t.home->tKD->text, "3.00");
             EXPECT_EQ(t.home->tKDRate->text, "- PRO -");
         }},
        {"statistics of kind 7 change nothing", 3, [] { Stats(7, 300, 200, 12); },
         [](T& t) {
             // Neither DataPack nor the panel may change. The key checked ends in 0 because no
             // account id was set for this row.
             EXPECT_EQ(DataPack::req, 0);
             EXPECT_EQ(Main::level, 0);
             EXPECT_TRUE(t.home->tKD->text.empty());
             EXPECT_FALSE(Prefs::HasKey("qvx_level_0"));
         }},
        {"experience per game mode", 31,
         [] {
             // The last value is the largest 16-bit number. Read as a signed short it would come
             // out as -1, so it shows that the values are read as unsigned.
             for (int v : {0, 100, 200, 300, 400, 500, 600, 65535}) NET::WRITE_SHORT(v);
         },
         [](T&) {
             EXPECT_EQ(GUIRating::gexp, (std::array<int, 8>{0, 100, 200, 300, 400, 500, 600, 65535}));
         }},
        {"money: home, shop and the money window", 7,
         [] {
             NET::WRITE_LONG(25);
             NET::WRITE_LONG(14000);
         },
         [](T& t) {
             // One answer has to reach three places: the home screen's numbers, the shop's texts
             // and the money window's texts. Hard comes first on the wire, then soft.
             EXPECT_EQ(t.home->client_hard, 25);
             EXPECT_EQ(t.home->client_soft, 14000);
             EXPECT_EQ(t.shop->tHard->text, "25");
             EXPECT_EQ(t.shop->tSoft->text, "14000");
             EXPECT_EQ(t.hardText->text, "25");
             EXPECT_EQ(GUIBuyMoney::tSoftBuy->text, "14000");
         }},
        {"gear", 39, [] { NET::WRITE_LONG(31); }, [](T& t) { EXPECT_EQ(t.home->client_gear, 31); }},
        {"notification", 8,
         [] {
             NET::WRITE_BYTE(1);
             NET::WRITE_LONG(40);
         },
         [](T& t) { EXPECT_TRUE(t.Saw("notification 1 (40, cached): ")); }},
        {"drop message without exit", 26,
         [] {
             NET::WRITE_BYTE(0);
             NET::WRITE_STRING("server restart");
         },
         [](T& t) {
             // The message is shown as a notification with id 255 and value 0. The leading byte
             // alone decides about the exit, hence the second check.
             EXPECT_TRUE(t.Saw("notification 255 (0, cached): server restart"));
             EXPECT_FALSE(t.Saw("exit to menu"));
         }},
        {"drop message with exit", 26,
         [] {
             NET::WRITE_BYTE(1);
             NET::WRITE_STRING("kicked");
         },
         [](T& t) {
             EXPECT_TRUE(t.Saw("exit to menu"));
             EXPECT_TRUE(t.Saw("notification 255 (0, cached): kicked"));
         }},
        {"account status", 42,
         [] {
             NET::WRITE_BYTE(1);
             NET::WRITE_LONG(1700000000);
         },
         [](T& t) {
             EXPECT_EQ(t.account->tAccountDeleteButton->text, "DELETION REQUESTED");
             EXPECT_EQ(t.account->statuscheck, 1);
             // Both the status and the date are stored under the account id, so two accounts on
             // one device keep separate entries.
             EXPECT_EQ(Prefs::GetInt("qv_deleteprofilestatus_55"), 1);
             EXPECT_EQ(Prefs::GetInt("qv_deleteprofiledate_55"), 1700000000);
         },
         [](T&) { Main::gid = 55; }},
        {"device check 0 adds the advert wrapper", 34, [] { NET::WRITE_BYTE(0); },
         [](T& t) {
             EXPECT_NE(t.core->GetComponent<AdsMediation>(), nullptr);
             // The setup stored 5, so reading 0 here proves that the answer wrote the status and
             // that it is not just a starting value.
             EXPECT_EQ(t.menu->adstatus, 0);
         },
         [](T& t) { t.menu->adstatus = 5; }},
        {"device check 3 only stores the status", 34, [] { NET::WRITE_BYTE(3); },
         [](T& t) {
             EXPECT_EQ(t.core->GetComponent<AdsMediation>(), nullptr);
             EXPECT_EQ(t.menu->adstatus, 3);
         }},

        // --- inventory and shop
        {"weapon levels with an account: memory and preferences", 10,
         [] {
             // The pattern makes each index predictable: index 15 holds 15, and index 79, the last
             // of the 80, holds 79 % 16 = 15. A slip of one byte while reading would show at both
             // ends.
             for (int i = 0; i < 80; ++i) NET::WRITE_BYTE(i % 16);
             NET::WRITE_STRING("wkey");
         },
         [](T&) {
             EXPECT_EQ(GUIInv::wp[15], 15);
             EXPECT_EQ(GUIInv::wp[79], 15);
             EXPECT_EQ(GUIInv::wpkey, "wkey");
             EXPECT_TRUE(GUIInv::wpload);
             EXPECT_FALSE(GUIInv::wplock);
             EXPECT_EQ(Prefs::GetInt("qv_inv_wp_15_55"), 15);
             EXPECT_EQ(Prefs::GetInt("qv_inv_wp_79_55", -1), 15);
             EXPECT_EQ(Prefs::GetString("qv_inv_wp_key_55"), "wkey");
         },
         [](T&) {
             Main::gid = 55;
             // Set beforehand so that the check can see the answer release the lock.
             GUIInv::wplock = true;
         }},
        {"weapon levels without an account: memory only", 10,
         [] {
             for (int i = 0; i < 80; ++i) NET::WRITE_BYTE(3);
             NET::WRITE_STRING("wkey");
         },
         [](T&) {
             EXPECT_EQ(GUIInv::wp[40], 3);
             EXPECT_TRUE(GUIInv::wpload);
             // The account id is still 0 after the reset. Levels received without an account must
             // not be written under the keys that end in 0.
             EXPECT_FALSE(Prefs::HasKey("qv_inv_wp_40_0"));
             EXPECT_FALSE(Prefs::HasKey("qv_inv_wp_key_0"));
         }},
        {"inventory restart: skins and cases go, defaults and the starter knife come", 14,
         [] { Items3(0, 0, 0); },
         [](T&) {
             // The skin and the case added by the setup are gone, which shows that uid 0 with kind
             // 0 restarts the list and does not record a bundle.
             EXPECT_EQ(CountItems(2) + CountItems(3), 0);
             EXPECT_TRUE(HasItem(0, 1, 777));
             EXPECT_TRUE(HasItem(0, 2, 777));
             EXPECT_TRUE(HasItem(0, 9, 777)) << "KARAMBIT for accounts up to 27500";
             EXPECT_TRUE(HasItem(1, 0, 777));
             EXPECT_TRUE(HasItem(1, 1, 777));
             EXPECT_EQ(CountItems(0), 3);
             EXPECT_TRUE(GUIInv::invbundlelist.empty());
         },
         [](T&) {
             // The highest account id that still receives the starter knife. The next row uses
             // 27501 to pin the other side of the limit.
             Main::gid = 27500;
             GUIInv::AddItem(2, 12, 900, 1, "s", 1);
             GUIInv::AddItem(3, 4, 901, 2, "s", 2);
         }},
        {"inventory restart above the starter accounts", 14, [] { Items3(0, 0, 0); },
         [](T&) {
             EXPECT_FALSE(HasItem(0, 9, 777));
             // Weapons 1 and 2 remain as defaults. Knives 9 and 11 are in the catalogue too, so
             // being listed there is not enough to be granted.
             EXPECT_EQ(CountItems(0), 2);
         },
         [](T&) { Main::gid = 27501; }},
        {"premium", 14, [] { Items3(5, 0, 0, "P"); },
         [](T& t) {
             // Kind 0 with a uid other than 0 names a bundle, and item 0 is the premium one. It
             // sets the flag, grants the items under uid 777 and records the bundle itself as type
             // 10 with the uid and signature from the frame.
             EXPECT_EQ(Main::prime, 1);
             EXPECT_TRUE(HasItem(0, 9, 777));
             EXPECT_TRUE(HasItem(1, 2, 777));
             ASSERT_EQ(GUIInv::invbundlelist.size(), 1u);
             EXPECT_TRUE(GUIInv::invbundlelist[0]->isDublicate(10, 0, 5));
             EXPECT_EQ(GUIInv::invbundlelist[0]->sign, "P");
             EXPECT_EQ(t.home->Playername->tPlayerName->color.g, HUD::color_yellow.g);
             EXPECT_EQ(GUIInv::invitemlist.size(), 3u);
         }},
        {"bundle 2 and an unknown bundle item", 14, [] { Items3(6, 0, 3); },
         [](T&) {
             // Item 3 sets bundle2, so the number on the wire is one higher than the number in the
             // flag's name. prime staying 0 shows that the flags are set separately.
             EXPECT_EQ(Main::bundle2, 1);
             EXPECT_EQ(Main::prime, 0);
             EXPECT_TRUE(HasItem(0, 11, 777));
             EXPECT_TRUE(HasItem(1, 8, 777));
             EXPECT_EQ(GUIInv::invbundlelist.size(), 1u);
         }},
        {"bundle item above 4: only recorded", 14, [] { Items3(7, 0, 9); },
         [](T&) {
             // Item 9 belongs to no bundle the client can grant, so no items appear, but the entry
             // is still kept with its number and uid.
             EXPECT_TRUE(GUIInv::invitemlist.empty());
             ASSERT_EQ(GUIInv::invbundlelist.size(), 1u);
             EXPECT_TRUE(GUIInv::invbundlelist[0]->isDublicate(10, 9, 7));
         }},
        {"weapon skin", 14, [] { Items3(900, 1, 12); },
         [](T&) {
             // The skin id 12 is the one loaded in SetUp. The item keeps the master's uid of 900
             // and not 777, because it belongs to the player individually.
             ASSERT_EQ(GUIInv::invitemlist.size(), 1u);
             const auto& it = *GUIInv::invitemlist[0];
             EXPECT_TRUE(it.isDublicate(2, 12, 900));
             EXPECT_EQ(it.menu, 1);
             EXPECT_EQ(it.cat, 1);
             EXPECT_EQ(it.sign, "sig");
         }},
        {"case, twice", 14, [] { Items3(901, 2, 4); },
         [](T&) {
             // The setup has already added the same type, id and uid, so the answer must leave one
             // entry. This lets the master send an item again without listing it twice.
             ASSERT_EQ(GUIInv::invitemlist.size(), 1u);
             EXPECT_TRUE(GUIInv::invitemlist[0]->isDublicate(3, 4, 901));
             EXPECT_EQ(GUIInv::invitemlist[0]->menu, 2);
             EXPECT_EQ(GUIInv::invitemlist[0]->cat, 2);
         },
         [](T&) { GUIInv::AddItem(3, 4, 901, 2, "sig", 2); }},
        {"unknown inventory kind", 14, [] { Items3(902, 5, 4); },
         [](T&) {
             EXPECT_TRUE(GUIInv::invitemlist.empty());
             EXPECT_TRUE(GUIInv::invbundlelist.empty());
         }},
        {"weapon level bought: the preview moves to that weapon", 11,
         [] {
             // The weapon id comes first, then its new level. The setup previews weapon 1, so
             // finding id 2 shows that the preview followed the answer.
             NET::WRITE_BYTE(2);
             NET::WRITE_BYTE(4);
         },
         [](T&) {
             EXPECT_TRUE(GUIPreview::show);
             ASSERT_TRUE(GUIPreview::item);
             EXPECT_EQ(GUIPreview::item->id, 2);
         },
         [](T&) {
             GUIInv::AddItem(0, 1, 777, 0, "_", 0);
             GUIInv::AddItem(0, 2, 777, 0, "_", 0);
             GUIPreview::SetPreview(1, GUIInv::invitemlist[0], 0);
         }},
        {"shop purchase that the mark waits for", 15,
         [] {
             // Both the category and the item must equal donecat and doneitem. The next row
             // changes only the item, from 17 to 18, and the mark then stays hidden.
             NET::WRITE_BYTE(2);
             NET::WRITE_BYTE(17);
             NET::WRITE_BYTE(0);
         },
         [](T& t) {
             EXPECT_TRUE(t.shop->goDone->activeSelf());
             // The mark appears at double size. ShopMarkShrinksBackInAThirdOfASecond follows it
             // back to normal size.
             EXPECT_FLOAT_EQ(t.shop->goDone->transform()->localScale().x, 2.0f);
         },
         [](T& t) {
             t.shop->donecat = 2;
             t.shop->doneitem = 17;
         }},
        {"shop purchase of another item", 15,
         [] {
             NET::WRITE_BYTE(2);
             NET::WRITE_BYTE(18);
             NET::WRITE_BYTE(0);
         },
         [](T& t) { EXPECT_FALSE(t.shop->goDone->activeSelf()); },
         [](T& t) {
             t.shop->donecat = 2;
             t.shop->doneitem = 17;
         }},
        {"case opened", 22, [] { NET::WRITE_LONG(4321); }, [](T& t) { EXPECT_EQ(t.rollcase->rollid, 4321); }},
        {"skin crafted", 33,
         [] {
             NET::WRITE_LONG(17);
             NET::WRITE_BYTE(0);
         },
         [](T& t) { EXPECT_TRUE(t.Saw("craft finished: skin 17")); }},
        {"purchase from the home screen runs the console command", 99, [] { NET::WRITE_BYTE(1); },
         [](T&) {
             // The home screen route only queues a command, so the shop must stay closed. The
             // value 0 in the next row takes the other route and opens the shop directly.
             EXPECT_EQ(Console::cmdlist, std::deque<std::string>{"buymoney"});
             EXPECT_FALSE(GUIShop::show);
         }},
        {"purchase from the shop opens its money page", 99, [] { NET::WRITE_BYTE(0); },
         [](T&) {
             EXPECT_TRUE(GUIShop::show);
             EXPECT_EQ(GUIShop::menu, 2) << "the money tab highlighted";
         }},
        {"purchase value 2 does nothing", 99, [] { NET::WRITE_BYTE(2); },
         [](T&) {
             EXPECT_TRUE(Console::cmdlist.empty());
             EXPECT_FALSE(GUIShop::show);
         }},
        {"console line", 111, [] { NET::WRITE_STRING("maintenance at 3"); },
         [](T&) {
             ASSERT_FALSE(Console::loglist.empty());
             EXPECT_NE(Console::loglist.back().find("maintenance at 3"), std::string::npos);
         }},
        {"name result", 2, [] { NET::WRITE_BYTE(0); },
         [](T& t) {
             EXPECT_EQ(t.name->tCode->text, "Your name has been changed");
             EXPECT_TRUE(t.name->goContinue->activeSelf());
         }},
    };

    // Result 0 has its own row above because it alone shows the continue button. 42 stands for a
    // result without a text of its own: the number itself is displayed.
    const std::vector<std::pair<int, std::string>> nameResults = {{1, "The name is too short or too long"},
                                                                  {2, "This name is not allowed"},
                                                                  {3, "This name is already taken"},
                                                                  {42, "code: 42"}};
    for (const auto& [result, text] : nameResults)
        cases.push_back({"name result " + std::to_string(result), 2, [r = result] { NET::WRITE_BYTE(r); },
                         [text = text](T& t) {
                             // Checked together with the hidden button: a refused name must
                             // explain itself without letting the player go on.
                             EXPECT_EQ(t.name->tCode->text, text);
                             EXPECT_FALSE(t.name->goContinue->activeSelf());
                         }});

    // --- dated events (today pinned to 2026-03-10)
    struct EventCase {
        // start and end travel as text and are parsed by the client. added says whether the event
        // should be accepted, and regular is looked at only when it is.
        std::string what, start, end;
        int finalcase;
        bool added;
        int regular;
    };
    // Both accepted rows fit (finalcase + 1) / 2: 15 gives 8 and 3 gives 2. The second also shows
    // that month and day need no leading zero and that an event still counts on its last day,
    // since its end is the pinned today. The last row ends one day earlier and is refused.
    const std::vector<EventCase> eventCases = {
        {"final case 15 gives regular 8", "2026-03-01", "2026-04-01", 15, true, 8},
        {"final case 3 gives regular 2", "2026-3-1", "2026-03-10", 3, true, 2},
        {"not a calendar day", "2026-02-30", "2026-04-01", 3, false, 0},
        {"two parts", "2026-03", "2026-04-01", 3, false, 0},
        {"four parts", "2026-03-01", "2026-04-01-2", 3, false, 0},
        {"not a number", "2026-03-01", "2026-0x-01", 3, false, 0},
        {"number too large", "2026-03-01", "2026-99999999999-01", 3, false, 0},
        {"ended", "2026-02-01", "2026-03-09", 3, false, 0},
    };
    for (const auto& e : eventCases)
        cases.push_back({"event: " + e.what, 37,
                         [e] {
                             // The order on the wire is id, name, start, end, final case. Each
                             // refused date is followed by a complete rest of the frame, so the
                             // refusal comes from the date and not from missing bytes.
                             NET::WRITE_LONG(12);
                             NET::WRITE_STRING("Spring");
                             NET::WRITE_STRING(e.start);
                             NET::WRITE_STRING(e.end);
                             NET::WRITE_LONG(e.finalcase);
                         },
                         [e](T& t) {
                             // A refused event must leave the screen as it was, down to the name,
                             // although the name arrives before the dates in the frame.
                             if (!e.added) {
                                 EXPECT_FALSE(t.events->eventYES);
                                 EXPECT_TRUE(t.events->eventName.empty());
                                 return;
                             }
                             ASSERT_TRUE(t.events->eventDay[0].filled);
                             EXPECT_EQ(t.events->eventName, "Spring");
                             EXPECT_EQ(t.events->eventid, 12);
                             EXPECT_EQ(t.events->finalcase, e.finalcase);
                             EXPECT_EQ(t.events->regularcase, e.regular);
                             // Both accepted rows begin on 1 March, once written with and once
                             // without zeros, so the same checks fit both.
                             EXPECT_EQ(t.events->eventDay[0].startDate.month, 3);
                             EXPECT_EQ(t.events->eventDay[0].startDate.day, 1);
                             EXPECT_EQ(t.events->eventDay[0].startDate.hour, 0);
                         },
                         [](T&) {
                             // Without a fixed date the rows for an ended event and for the last
                             // day would change their result as the real calendar moves on.
                             engine::DateTime today;
                             today.year = 2026;
                             today.month = 3;
                             today.day = 10;
                             today.hour = 0;
                             Time::SetLocalDateOverride(today);
                         }});

    // Every row gets new objects and reset statics, so rows can be added or reordered freely.
    // SCOPED_TRACE puts the row's name into the failures reported from its shared helpers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeScreens();
        log.clear();
        // The console rows compare the complete command list and the last log line, so nothing may
        // be left from the row before.
        Console::ResetStatic();
        c.setup(*this);
        Deliver(c.id, c.payload);
        c.check(*this);
    }
}

TEST_F(MasterAnswers, ShopMarkShrinksBackInAThirdOfASecond) {
    MakeScreens();
    shop->donecat = 1;
    shop->doneitem = 3;
    Deliver(15, [] {
        NET::WRITE_BYTE(1);
        NET::WRITE_BYTE(3);
    });
    // 0.35 seconds is just over a third of a second, in which the mark has to go from scale 2 to
    // 1. The exact 1.0 also shows that it stops there and does not shrink on.
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(shop->goDone->transform()->localScale().x, 1.0f);
}

TEST_F(MasterAnswers, AServerReadyAnswerNamingAnotherMachineIsNeverContacted) {
    MakeScreens();
    Client* game = core->AddComponent<Client>();
    // The answer reaches the game connection through Client::cs, so the checks below mean
    // something only if that is the component just added.
    ASSERT_EQ(Client::cs, game);
    Deliver(25, [] {
        for (int o : {10, 0, 0, 1}) NET::WRITE_BYTE(o);
        NET::WRITE_BYTE(0x75);  // port 30001, big-endian
        NET::WRITE_BYTE(0x31);
    });
    EXPECT_FALSE(game->isConnected());
    EXPECT_TRUE(Saw("tcp: 10.0.0.1:30001 refused, only loopback peers are allowed here"));
    EXPECT_TRUE(Saw("game: cannot connect to 10.0.0.1:30001"));
}

TEST_F(MasterAnswers, NoScreenPresentChangesNothingAndNeverCrashes) {
    MakeScreens(/*bare=*/true);
    // With an account id set, the branches that store values per account are entered as well,
    // which they would not be with 0.
    Main::gid = 55;
    // Every handled id, with a full payload and with none at all.
    const std::vector<uint8_t> ids = {1,  2,  3,  7,  8,  10, 11, 14, 15, 22, 24, 25, 26,
                                      27, 31, 33, 34, 35, 37, 39, 41, 42, 43, 99, 111};
    for (uint8_t id : ids) {
        SCOPED_TRACE(static_cast<int>(id));
        // 120 bytes cover even the weapon levels, which need 80 and a text after them. The leading
        // 1 serves as a valid flag for the list answers, and the 7s fill the remaining fields.
        Deliver(id, [] {
            for (int i = 0; i < 120; ++i) NET::WRITE_BYTE(i == 0 ? 1 : 7);
        });
        // The same id with an empty payload, so each handler also has to cope with its first read
        // finding nothing.
        Deliver(id, [] {});
    }
    // Two effects that need their screen to be there: the advert wrapper must not be added, and
    // the region version must not be stored when no region list could take it.
    EXPECT_EQ(Main::goCore->GetComponent<AdsMediation>(), nullptr);
    EXPECT_FALSE(Prefs::HasKey("client_regions_version"));
}

// --- a scripted master

namespace {

class ScriptedMaster : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Items::Load(kCatalogue);
    }

    std::optional<Bytes> NextFrame(ScriptedTcpPeer& peer, int ms = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            // The client under test runs in this same thread and moves only when a frame is
            // stepped. Waiting on the socket alone would keep it from sending what is awaited, so
            // short waits alternate with steps. The zero time step leaves game timers where they
            // are.
            Step(1, 0.0f);
            if (auto f = peer.ReceiveFrame(5)) return f;
        }
        return std::nullopt;
    }
    // The id is the second byte of a frame, after the marker. If a frame does not arrive in time
    // the list comes back shorter, so the comparison fails instead of hanging.
    std::vector<int> Ids(ScriptedTcpPeer& peer, size_t n) {
        std::vector<int> ids;
        while (ids.size() < n)
            if (auto f = NextFrame(peer))
                ids.push_back((*f)[1]);
            else
                break;
        return ids;
    }
    // Builds the payload with the codec and sends it as a master frame.
    void Send(
        ScriptedTcpPeer& peer, uint8_t id, const std::function<void()>& payload = [] {}) {
        // Uses the same static codec as the client's own messages, so the frame must be built and
        // sent in one go, with no engine step in between.
        NET::BEGIN_WRITE(MasterClient::kMarker, id);
        payload();
        NET::END_WRITE();
        auto data = NET::WRITE_DATA();
        ASSERT_TRUE(peer.Send(std::span<const uint8_t>(data.data(), static_cast<size_t>(NET::WRITE_LEN()))));
    }
    // Frames until the condition holds (the reader thread hands frames over between them).
    bool Until(const std::function<bool()>& done, int ms = 2000) {
        // The condition is tested before each step and once more at the end, so a change made by
        // the very last step still counts.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < deadline) Step(1, 0.0f);
        return done();
    }
};

}  // namespace

TEST_F(ScriptedMaster, LoginThenListsStatsMoneyAndInventory) {
    ScriptedTcpPeer master;
    ScriptedTcpPeer game;
    // Has to be set before the scene is loaded, as the master client in it takes its address from
    // this setting. The port is the one the scripted peer is listening on.
    engine::Settings::Set(MasterClient::kHostSetting, "127.0.0.1:" + std::to_string(master.Port()));
    auto text = Resources::LoadText("scenes/start");
    ASSERT_TRUE(text.has_value());
    LoadSceneJson(*text, "start");
    // The menu loads the shipped catalogue on its first frame; the test's own replaces it.
    Step(1, 0.0f);
    Items::Clear();
    Items::Load(kCatalogue);
    // So do the inventory's built-in items, granted on that frame from the shipped one.
    GUIInv::invitemlist.clear();

    StepSeconds(0.15f);
    ASSERT_TRUE(master.Accept());
    // The login goes step by step: the client opens with 100, and only after the master's 100 does
    // it send its login with id 0. Each wait also drives the client on to its next step.
    EXPECT_EQ(Ids(master, 1), (std::vector<int>{100}));
    Send(master, 100);
    EXPECT_EQ(Ids(master, 1), (std::vector<int>{0}));
    Send(master, 0, [] {
        NET::WRITE_BYTE(0);
        // The account id. It returns in the preference key "qvx_level_812" and, being under the
        // starter limit of 27500, also brings the starter knife.
        NET::WRITE_LONG(812);
        NET::WRITE_STRING("Ann");
        NET::WRITE_STRING("sig");
    });
    // The requests the client sends by itself after a successful login, in this order. Taking them
    // off the socket here shows that it has got through the login before the answers go out.
    EXPECT_EQ(Ids(master, 5), (std::vector<int>{34, 16, 7, 14, 35}));
    // Fatal checks, because the lines below reach the screens through these pointers.
    ASSERT_NE(GUIPlay::cs, nullptr);
    ASSERT_NE(GUIHome::cs, nullptr);

    Send(master, 35, [] {
        NET::WRITE_LONG(3);
        NET::WRITE_STRING("EU|US");
    });
    Send(master, 3, [] { Stats(255, 500, 250, 14); });
    Send(master, 7, [] {
        NET::WRITE_LONG(12);
        NET::WRITE_LONG(3400);
    });
    // The restart must come before the other inventory frames, since it removes skins and cases
    // already in the list.
    Send(master, 14, [] { Items3(0, 0, 0); });
    Send(master, 14, [] { Items3(31, 0, 0, "P"); });
    Send(master, 14, [] { Items3(900, 1, 12); });
    Send(master, 14, [] { Items3(901, 2, 4); });
    Send(master, 27, [] {
        NET::WRITE_SHORT(4021);
        NET::WRITE_SHORT(0);
    });
    // A list of the third form in two frames and a closing one, while a quick play waits.
    GUIHome::cs->inQuickPlay = true;
    const int gamePort = game.Port();
    Send(master, 41, [gamePort] {
        NET::WRITE_BYTE(1);
        NET::WRITE_BYTE(1);
        // The only row of mode 0, with 6 of 10 players, pointing at the second scripted peer on
        // loopback. The other two rows have modes 2 and 1 and addresses where nothing may be
        // contacted.
        ShortRow({127, 0, 0, 1}, gamePort, 0, 6);
        LongTail(0, "OFFICIAL", "map_a", 0);
        ShortRow({10, 0, 0, 9}, 30001, 2, 2);
        LongTail(1, "Bob's", "map_b", 812);
    });
    Send(master, 41, [] {
        NET::WRITE_BYTE(0);
        NET::WRITE_BYTE(0);
        ShortRow({10, 0, 0, 7}, 30002, 1, 9);
    });
    Send(master, 41, [] { NET::WRITE_BYTE(2); });

    // The closing list frame is sent last and is the one that clears this flag. TCP keeps the
    // order of the frames, so once the flag is down the earlier answers have been handled too, and
    // the checks below need no waiting of their own.
    ASSERT_TRUE(Until([] { return !GUIHome::cs->inQuickPlay; }));
    EXPECT_EQ(GUIPlay::cs->sRegion, (std::vector<std::string>{"EU", "US"}));
    EXPECT_EQ(GUIPlay::cs->server_regions_version, 3);
    EXPECT_EQ(DataPack::req, 255);
    EXPECT_EQ(DataPack::f, 500);
    EXPECT_EQ(Main::level, 14);
    EXPECT_EQ(Prefs::GetInt("qvx_level_812"), 14);
    ASSERT_TRUE(GUIHome::cs->tKD);
    // 500 / 250 from the statistics frame, shown with two decimals.
    EXPECT_EQ(GUIHome::cs->tKD->text, "2.00");
    EXPECT_EQ(GUIHome::cs->client_hard, 12);
    EXPECT_EQ(GUIHome::cs->client_soft, 3400);
    EXPECT_EQ(GUIHome::playercount, 4021);
    EXPECT_EQ(Main::prime, 1);
    EXPECT_TRUE(HasItem(0, 1, 777));
    EXPECT_TRUE(HasItem(0, 9, 777));
    EXPECT_EQ(CountItems(0), 3) << "the premium knife is the starter knife already listed";
    EXPECT_TRUE(HasItem(2, 12, 900));
    EXPECT_TRUE(HasItem(3, 4, 901));
    // The restart leaves no bundle entry; the one here is the premium frame with uid 31.
    ASSERT_EQ(GUIInv::invbundlelist.size(), 1u);

    ASSERT_EQ(GUIPlay::srvlist.size(), 3u);
    // The received ports are the game peer's, 30001 and 30002. Sorted, Bob's server comes first
    // and the row with 9 players second, which relies on the game peer's port being above 30002.
    EXPECT_EQ(GUIPlay::srvlist[1].players, 9) << "sorted by port by the closing frame";
    EXPECT_EQ(GUIPlay::srvlist[0].hostname, "Bob's");
    EXPECT_EQ(GUIPlay::srvlist[0].ownergid, 812);
    // 6 + 2 + 9 over both list frames, which shows that the second frame added to the first
    // instead of replacing it.
    EXPECT_EQ(GUIPlay::allplayers, 17);

    // The quick play picked the only server of mode 0 and connected to it.
    EXPECT_TRUE(game.Accept());
}
