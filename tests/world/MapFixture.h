// Test fixture of the scene-map loader: a headless engine with the persistent roots the loader
// works with and the match state it reads reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/BaseItemInfo.h"
#include "core/Game.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "hud/MatchScreens.h"
#include "match/CamChanger.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "tests/support/EngineFixture.h"
#include "world/Map.h"

namespace maptest {

inline bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    return (a - b).magnitude() < eps;
}

inline bool Same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

class MapLoader : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetStatics();
        MakeRoots();
    }

    // The persistent roots the loader works with: its own object, the menu camera, the play
    // canvases and the menu image.
    void MakeRoots() {
        LoadSceneJson(R"({"objects": [
            {"name": "Core", "components": [{"type": "Map"}]},
            {"name": "MenuCamera", "components": [{"type": "Camera"}]},
            {"name": "Canvas", "active": false},
            {"name": "CanvasCrosshair", "active": false},
            {"name": "MenuImage", "components": [{"type": "Image"}]}]})",
                      "start");
        for (const char* root : {"Core", "MenuCamera", "Canvas", "CanvasCrosshair", "MenuImage"})
            Object::DontDestroyOnLoad(GameObject::Find(root, true));
        Main::goMenuCamera = GameObject::Find("MenuCamera");
        Main::camMenuCamera = Main::goMenuCamera->GetComponent<engine::Camera>();
        Main::goCanvas = GameObject::Find("Canvas", true);
        Main::goCanvasCrosshair = GameObject::Find("CanvasCrosshair", true);
        Main::goMenuImage = GameObject::Find("MenuImage");
        map = Map::cs;
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ResetStatics();
    }

    static void ResetStatics() {
        Controll::voxelplayer = false;
        Controll::active = false;
        Controll::fov = 50.0f;
        Controll::spawnpos = Vector3::zero();
        Controll::spawnrot = 0.0f;
        ControllTouch::active = false;
        CamChanger::current = GameCamera::None;
        GUITeam::show = false;
        Main::NewAsyncSceneLoading = false;
        Main::gid = 0;
        Main::goMenuCamera = nullptr;
        Main::camMenuCamera = nullptr;
        Main::goCanvas = nullptr;
        Main::goCanvasCrosshair = nullptr;
        Main::goMenuImage = nullptr;
        Game::theme = 0;
        Game::shaderquality = 0;
        Game::menumap = "map_vornmenu";
        Map::mapname.clear();
        Map::isMenuLoading = false;
        engine::RenderSettings::skybox = nullptr;
        PLH::player = {};
        PLH::pgoPlayer = {Template::Load("player/prefab/player_w_sas_prefab"),
                          Template::Load("player/prefab/player_w_ter_prefab")};
        for (auto& item : Items::iteminfo) item.reset();
        Items::iteminfo[1] = std::make_shared<GameClass::BaseItemInfo>(1, 0, "item1");
        Items::iteminfo[33] = std::make_shared<GameClass::BaseItemInfo>(33, 0, "item33");
    }

    // Frames until the loader's scene load is over (and one more for the hand-over).
    void StepUntilLoaded() {
        for (int i = 0; i < 20 && map->loading(); ++i) Step();
        ASSERT_FALSE(map->loading());
    }

    GameObject* Find(const char* name) { return GameObject::Find(name, true); }

    Map* map = nullptr;
};

}  // namespace maptest
