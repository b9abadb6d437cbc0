// A match that has just ended: players in the table, the scoreboard's ranking copied into the end
// rows, and (with MakeEnd) the end screens on a menu-map level object with a menu camera.
#pragma once

#include <string>

#include "core/BaseItemInfo.h"
#include "core/Game.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "engine/render/Camera.h"
#include "hud/MatchScreens.h"
#include "hud/UIGameEnd.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/hud/HudFixture.h"
#include "world/Map.h"

namespace hudtest {

class GameEndFixture : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        PLH::player.fill(nullptr);
        Controll::localid = -1;
        Main::gid = 0;
        Main::prime = 0;
        Map::mapname = "map_vornmenu";
        for (int id : {1, 33, 40}) {
            auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "item" + std::to_string(id));
            // A bare model for the hands to hold.
            GameObject* model = GameObject::Create("model_item" + std::to_string(id));
            model->SetActive(false);
            it->pgo = model;
            Items::iteminfo[static_cast<size_t>(id)] = it;
        }
        camera = GameObject::Create("MenuCamera");
        Main::goMenuCamera = camera;
        Main::camMenuCamera = camera->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        PLH::player.fill(nullptr);
        for (int id : {1, 33, 40}) Items::iteminfo[static_cast<size_t>(id)].reset();
        Main::goMenuCamera = nullptr;
        Main::camMenuCamera = nullptr;
        HudFixture::TearDown();
    }

    static GameClass::PlayerData* Add(int slot, int team, int frags, int skin = 0, bool local = false) {
        auto p = std::make_shared<GameClass::PlayerData>();
        p->playername = "P" + std::to_string(slot);
        p->team = team;
        p->frags = frags;
        p->skin = skin;
        p->localplayer = local;
        if (local) Controll::localid = slot;
        PLH::player[static_cast<size_t>(slot)] = p;
        return p.get();
    }
    // The game-end handler's order: rank, copy, hide.
    static void Rank() {
        HUDScore::SetActive(true);
        GameEnd::SetData();
        HUDScore::SetActive(false);
    }
    // The menu map's level object gets the end screens.
    GameEnd* MakeEnd() {
        world = GameObject::Create("solid_group_world");
        GameEnd* end = world->AddComponent<GameEnd>();
        Step();
        return end;
    }

    Ref<GameObject> camera, world;
};

}  // namespace hudtest
