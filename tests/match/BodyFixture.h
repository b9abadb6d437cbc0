// A headless engine with the player table's component, the damage and main canvases and the local
// slot 0, for the body, hit-box and ragdoll tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "combat/GOC.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/support/EngineFixture.h"

namespace bodytest {

class Bodies : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject::Create("Core")->AddComponent<PLH>();
        GameObject::Create("goc")->AddComponent<GOC>();  // ragdolls go through the timed list
        Main::goCanvas = Canvas("Canvas");
        Main::goCanvasDamage = Canvas("CanvasDamage");
        Controll::localid = 0;
    }

    static GameObject* Canvas(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Canvas>();
        return go;
    }

    // A player in the slot, spawned (shown) at the position unless it is the local player.
    static GameClass::PlayerData* Player(int id, int team, Vector3 at = Vector3(), int skin = -1) {
        PLH::Add(id, "P" + std::to_string(id), team, 100 + id, 0, skin < 0 ? team : skin, 0);
        PLH::Spawn(id, at.x, at.y, at.z, 0.0f);
        return PLH::Get(id);
    }

    // Root objects of the active and the kept scenes whose names start with the prefix.
    static int CountRoots(const std::string& prefix) {
        int n = 0;
        for (auto* scene : {&engine::SceneManager::GetActiveScene(), &engine::World::Get().persistentScene()})
            for (GameObject* go : scene->GetRootGameObjects())
                if (go->name.rfind(prefix, 0) == 0 && !go->IsDestroyPending()) ++n;
        return n;
    }
    static GameObject* FirstRoot(const std::string& prefix) {
        for (auto* scene : {&engine::SceneManager::GetActiveScene(), &engine::World::Get().persistentScene()})
            for (GameObject* go : scene->GetRootGameObjects())
                if (go->name.rfind(prefix, 0) == 0 && !go->IsDestroyPending()) return go;
        return nullptr;
    }
};

}  // namespace bodytest
