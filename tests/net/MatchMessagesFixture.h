// The fixture of the match message tests: a game client whose frames go straight to its dispatch,
// with helpers for players and coordinate fields.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "engine/scene/SceneManager.h"
#include "match/PLH.h"
#include "tests/net/GameClientTestUtil.h"

namespace matchtest {

class MatchMessages : public gctest::GameClientFixture {
protected:
    // Hands the frame to the dispatch as the transport's current frame.
    void Dispatch(const gctest::Frame& f) { Dispatch(f.b); }
    void Dispatch(const gctest::Bytes& b) {
        client->cl->buffer = b;
        client->cl->len = static_cast<int>(b.size());
        client->OnRecvPacket();
    }

    GameClass::PlayerData* AddPlayer(int id, int team, const std::string& name = "P") {
        PLH::Add(id, name, team, 100 + id, 0, team, 0);
        return PLH::Get(id);
    }
    // A held weapon, so that the player can shoot.
    static void Arm(GameClass::PlayerData* p) {
        p->currwpn = std::make_shared<GameClass::PlayerWeaponObject>(0, 0, nullptr);
    }
    // The root object whose entity component of type T has the uid.
    template <typename T>
    static GameObject* Entity(int uid) {
        for (GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (auto* e = go->GetComponent<T>(); e && e->uid == uid) return go;
        return nullptr;
    }
    // The catalogue's bomb (item 63) with a small model, as planted bombs need.
    static void BombItem() {
        auto it = std::make_shared<GameClass::BaseItemInfo>(63, 0, "bomb");
        GameObject* model = GameObject::Create("bomb_model");
        model->SetActive(false);
        it->pgo = model;
        Items::iteminfo[63] = it;
    }
    bool Logged(std::string_view text) const { return EngineFixture::Logged(std::string(text)); }
};

// Little-endian u16 of a coordinate field.
inline gctest::Frame& Coord(gctest::Frame& f, int raw) {
    return f.S(raw);
}

}  // namespace matchtest
