// The inventory model: sequences of master inventory entries (message 14) handed to the master
// client's dispatcher with the lists checked after each sequence, the weapon-level answer, the
// variants weapon levels unlock, skin choices, display names, bundle records and their
// once-per-connection marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "inventory/Case.h"
#include "inventory/GUIInv.h"
#include "net/Client.h"
#include "net/MasterClient.h"
#include "net/NET.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "weapons_data/WSkin.h"

namespace {

// Four weapons of the built-in list, the premium and two bundle knives, and two weapon variants.
constexpr const char* kCatalogue =
    "item 1 0 AK47 w_ak47 3 0\n"
    "item 2 0 M4A4 w_ak47 3 0\n"
    "item 9 0 KARAMBIT w_knifect 6 0\n"
    "item 10 0 GUT w_knifect 6 0\n"
    "item 11 0 HUNTSMAN w_knifect 6 0\n"
    "item 29 0 XM1014 w_ak47 1 0\n"
    "item 30 0 XM1014X w_ak47 1 0\n"
    "item 35 0 SCARSSR w_ak47 4 0\n"
    "item 36 0 SCARSSRX w_ak47 4 0\n";

// One inventory entry of message 14.
struct Entry {
    // The kind picks what the entry adds: 0 a bundle record (type 10), 1 a weapon skin (type 2), 2
    // a case (type 3). So {900, 1, 1} shows up in the item list as "2:1:900".
    int uid, kind, item;
    std::string sign = "sig";
};

// Writes each item as type:id:uid in list order, so that one comparison catches a wrong item, a
// wrong position and a duplicate.
std::vector<std::string> Describe(const std::vector<std::shared_ptr<GameClass::InvItem>>& list) {
    std::vector<std::string> out;
    for (const auto& it : list)
        out.push_back(std::to_string(it->type) + ":" + std::to_string(it->id) + ":" +
                      std::to_string(it->uid));
    return out;
}

// Stacks as the uids of their items, in order.
std::vector<std::vector<int>> Stacks() {
    std::vector<std::vector<int>> out;
    for (const auto& s : GUIInv::invstacklist) {
        out.emplace_back();
        for (const auto& it : s->itemlist) out.back().push_back(it->uid);
    }
    return out;
}

// The built-in weapons of the catalogue above and the two first character skins.
const std::vector<std::string> kDefaults = {"0:1:777",  "0:2:777", "0:29:777",
                                            "0:35:777", "1:0:777", "1:1:777"};

// The first list is taken by value, so kDefaults itself is not changed.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives each test a small catalogue, four skins in two cases and a MasterClient without a
// connection. A test writes a message through Deliver, the client's own dispatcher reads it, and
// the checks then look at GUIInv's static lists.
class InventoryModel : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Lang::Load("en");
        Items::Load(kCatalogue);
        // Case 15: two of rarity 1 and one of rarity 3; case 14: one of rarity 1.
        WSkin::LoadSkin(1, "w_ak47_bloodstrike", 15, 1);
        WSkin::LoadSkin(2, "w_m4a4_portal", 15, 1);
        WSkin::LoadSkin(3, "w_ak47_oni", 15, 3);
        WSkin::LoadSkin(4, "w_m4a4_mramor", 14, 1);
        // Comes after the skins, since case contents are gathered from the skin table.
        Case::Load();
        core = GameObject::Create("Core");
        mc = core->AddComponent<MasterClient>();
    }
    void TearDown() override {
        // Goes before the base teardown, and takes along any component a test has added to the
        // same object.
        if (core) Object::DestroyImmediate(core.get());
        EngineFixture::TearDown();
    }

    // Builds a real message with the NET writer, copies it into the client's receive buffer and
    // calls the receive handler directly, so no socket is involved. A failed assertion here leaves
    // only this function; the test itself carries on.
    void Deliver(uint8_t id, const std::function<void()>& payload) {
        NET::BEGIN_WRITE(MasterClient::kMarker, id);
        payload();
        NET::END_WRITE();
        ASSERT_FALSE(NET::WRITE_ERROR());
        auto data = NET::WRITE_DATA();
        // Only the first WRITE_LEN bytes belong to this message, so the copy stops there.
        mc->cl->buffer.assign(data.begin(), data.begin() + NET::WRITE_LEN());
        mc->cl->len = NET::WRITE_LEN();
        mc->OnRecvPacket();
    }
    // Sends one message per entry, in order, so each entry meets the state the ones before it left
    // behind.
    void Items14(const std::vector<Entry>& entries) {
        for (const Entry& e : entries)
            Deliver(14, [&e] {
                NET::WRITE_LONG(e.uid);
                NET::WRITE_BYTE(e.kind);
                NET::WRITE_BYTE(e.item);
                NET::WRITE_STRING(e.sign);
            });
    }
    // Message 10 carries one level byte for each weapon id from 0 to 79, then a key string.
    void Levels(const std::function<int(int)>& level) {
        Deliver(10, [&level] {
            for (int i = 0; i < 80; ++i) NET::WRITE_BYTE(level(i));
            NET::WRITE_STRING("lvkey");
        });
    }
    // Returns the inventory, the account and the stored preferences to a blank state between the
    // rows of one test. The catalogue, skins and cases stay loaded.
    static void Fresh() {
        GUIInv::ResetStatic();
        Main::gid = 0;
        Main::prime = Main::bundle0 = Main::bundle1 = Main::bundle2 = Main::bundle3 = 0;
        Prefs::DeleteAll();
    }

    Ref<GameObject> core;
    MasterClient* mc = nullptr;
};

// An entry with uid 0 and kind 0 is no item: it starts the list over.
const Entry kRestart{0, 0, 0};

TEST_F(InventoryModel, InventorySequencesEndWithTheListsTheyDescribe) {
    struct Row {
        const char* name;
        int gid;
        std::vector<Entry> entries;
        std::vector<std::string> items;
        std::vector<std::string> bundles;
        std::vector<std::vector<int>> stacks;
    };
    const std::vector<std::string> karambit = {"0:9:777"};
    // In the second-restart row, account 812 gets the knife with the defaults, then bundle 0 adds
    // character skins 2 and 3 and bundle 2 adds 6 and 7. The last restart removes skin 900 and
    // case 901 but keeps all of those, and skin 902 then starts the only stack. Bundle 9 in a
    // later row shows that an unknown bundle is still recorded, though it brings no items. In the
    // stacking row, 900 and 903 share rarity 1 but come from cases 15 and 14, so they stay apart.
    const Row cases[] = {
        {"a restart with a sign still restarts",
         812,
         {{900, 1, 1}, {0, 0, 0, "not empty"}},
         Plus(kDefaults, karambit),
         {},
         {}},
        {"the last starter account gets the premium knife",
         27500,
         {kRestart},
         Plus(kDefaults, karambit),
         {},
         {}},
        {"the next account does not", 27501, {kRestart}, kDefaults, {}, {}},
        {"no account does not", 0, {kRestart}, kDefaults, {}, {}},
        {"a negative account does not", -1, {kRestart}, kDefaults, {}, {}},
        {"premium gives the knife to any account",
         27501,
         {kRestart, {31, 0, 0, "P"}},
         Plus(kDefaults, {"1:2:777", "1:3:777", "0:9:777"}),
         {"10:0:31"},
         {}},
        {"a second restart drops skins and cases only, and never doubles the defaults",
         812,
         {kRestart, {31, 0, 0, "P"}, {900, 1, 1}, {901, 2, 4}, {32, 0, 2, "B"}, kRestart, {902, 1, 2}},
         Plus(kDefaults, {"0:9:777", "1:2:777", "1:3:777", "1:6:777", "1:7:777", "2:2:902"}),
         {"10:0:31", "10:2:32"},
         {{902}}},
        {"skins stack by the first item's case and rarity, in arrival order",
         27501,
         {kRestart, {900, 1, 1}, {901, 1, 3}, {902, 1, 2}, {903, 1, 4}, {904, 1, 1}},
         Plus(kDefaults, {"2:1:900", "2:3:901", "2:2:902", "2:4:903", "2:1:904"}),
         {},
         {{900, 902, 904}, {901}, {903}}},
        {"a bundle record the server sends again is kept once; restarts keep them",
         27501,
         {{31, 0, 0, "P"}, {31, 0, 0, "P"}, {32, 0, 0, "P"}, {33, 0, 9}, kRestart},
         Plus({"1:2:777", "1:3:777", "0:9:777"}, kDefaults),
         {"10:0:31", "10:0:32", "10:9:33"},
         {}},
        {"unknown kinds and skins are left out, unknown cases are kept",
         27501,
         {kRestart, {900, 5, 1}, {901, 1, 200}, {902, 2, 200}, {903, 2, 15}},
         Plus(kDefaults, {"3:200:902", "3:15:903"}),
         {},
         {}},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to run before the account is set, because it puts the gid back to 0.
        Fresh();
        Main::gid = c.gid;
        Items14(c.entries);
        EXPECT_EQ(Describe(GUIInv::invitemlist), c.items);
        EXPECT_EQ(Describe(GUIInv::invbundlelist), c.bundles);
        EXPECT_EQ(Stacks(), c.stacks);
    }
}

TEST_F(InventoryModel, StacksCarryTheirRarityAndCaseKind) {
    Main::gid = 27501;
    Items14({kRestart, {900, 1, 3}, {901, 1, 4}});
    ASSERT_EQ(GUIInv::invstacklist.size(), 2u);
    EXPECT_EQ(GUIInv::invstacklist[0]->rar, 3);
    // Despite its name, the stack's caseid holds the case kind itself and not its number.
    EXPECT_EQ(GUIInv::invstacklist[0]->caseid, Case::GetCase(15));
    EXPECT_EQ(GUIInv::invstacklist[1]->caseid, Case::GetCase(14));
    // A skin stands for its weapon.
    auto skin = GUIInv::GetItem(1, 3);
    ASSERT_TRUE(skin);
    ASSERT_TRUE(skin->info);
    // Skin 3 is an AK47 skin, so its info is that of weapon 1.
    EXPECT_EQ(skin->info->id, 1);
}

TEST_F(InventoryModel, StoredAttachmentsAreReadOnceUnderTheAccountAfterSignIn) {
    // Before sign-in the built-in weapons read the keys of account 0.
    Prefs::SetInt("qv_inv_1_0_0", 7);
    // The keys read weapon, slot, account: this one is slot 0 of weapon 1 for account 812, and the
    // next is slot 4.
    Prefs::SetInt("qv_inv_1_0_812", 51);
    Prefs::SetInt("qv_inv_1_4_812", 60);
    GUIInv::AddDefaultItems();
    auto ak = GUIInv::GetItem(0, 1);
    ASSERT_TRUE(ak && ak->attcfg);
    EXPECT_EQ(ak->attcfg->aid[0], 7);
    // The record has been filled, but not yet for a signed-in account, so a later read may still
    // replace its values.
    EXPECT_FALSE(ak->svauth);

    Main::gid = 812;
    // The AK47 is already listed, so the restart adds no second one; it reads the attachments
    // again under account 812, and 7 gives way to 51.
    Items14({kRestart});
    EXPECT_EQ(ak->attcfg->aid[0], 51);
    EXPECT_EQ(ak->attcfg->aid[4], 60);
    EXPECT_TRUE(ak->svauth);

    // Later duplicates leave the record alone, whatever the store says now.
    Prefs::SetInt("qv_inv_1_0_812", 52);
    // Holding the record itself lets the check below notice a replacement even if the new one had
    // equal values.
    auto kept = ak->attcfg;
    Items14({kRestart});
    EXPECT_EQ(ak->attcfg, kept);
    EXPECT_EQ(ak->attcfg->aid[0], 51);
    EXPECT_EQ(std::count_if(GUIInv::invitemlist.begin(), GUIInv::invitemlist.end(),
                            [](const auto& it) { return it->type == 0 && it->id == 1; }),
              1);
}

TEST_F(InventoryModel, UnlockedWeaponByStoredLevel) {
    struct Row {
        int gid, wid;
        int level;  // -1: no level stored
        int variant;
    };
    // Some weapons keep their variant past the level that first gives it: 35 yields 36 at both 12
    // and 13. Others answer at one level only: 29 yields 30 at 6, but nothing at 5 or 7. Weapon 3
    // has no variant at level 10. Account 0 is refused even at the right level, while a negative
    // account is not.
    const Row cases[] = {
        {812, 35, 12, 36}, {812, 35, 13, 36}, {812, 35, 11, -1}, {812, 37, 8, 38}, {812, 37, 30, 38},
        {812, 29, 6, 30},  {812, 29, 7, -1},  {812, 29, 5, -1},  {812, 1, 15, 32}, {812, 1, 16, -1},
        {812, 54, 11, 53}, {812, 56, 9, 55},  {812, 61, 7, 62},  {812, 3, 10, -1}, {812, 29, -1, -1},
        {0, 29, 6, -1},    {-4, 29, 6, 30},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(testing::Message() << "gid " << c.gid << " weapon " << c.wid << " level " << c.level);
        // Each row sees only its own level, so the row with level -1 really tests a missing key.
        Prefs::DeleteAll();
        Main::gid = c.gid;
        if (c.level >= 0)
            Prefs::SetInt("qv_inv_wp_" + std::to_string(c.wid) + "_" + std::to_string(c.gid), c.level);
        EXPECT_EQ(GUIInv::GetUnlockedWeapon(c.wid), c.variant);
    }
}

TEST_F(InventoryModel, WeaponLevelsUnlockVariantsOnlyWithAnAccount) {
    // Level 6 gives weapon 29 its variant 30, and level 14 gives weapon 35 its variant 36.
    auto levels = [](int i) { return i == 29 ? 6 : i == 35 ? 14 : 0; };
    GUIInv::AddDefaultItems();
    // With gid 0 the levels still reach the wp array, but nothing is stored and no variant is
    // added.
    Levels(levels);
    EXPECT_TRUE(GUIInv::wpload);
    EXPECT_FALSE(GUIInv::wplock);
    EXPECT_EQ(GUIInv::wp[35], 14);
    EXPECT_FALSE(Prefs::HasKey("qv_inv_wp_29_0")) << "no keys without an account";
    EXPECT_FALSE(GUIInv::GetItem(0, 30));

    Main::gid = 812;
    // Set by hand so that the check after the message proves the message clears it.
    GUIInv::wplock = true;
    Levels(levels);
    EXPECT_FALSE(GUIInv::wplock);
    // Weapon 79 is the last of the 80 levels. The default of -1 tells a stored 0 from a key that
    // was never written.
    EXPECT_EQ(Prefs::GetInt("qv_inv_wp_79_812", -1), 0);
    EXPECT_EQ(Prefs::GetString("qv_inv_wp_key_812"), "lvkey");
    EXPECT_EQ(Describe(GUIInv::invitemlist), Plus(kDefaults, {"0:30:777", "0:36:777"}));
    EXPECT_TRUE(GUIInv::GetItem(0, 30)->IsUnlockable);
    EXPECT_FALSE(GUIInv::GetItem(0, 29)->IsUnlockable);

    // Again (as the buy menu does): nothing doubles.
    GUIInv::AddUWeapons(false);
    EXPECT_EQ(GUIInv::invitemlist.size(), kDefaults.size() + 2);
}

TEST_F(InventoryModel, SkinChoiceIsRecordedEvenWhenNotOwned) {
    Main::gid = 812;
    Items14({kRestart, {900, 1, 1}});
    auto ak = GUIInv::GetItem(0, 1);
    ASSERT_TRUE(ak);

    // With no choice stored the result is null, yet the call still creates the weapon's skin
    // record, with skin id 0.
    EXPECT_EQ(GUIInv::GetItemSkin(ak.get()), nullptr);
    ASSERT_TRUE(ak->skincfg);
    EXPECT_EQ(ak->skincfg->skinid, 0);

    Prefs::SetInt("qvx_inv_weaponskin_wid1_812", 3);  // a skin the player does not own
    // The choice goes into the record before ownership matters, so the record says 3 although no
    // item comes back.
    EXPECT_EQ(GUIInv::GetItemSkin(ak.get()), nullptr);
    EXPECT_EQ(ak->skincfg->skinid, 3);

    Prefs::SetInt("qvx_inv_weaponskin_wid1_812", 1);
    EXPECT_EQ(GUIInv::GetItemSkin(ak.get()), GUIInv::GetItem(1, 1));

    // A skin item stands for its weapon, so its chosen skin is the weapon's.
    auto skin = GUIInv::GetItem(1, 1);
    EXPECT_EQ(GUIInv::GetItemSkin(skin.get()), skin);
    // A character skin built by hand has no weapon info, so there is nothing to look up a choice
    // for.
    GameClass::InvItem bare(1, 0, 777, 1, "_", -1);
    EXPECT_EQ(GUIInv::GetItemSkin(&bare), nullptr);
    EXPECT_FALSE(bare.skincfg) << "no weapon, no record";
    EXPECT_EQ(GUIInv::GetItemSkin(nullptr), nullptr);
}

TEST_F(InventoryModel, LookupsByCategory) {
    Main::gid = 812;
    Items14({kRestart, {900, 1, 2}, {901, 1, 1}, {902, 1, 4}});
    EXPECT_EQ(GUIInv::GetItemWeapon(0, 2), GUIInv::GetItem(0, 2));
    // Category 1 searches the weapon skins by the weapon they belong to. Both 900 and 902 are M4A4
    // skins, and the earlier one wins.
    auto m4skin = GUIInv::GetItemWeapon(1, 2);
    ASSERT_TRUE(m4skin);
    EXPECT_EQ(m4skin->uid, 900) << "the first owned skin of that weapon, not the weapon";
    EXPECT_EQ(GUIInv::GetItemWeapon(1, 1)->uid, 901);
    EXPECT_EQ(GUIInv::GetItemWeapon(2, 2), nullptr);
    EXPECT_EQ(GUIInv::GetItemWeapon(-1, 0), nullptr);
    // Category -1 means the character skins, whose type is 1; category 1 means weapon skins, whose
    // type is 2. The two numberings must not be mixed up.
    EXPECT_EQ(GUIInv::GetItem(-1, 1)->type, 1);
}

TEST_F(InventoryModel, DisplayNames) {
    struct Row {
        int type, id, uid;
        std::string name;
    };
    // A uid of 0 or below adds "[DEV]" to the names of weapon skins and known cases, but an
    // unknown case stays plain "ERROR_200" even with uid 0. Character skin 16 is past the named
    // ones and gives "_", and a bundle has no name at all.
    const Row cases[] = {
        {0, 1, 777, "AK-47"},
        {1, 3, 777, "HAZMAT"},
        {1, 15, 777, "R15"},
        {1, 16, 777, "_"},
        {2, 1, 900, "AK-47 BLOOD STRIKE"},
        {2, 1, 0, "AK-47 BLOOD STRIKE[DEV]"},
        {3, 15, 901, "SCARY CASE"},
        {3, 15, -1, "SCARY CASE[DEV]"},
        {3, 16, 901, "ERROR_16"},
        {3, 200, 0, "ERROR_200"},
        {10, 0, 31, ""},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        GameClass::InvItem item(c.type, c.id, c.uid, 0, "_", 0);
        // A weapon's name is reached through its info, which an item made by hand lacks; the other
        // types are named from their ids.
        if (c.type == 0) item.info = Items::iteminfo[1];
        EXPECT_EQ(GUIInv::GetItemName(&item), c.name);
    }
    // A case content item carries the built-in uid, so its name never says "[DEV]".
    auto content = Case::GetCase(15)->GetItem(1);
    ASSERT_TRUE(content);
    EXPECT_EQ(GUIInv::GetItemName(content.get()), "AK-47 BLOOD STRIKE");
}

// The item-data frames (58) a scripted game server reads within a short wait, as "uid:id".
std::vector<std::string> ItemFrames(testsupport::ScriptedTcpPeer& peer) {
    std::vector<std::string> out;
    // Reads until a wait passes with no frame, skipping frames whose second byte is another
    // message id.
    while (auto f = peer.ReceiveFrame(200)) {
        if (f->size() < 9 || (*f)[1] != 58) continue;
        // The uid is sent lowest byte first, so 31 arrives as 31, 0, 0, 0.
        const int uid = (*f)[4] | ((*f)[5] << 8) | ((*f)[6] << 16) | ((*f)[7] << 24);
        out.push_back(std::to_string(uid) + ":" + std::to_string((*f)[9]));
    }
    return out;
}

TEST_F(InventoryModel, BundleRecordsGoOncePerGameServerConnection) {
    Client* client = core->AddComponent<Client>();
    ASSERT_EQ(Client::cs, client);
    Main::gid = 812;
    Items14({kRestart, {31, 0, 0, "P"}, {32, 0, 1, "S"}});
    auto prime = GUIInv::GetBundle(0, 0);
    ASSERT_TRUE(prime);
    EXPECT_EQ(prime->uid, 31);
    EXPECT_EQ(prime->sign, "P");
    EXPECT_EQ(prime->menu, -1);
    EXPECT_EQ(GUIInv::GetBundle(0, 3), nullptr);
    // Uid 31 is already recorded, and a repeated record is refused with null.
    EXPECT_EQ(GUIInv::AddBundleItem(10, 31, 0, 0, "P"), nullptr);

    testsupport::ScriptedTcpPeer game;
    client->Set("127.0.0.1", game.Port());
    client->Connect();
    ASSERT_TRUE(game.Accept());
    // Sending marks 31 and 32 as sent, which is why the next call sends only 33.
    GUIInv::SendBundles();
    EXPECT_EQ(ItemFrames(game), (std::vector<std::string>{"31:0", "32:1"}));
    // A bundle bought after the first send goes with the next one; the others do not go again.
    Items14({{33, 0, 2, "W"}});
    GUIInv::SendBundles();
    EXPECT_EQ(ItemFrames(game), (std::vector<std::string>{"33:2"}));

    // The next game-server connection clears every mark, of items and their records too.
    auto ak = GUIInv::GetItem(0, 1);
    ASSERT_TRUE(ak && ak->attcfg);
    // The marks are set by hand, since this test never sends the weapon, so that the reconnect has
    // something to clear.
    ak->gamesend = true;
    ak->attcfg->gamesend = true;
    // Called for its side effect: it creates the skin record that the next line writes to.
    GUIInv::GetItemSkin(ak.get());
    ak->skincfg->gamesend = true;
    client->Connect();
    ASSERT_TRUE(game.Accept());
    EXPECT_FALSE(ak->gamesend);
    EXPECT_FALSE(ak->attcfg->gamesend);
    EXPECT_FALSE(ak->skincfg->gamesend);
    GUIInv::SendBundles();
    EXPECT_EQ(ItemFrames(game), (std::vector<std::string>{"31:0", "32:1", "33:2"}));
}

TEST_F(InventoryModel, TheComponentAddsTheBuiltInItemsOnItsFirstFrame) {
    GameObject* gui = GameObject::Create("GUI");
    auto* inv = gui->AddComponent<GUIInv>();
    EXPECT_EQ(GUIInv::cs, inv);
    // Adding the component alone fills nothing; the items arrive with the first step. No account
    // is set, so the list has no premium knife.
    EXPECT_TRUE(GUIInv::invitemlist.empty());
    Step();
    EXPECT_EQ(Describe(GUIInv::invitemlist), kDefaults);
    Object::DestroyImmediate(gui);
    EXPECT_EQ(GUIInv::cs, nullptr);
}

}  // namespace
