// What the player floor does for the map loader: the breakables and gibs of a loaded map, the
// radar, the offline server and the placing of the local player, the menu camera and the menu
// character's body.
#include "core/Layers.h"
#include "core/PlayerData.h"
#include "engine/scene/SceneManager.h"
#include "match/CFuncBreakable.h"
#include "match/CamChanger.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/MatchModule.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "match/SV.h"
#include "world/Map.h"
#include "world/WorldHooks.h"

namespace {

template <typename T>
std::vector<Ref<T>> AllInActiveScene() {
    std::vector<Ref<T>> out;
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (T* c : root->GetComponentsInChildren<T>(true)) out.emplace_back(c);
    return out;
}

// The gib templates wait hidden for a breakable to shatter; the breakables block like the level.
void CollectEntities(Map& map) {
    map.objects_break = AllInActiveScene<CFuncBreakable>();
    map.objects_gib = AllInActiveScene<CFuncGib>();
    for (auto& gib : map.objects_gib)
        if (gib) gib->gameObject()->SetActive(false);
    for (auto& b : map.objects_break)
        if (b) b->gameObject()->layer = Layers::LevelCollision;
}

CFuncBreakable* FindBreakable(const Map& map, int index) {
    for (const auto& b : map.objects_break)
        if (b && b->index == index) return b.get();
    return nullptr;
}

}  // namespace

void MatchModule::RegisterWorld() {
    WorldHooks::menuCamera.Set([] { CamChanger::SetActive(GameCamera::MenuCamera); });
    WorldHooks::fieldOfView.Set([] { return Controll::fov; });
    WorldHooks::touchControls.Set([](bool on) { ControllTouch::active = on; });
    WorldHooks::placeLocalPlayer.Set([](GameObject* spawn) {
        if (spawn) {
            Transform* t = spawn->transform();
            Controll::Spawn(t->localPosition(), t->localEulerAngles().y);
        } else if (SV::cs) {
            SV::cs->LocalSpawn();
        }
    });
    WorldHooks::mapEntitiesLoaded.Set([](Map& map) {
        CollectEntities(map);
        Controll::CreateRadar();
        if (SV::cs) SV::cs->OnMapLoaded();
    });
    WorldHooks::showEnt.Set([](Map& map, int index, int state) {
        if (CFuncBreakable* b = FindBreakable(map, index)) b->gameObject()->SetActive(state > 0);
    });
    WorldHooks::playerTemplates.Set([] { return &PLH::pgoPlayer; });
    WorldHooks::dressMenuChar.Set([](GameClass::PlayerData& pd, int itemid, int uid, int skin) {
        const std::string& name = pd.po->go->name;
        pd.po->goHand_R = PLHUtil::FindHand_R(name);
        pd.po->goSpine1 = PLHUtil::FindSpine1(name);
        pd.po->goHip_R = PLHUtil::FindHip_R(name);
        PLH::AddPlayerWeapon(&pd, 0, itemid, uid, skin, 0, 0, 0, 0, 0, true);
    });
}
