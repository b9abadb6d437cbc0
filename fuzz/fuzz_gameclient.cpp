// Fuzzes the game client's dispatch: a game frame of any id, length and payload handed to it as the
// transport's current frame or as a recorded demo frame, with the recorder taking copies. A small
// match stands ready for every input (three players, one of them local, a bot slot, catalogue items,
// the HUD root and the local weapon controller), so that the match handlers reach their receivers.
// Input: byte 0 chooses the entry (bit 0: demo playback), the world (bit 1: voxel) and the edition
// (bit 2: web); the rest is the frame. No connection is made: the server list is empty, so a full
// server retries nothing, and answers to the server go nowhere.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzLoopback.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "menus/GUIPlay.h"
#include "net/Client.h"
#include "net/DemoRec.h"
#include "world/VoxelMap.h"

namespace {

struct Match {
    Client* client = nullptr;
    engine::GameObject* hud = nullptr;
    engine::GameObject* shooter = nullptr;
};

Match& Ready() {
    fuzzsupport::HeadlessEngine("fuzz_gameclient");
    static Match m = [] {
        Match r;
        r.client = engine::GameObject::Create("Core")->AddComponent<Client>();
        r.hud = engine::GameObject::Create("HUD");
        r.shooter = engine::GameObject::Create("Shooter");
        r.shooter->AddComponent<Shooter>();
        for (int id : {0, 1, 6, 7, 8, 9, 70}) {
            auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "item");
            it->subid = id % 10;
            Items::iteminfo[id] = it;
        }
        return r;
    }();
    return m;
}

// The end of the frame runs, then everything an input made goes (the voxel world a map message
// made too), so that inputs do not pile up objects or depend on each other.
void Tidy(Match& m) {
    fuzzsupport::EndOfFrame();
    fuzzsupport::DestroyRootsExcept({m.client->gameObject(), m.hud, m.shooter});
    std::vector<engine::Component*> ladders;
    for (auto& c : m.hud->components())
        if (c.get() != m.hud->transform()) ladders.push_back(c.get());
    for (engine::Component* c : ladders) engine::Object::DestroyImmediate(c);
    PLH::player.fill(nullptr);
    PLH::entdynamic.clear();
    VoxelMap::Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size - 1 > 65535) return 0;
    Match& m = Ready();
    GUIPlay::srvlist.clear();
    DemoRec::active = true;
    DemoRec::record = true;
    DemoRec::plist.clear();
    Controll::voxelplayer = (data[0] & 2) != 0;
    Main::lumo = (data[0] & 4) != 0;
    Main::goHUD = m.hud;
    Controll::localid = 1;
    PLH::Add(0, "a", 0, 10, 0, 0, 0);
    PLH::Add(1, "b", 1, 11, 0, 1, 0);
    PLH::Add(2, "c", 2, 12, 0, 3, 0);

    std::span<const uint8_t> frame(data + 1, size - 1);
    if (data[0] & 1) {
        DemoRec::play = true;
        m.client->UpdateDemo(frame, static_cast<int>(frame.size()));
        DemoRec::play = false;
    } else {
        m.client->cl->buffer.assign(frame.begin(), frame.end());
        m.client->cl->len = static_cast<int>(frame.size());
        m.client->OnRecvPacket();
    }
    Tidy(m);
    return 0;
}
