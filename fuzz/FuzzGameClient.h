// One input of the game client's fuzz target, from the small match it dispatches into to the
// reset after it: the match is made afresh for the input (the game client, the HUD root, the local
// weapon controller, catalogue items and three players, one of them local) and taken down through
// the game's own resets, the match exit of the menus and then every game static, with the world's
// objects gone in between, so that no input leaves objects, routines or state behind for the next.
// What the resets keep on purpose is the loaded body templates and the ragdoll templates made from
// them: templates, not scene objects, so no input finds or counts them. It runs on whatever engine
// is up: the fuzz target's, or a test's.
//
// Input: byte 0 chooses the entry (bit 0: demo playback), the world (bit 1: voxel) and the edition
// (bit 2: web); the rest is the frame. No connection is made: the server list is empty, so a full
// server retries nothing, and answers to the server go nowhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/GameStatics.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzEngine.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "menus/GUIMain.h"
#include "net/Client.h"
#include "net/DemoRec.h"

namespace fuzzsupport {

// Frames longer than this are not inputs: the length field cannot say so.
inline constexpr size_t kMaxGameFrame = 65535;

inline void GameClientInput(const uint8_t* data, size_t size) {
    if (size < 1 || size - 1 > kMaxGameFrame) return;
    Client* client = engine::GameObject::Create("Core")->AddComponent<Client>();
    engine::GameObject* hud = engine::GameObject::Create("HUD");
    engine::GameObject::Create("Shooter")->AddComponent<Shooter>();
    for (int id : {0, 1, 6, 7, 8, 9, 70}) {
        auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "item");
        it->subid = id % 10;
        Items::iteminfo[id] = it;
    }
    DemoRec::active = true;
    DemoRec::record = true;
    Controll::voxelplayer = (data[0] & 2) != 0;
    Main::lumo = (data[0] & 4) != 0;
    Main::goHUD = hud;
    Controll::localid = 1;
    PLH::Add(0, "a", 0, 10, 0, 0, 0);
    PLH::Add(1, "b", 1, 11, 0, 1, 0);
    PLH::Add(2, "c", 2, 12, 0, 3, 0);

    std::span<const uint8_t> frame(data + 1, size - 1);
    if (data[0] & 1) {
        DemoRec::play = true;
        client->UpdateDemo(frame, static_cast<int>(frame.size()));
        DemoRec::play = false;
    } else {
        client->cl->buffer.assign(frame.begin(), frame.end());
        client->cl->len = static_cast<int>(frame.size());
        client->OnRecvPacket();
    }

    // The way out of a match, as a player leaving it takes it; then the end of the frame, and
    // whatever is left goes with every static.
    GUIMain::GameClear();
    EndOfFrame();
    engine::World::Get().Clear();
    GameStatics::Reset();
}

}  // namespace fuzzsupport
