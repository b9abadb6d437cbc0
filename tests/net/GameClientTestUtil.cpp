// The match state the game client's handlers write, reset between tests, and a short scripted round
// shared by the handler tests and the demo tests.
#include "tests/net/GameClientTestUtil.h"

#include <string>

#include "combat/DeathCam.h"
#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "hud/HUD.h"
#include "hud/HUDBadge.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "social/MapAdvertSet.h"
#include "tests/support/HudCanvas.h"
#include "weapons_data/PrefabGen.h"

namespace gctest {

// Controll is reset only in part here: localid, gamemode and voxelplayer belong to
// ResetClientState, so a complete restart in the middle of a case needs both calls.
void ResetMatchState() {
    PLH::player.fill(nullptr);
    // The badge instance may not exist yet, and then there is nothing to clear.
    if (HUDBadge::cs) HUDBadge::cs->Clear();
    PLH::entdynamic.clear();
    Controll::inBuy = false;
    Controll::inFreeze = false;
    Controll::freezetime = 0.0f;
    Controll::Money = 0;
    Controll::roundinfo = {};
    ControllTouch::active = false;
    HUD::moneytype = 0;
    testsupport::RemakeHud();
    HUDCrosshair::bMark = HUDCrosshair::bShield = false;
    HUDInv::wpn.fill(nullptr);
    for (int i = 0; i < 6; ++i) Shooter::RemoveWeapon(i);
    HUDWeapon::show = false;
    Misc::BulletHole.clear();
    Misc::BulletHolePull.clear();
    GOC::p.clear();
    DeathCam::Mode = DeathCam::DeathCamMode::None;
    DeathCam::m_MapSpectatePosition = DeathCam::m_MapSpectateRotation = Vector3();
    // Player slots start at 0, so -1 stands for following nobody.
    DeathCam::m_FollowID = -1;
    MapAdvertSet::lines.clear();
    PrefabGen::theme = 0;
    Game::theme = 0;
    GUIOptions::disable_chat = 0;
    // This empties the catalogue too, so a row that needs items has to call Item or AddRoundItems
    // again after the reset.
    Items::iteminfo.fill(nullptr);
    Main::lumo = false;
    Main::goHUD = nullptr;
}

// The id is the direct index into the catalogue, so it must lie within that array; a second call
// with the same id replaces the entry.
void Item(int id, int subid) {
    auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "item" + std::to_string(id));
    it->subid = subid;
    // A bare model, so that the players' hands have something to hold.
    GameObject* model = GameObject::Create("model_item" + std::to_string(id));
    model->SetActive(false);
    // Loading a scene destroys its ordinary objects, which would leave the catalogue entry with a
    // dead model once a join changes the map.
    Object::DontDestroyOnLoad(model);
    it->pgo = model;
    Items::iteminfo[id] = it;
}

// Call this before the round is played, since its frames refer to both ids.
void AddRoundItems() {
    Item(kRoundRifle, 3);
    Item(kRoundKnife, 6);
}

// Every append rewrites the length in the header, so each frame is complete as it stands:
// Frame(46).B(0).S(1200) gives the seven bytes 245, 46, 7, 0, 0, 176, 4. The order matters: both
// players are announced before they spawn, and the foe is given the rifle before selecting it.
std::vector<Frame> ShortRound() {
    return {
        Frame(0).B(0).B(0).B(2).Z("vorndust"),
        Frame(2).B(0).Z("Me").B(0).L(4242).B(1).B(2).B(0),
        Frame(2).B(1).Z("Foe").B(1).L(777).B(2).B(4).B(1),  // skin 4 is no skin of team 1
        Frame(6).B(0).V(1, 1, 1).F(0),
        Frame(6).B(1).V(10, 1, 10).F(180),
        Frame(26).B(1).B(kRoundRifle).B(0).B(0).B(0).B(0).B(0).B(0),
        Frame(26).B(0).B(kRoundKnife).B(5).B(0).B(0).B(0).B(0).B(0),
        Frame(13).B(1).B(0),
        Frame(1).B(1).V(11, 1, 10).F(5).F(170).B(4),
        Frame(8).B(1).B(0).B(2),
        Frame(9).B(0).S(70).B(0),
        Frame(10).B(0).B(1).B(3).B(kRoundKnife),
        Frame(22).B(0).B(1).B(0).B(0).S(1200),
        Frame(22).B(1).B(0).B(0).B(1).S(800),
        Frame(46).B(0).S(1200),
        Frame(12).B(1).B(0),
        Frame(45).B(1).B(0).B(0),
        Frame(17).B(0),
    };
}

}  // namespace gctest
