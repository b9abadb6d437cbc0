// Test fixture of the scene-map loader: a headless engine with the persistent roots the loader
// works with, the player templates and two catalogue items.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/render/Camera.h"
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
        AddRecords();
        MakeRoots();
    }

    // The player templates and the catalogue items the loader reads.
    static void AddRecords() {
        PLH::pgoPlayer = {Template::Load("player/prefab/player_w_sas_prefab"),
                          Template::Load("player/prefab/player_w_ter_prefab")};
        for (int id : {1, 33}) {
            auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "item" + std::to_string(id));
            // A bare model for the menu character's hands.
            GameObject* model = GameObject::Create("model_" + it->codename);
            model->SetActive(false);
            Object::DontDestroyOnLoad(model);
            it->pgo = model;
            Items::iteminfo[static_cast<size_t>(id)] = it;
        }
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
    // Frames until the loader's scene load is over (and one more for the hand-over).
    void StepUntilLoaded() {
        for (int i = 0; i < 20 && map->loading(); ++i) Step();
        ASSERT_FALSE(map->loading());
    }

    GameObject* Find(const char* name) { return GameObject::Find(name, true); }

    Map* map = nullptr;
};

}  // namespace maptest
