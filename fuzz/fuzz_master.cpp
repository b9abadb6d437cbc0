// Fuzzes the readers of the master connection: a master frame of any id and payload handed to the
// master client's dispatcher with every screen its answers reach present (login answer, credentials,
// stop, check answer, server lists, statistics, money, weapon levels, inventory, shop, cases,
// crafting, regions, user-hosted servers, events, game modes, account status, ignored ids), and a
// stored text opened by the key store.
// Input: byte 0 chooses the reader (even: the frame, odd: the stored text); the rest is its bytes.
// The lists and records the answers fill are emptied before each frame, so inputs stay independent.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/DataPack.h"
#include "core/Main.h"
#include "engine/io/KeyStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzLoopback.h"
#include "inventory/GUICraftSkin.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevCase.h"
#include "inventory/GUIShop.h"
#include "menus/GUIChangeName.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIPlay.h"
#include "menus/UIAccount.h"
#include "menus/UIHomeMoneyStats.h"
#include "net/MasterClient.h"
#include "social/GUIDevEventsDate.h"

namespace {

MasterClient* Client() {
    fuzzsupport::HeadlessEngine("fuzz_master");
    static MasterClient* mc = [] {
        GameObject* core = engine::GameObject::Create("Core");
        Main::goCore = core;
        auto* m = core->AddComponent<MasterClient>();
        GameObject* gui = engine::GameObject::Create("GUI");
        gui->AddComponent<GUIHome>();
        gui->AddComponent<GUIPlay>();
        auto* shop = gui->AddComponent<GUIShop>();
        shop->goDone = engine::GameObject::Create("Done");
        gui->AddComponent<GUIMain>()->PostAwake();
        gui->AddComponent<GUIChangeName>();
        // The account panel removes its own object when it goes, so it has one of its own.
        engine::GameObject::Create("AccountMenu")->AddComponent<UIAccount>();
        gui->AddComponent<UIHomeMoneyStats>();
        gui->AddComponent<GUICraftSkin>();
        gui->AddComponent<GUIPrevCase>();
        gui->AddComponent<GUIDevEventsDate>();
        return m;
    }();
    return mc;
}

void ResetRecords() {
    GUIPlay::srvlist.clear();
    GUIInv::invitemlist.clear();
    GUIInv::invbundlelist.clear();
    if (GUIPlay::cs) GUIPlay::cs->gamemodelist.clear();
    if (GUIDevEventsDate::cs) GUIDevEventsDate::cs->eventDay = {};
    Main::gid = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    MasterClient* mc = Client();
    if (data[0] % 2 == 1) {
        engine::KeyStore::Unprotect(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1),
                                    "qvx_auth_key");
        return 0;
    }
    if (size - 1 < 2 || size - 1 > 65535) return 0;
    ResetRecords();
    mc->cl->buffer.assign(data + 1, data + size);
    mc->cl->buffer[0] = MasterClient::kMarker;
    mc->cl->len = static_cast<int>(size - 1);
    mc->dc = false;
    mc->OnRecvPacket();
    return 0;
}
