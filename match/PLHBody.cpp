// The parts of each slot's avatar the table operations build and remove. So far each part is its
// named scene object, made hidden; models, animation, tags' text and bars' layout come with the
// avatar code.
#include <fmt/format.h>

#include "core/Main.h"
#include "core/PlayerData.h"
#include "match/Controll.h"
#include "match/PLH.h"

using GameClass::PlayerData;
using GameClass::PlayerObject;

namespace {

GameObject* Named(const char* prefix) {
    GameObject* go = GameObject::Create(prefix);
    go->name = fmt::format("{}{}", prefix, go->GetInstanceID());
    return go;
}

void Drop(Ref<GameObject>& go) {
    if (go) Object::Destroy(go.get());
    go = {};
}

}  // namespace

void PLH::CreatePlayerObject(PlayerData* pl, int, int) {
    if (!pl || !pl->po) return;
    GameObject* go = Named("player_");
    go->SetActive(false);
    pl->po->go = go;
    pl->po->tr = go->transform();
}

void PLH::CreatePlayerUI(PlayerData* pl) {
    if (!pl || !pl->po) return;
    Drop(pl->po->goUI);
    const PlayerData* local = Get(Controll::localid);
    if (!local || local->team == 2 || pl->localplayer || pl->team != local->team) return;
    GameObject* go = Named("playerui_");
    if (Main::goCanvasDamage) go->transform()->SetParent(Main::goCanvasDamage->transform(), false);
    go->SetActive(false);
    pl->po->goUI = go;
}

void PLH::CreatePlayerUISpecBar(PlayerData* pl) {
    if (!pl || !pl->po) return;
    Drop(pl->po->goSB);
    if (pl->team == 2) return;
    GameObject* go = Named("playersb_");
    if (Main::goCanvas) go->transform()->SetParent(Main::goCanvas->transform(), false);
    go->SetActive(false);
    pl->po->goSB = go;
}

std::shared_ptr<GameClass::PlayerComponent> PLH::CreatePlayerComponent(int id) {
    auto pc = std::make_shared<GameClass::PlayerComponent>();
    GameObject* go = GameObject::Create("pc");
    go->name = fmt::format("PLAYER_{}_COMPONENT_{}", id, go->GetInstanceID());
    pc->go = go;
    pc->tr = go->transform();
    return pc;
}

void PLH::DestroyPlayerUI(PlayerData* pl) {
    if (!pl || !pl->po) return;
    Drop(pl->po->goUI);
    Drop(pl->po->goSB);
}

void PLH::SetVisible(PlayerObject* po, bool val) {
    if (!po) return;
    if (po->go) po->go->SetActive(val);
    if (po->goUI) po->goUI->SetActive(val);
}

void PLH::ReceiveDamage(int id, int) {
    PlayerData* p = Get(id);
    if (!p || !p->po) return;
    p->po->blayerdamage = true;
    p->po->layerdamagetime = Time::time();
}

// Zombie materials and hands come with the avatar code.
void PLH::SetPlayerZombie(int) {}
void PLH::SetPlayerHuman(int) {}

void PLH::DisablePlayerPhys() {
    for (auto& p : player)
        if (p && !p->localplayer && p->po && p->po->cc) p->po->cc->SetEnabled(false);
}
