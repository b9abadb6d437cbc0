// The buy menu and the team choice as the start scene holds them: the HUD roots, the weapon canvas
// with the buy menu (past its one-second set-up), a small catalogue with the code names the menu
// looks up, and the game client on a persistent Core object for a scripted game server on
// 127.0.0.1.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BaseItemInfo.h"
#include "core/InvItem.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "hud/HUDWeapon.h"
#include "inventory/GUIInv.h"
#include "match/Controll.h"
#include "net/Client.h"
#include "tests/hud/HudFixture.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/support/ScriptedTcpPeer.h"

namespace buytest {

using gctest::Bytes;
using gctest::Frame;
using testsupport::ScriptedTcpPeer;

// The standard knives and grenades keep the ids the menu and the team choice name.
constexpr int kKnifeCT = 14, kKnifeT = 31, kHE = 64, kFlash = 65, kSmoke = 66;

inline std::shared_ptr<GameClass::BaseItemInfo> Item(int id, const std::string& code, int subid, int cost) {
    auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, code);
    it->subid = subid;
    it->cost = cost;
    it->localname = code;
    Items::iteminfo[static_cast<size_t>(id)] = it;
    return it;
}

// The main grid's weapons (ids from 100 up, rifles class 1, pistols class 0), the standard knives
// and grenades, and the account knives.
inline void Catalogue() {
    const char* rifles[] = {"M4A4",    "AK47",     "FAMAS", "GALIL",     "UMP",  "MP7",   "AUG", "SIG556",
                            "MP9",     "MAC10",    "P90",   "BIZON",     "M249", "NEGEV", "AWP", "SSCOUT",
                            "SCARSSR", "VINTOREZ", "MAG7",  "REMING870", "NOVA", "XM1014"};
    const char* pistols[] = {"USP", "GLOCK18", "DEAGLE", "FIVESEVEN", "TEC9", "SIGP250", "BERETTA92"};
    int id = 100;
    for (const char* n : rifles) Item(id++, n, 1, 2000);
    for (const char* n : pistols) Item(id++, n, 0, 500);
    Item(kKnifeCT, "KNIFECT", 6, 0);
    Item(kKnifeT, "KNIFETER", 6, 0);
    Item(kHE, "HEGRENADE", 8, 300);
    Item(kFlash, "FLASHGRENADE", 8, 200);
    Item(kSmoke, "SMOKEGRENADE", 8, 300);
    Item(3, "KARAMBIT", 6, 0);
    Item(68, "GUT", 6, 0);
    Item(90, "NAVAJA", 6, 0);
    Item(91, "HUNTSMAN", 6, 0);
}

inline std::shared_ptr<GameClass::InvItem> Owned(int id, int uid, const std::string& sign, bool attachments) {
    auto item = std::make_shared<GameClass::InvItem>(0, id, uid, 0, sign, 0);
    item->info = Items::iteminfo[static_cast<size_t>(id)];
    if (attachments) {
        item->attcfg = std::make_shared<GameClass::AttachConfig>();
        item->attcfg->aid = {1, 2, 3, 4, 5};
        item->attcfg->sign = "a" + std::to_string(id);
    }
    GUIInv::invitemlist.push_back(item);
    return item;
}

// A weapon skin entry (category 1) for the weapon `wid`.
inline std::shared_ptr<GameClass::InvItem> Skin(int skinid, int wid, int uid) {
    auto item = std::make_shared<GameClass::InvItem>(2, skinid, uid, 1, "s" + std::to_string(skinid), 1);
    item->info = Items::iteminfo[static_cast<size_t>(wid)];
    GUIInv::invitemlist.push_back(item);
    return item;
}

class BuyFixture : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        Items::iteminfo.fill(nullptr);
        // No transport ping: its clock stands still.
        BaseClient::SetRealTimeSource([] { return 0.0f; });
        GameObject* core = GameObject::Create("Core");
        Object::DontDestroyOnLoad(core);
        client = core->AddComponent<Client>();
    }

    // The weapon canvas from the start scene and the buy menu on a root of its own (on "HUD" in the scene),
    // past its set-up.
    HUDWeapon* MakeMenu() {
        auto text = engine::Resources::LoadText("scenes/start");
        if (!text) return nullptr;
        auto scene = engine::Json::parse(*text, nullptr, false);
        engine::Json roots = engine::Json::array();
        for (const auto& o : scene["objects"])
            if (o.value("name", "") == "CanvasWeapon") roots.push_back(o);
        engine::LoadContext ctx;
        auto built = engine::BuildObjects(roots, nullptr, &engine::World::Get().activeScene(), ctx);
        for (GameObject* go : built) Object::DontDestroyOnLoad(go);
        Main::goCanvasWeapon = GameObject::Find("CanvasWeapon", true);
        GameObject* host = GameObject::Create("BuyMenu");
        Object::DontDestroyOnLoad(host);
        host->AddComponent<HUDWeapon>();
        Run(1.1f);
        return HUDWeapon::cs;
    }

    // Connected and past the join message.
    void Open(ScriptedTcpPeer& peer) {
        client->Set("127.0.0.1", peer.Port());
        client->Connect();
        ASSERT_TRUE(client->isConnected());
        ASSERT_TRUE(peer.Accept());
        auto join = peer.ReceiveFrame();
        ASSERT_TRUE(join);
        ASSERT_EQ((*join)[1], 0);
    }

    // Every frame the peer receives within ms.
    static std::vector<Bytes> Received(ScriptedTcpPeer& peer, int ms = 150) {
        std::vector<Bytes> out;
        while (auto f = peer.ReceiveFrame(ms)) out.push_back(*f);
        return out;
    }

    Client* client = nullptr;
};

}  // namespace buytest
