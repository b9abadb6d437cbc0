// The player table through the game client's dispatch, and a short round played by a scripted game
// server.
#include <algorithm>
#include <functional>
#include <string>

#include "combat/DeathCam.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/Tracer.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "core/WeaponObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/RichText.h"
#include "engine/io/KeyStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "hud/HUD.h"
#include "hud/HUDGG.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "match/CEntities.h"
#include "match/CamChanger.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/NMAMove.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "net/DemoRec.h"
#include "net/NET.h"
#include "social/MapAdvertSet.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/net/MatchMessagesFixture.h"
#include "weapons_data/PrefabGen.h"
#include "world/VoxelMap.h"

using GameClass::PlayerData;
using gctest::Bytes;
using gctest::Frame;
using matchtest::Coord;
using matchtest::MatchMessages;
using testsupport::ScriptedTcpPeer;

namespace {

using gctest::Item;
using gctest::ResetMatchState;

// Table-driven: a case seeds state in before, sends its frames through the dispatch in order, then
// reads the results in check. The state under test is largely static and outlives a case, so a new
// case that touches another static must also get it reset in the table lambda, or the outcome will
// depend on the order of the cases.
TEST_F(MatchMessages, PlayerTableThroughTheDispatch) {
    // Slot 0 is the local player of team 0, slot 1 a team mate, slot 2 an enemy.
    auto table = [this] {
        ResetMatchState();
        Tracer::ResetStatic();
        DeathCam::Deactivate();
        Shooter::killed = 0;
        // The value -1 marks that no unloading has been scheduled. The playback spawn expects it
        // untouched, while the live local spawn expects at least 60, so both cases depend on this
        // start value.
        Misc::gctime = -1.0f;
        HUDCrosshair::bMark = false;
        HUDWeapon::defaultteam = -1;
        Controll::Clear();
        Controll::stored_fog = false;
        // Set before the players are added, so slot 0 is already the local slot when its record is
        // built, and slot 1 can be recognised as a team mate.
        Controll::localid = 0;
        AddPlayer(0, 0, "Me");
        AddPlayer(1, 0, "Mate");
        AddPlayer(2, 1, "Foe");
    };
    auto rifle = [](PlayerData* p, int itemid, int subid) {
        // The weapon gets just an item record and two muzzle objects. The cases choose the item id
        // and sub-id to steer the shot: 50 with sub-id 4 traces each shot, 56 with 4 every third,
        // and sub-id 9 draws nothing.
        auto info = std::make_shared<GameClass::BaseItemInfo>(itemid, 0, "w");
        info->subid = subid;
        p->currwpn = std::make_shared<GameClass::PlayerWeaponObject>(0, itemid, info);
        p->currwpn->goMuzzle = {GameObject::Create("m0"), GameObject::Create("m1")};
    };
    // The shot source with a loaded plain clip; a suppressor fitted or not, its clip not loaded.
    auto shotsound = [](PlayerData* p, bool suppressed) {
        // Needs rifle() to have run first for the same player, because the clip and the suppressor
        // are stored in the currwpn that rifle() creates. The 4410 samples at 22050 a second last
        // 0.2 s, so the clip is still playing when the check runs straight after the dispatch.
        p->pc->ash = p->pc->go->AddComponent<engine::AudioSource>();
        p->currwpn->sFire = engine::AudioClip::Create("fire", 1, 22050, std::vector<int16_t>(4410, 1000));
        if (!suppressed) return;
        // Fitted in the first attachment slot with no clip of its own. The weapon's plain clip
        // stays set, so silence in that case shows that the shot does not fall back to the
        // unsuppressed sound.
        auto muzzle = std::make_shared<GameClass::BaseItemInfo>(300, 0, "s");
        muzzle->subid = 2;
        p->currwpn->ait[0] = muzzle;
    };
    // The frames are built with the array, but before and check run later, against the table made
    // for their own case. They must therefore look players up through PLH::Get at that point and
    // not keep pointers from an earlier case. The cases that capture by reference use rifle and
    // shotsound, which live as long as the array.
    struct Case {
        const char* what;
        std::function<void()> before;
        std::vector<Frame> frames;
        std::function<void()> check;
    } cases[] = {
        {"skins forced per team",
         [] {},
         {Frame(2).B(3).Z("A").B(0).L(1).B(0).B(5).B(0), Frame(2).B(4).Z("B").B(1).L(1).B(0).B(4).B(0),
          Frame(2).B(5).Z("C").B(2).L(1).B(0).B(4).B(0)},
         [] {
             // The frames carry 5 and 4 in the byte before last, yet the team 0 player ends with
             // skin 0 and the team 1 player with skin 1.
             EXPECT_EQ(PLH::Get(3)->skin, 0);
             EXPECT_EQ(PLH::Get(4)->skin, 1);
             PlayerData* spec = PLH::Get(5);
             ASSERT_TRUE(spec->po) << "a spectator has a body record";
             EXPECT_FALSE(spec->po->go || spec->po->goUI || spec->po->goSB) << "but no body, tag or bar";
             ASSERT_TRUE(spec->pc);
             EXPECT_TRUE(spec->pc->go) << "but an audio object";
             ASSERT_TRUE(PLH::Get(3)->po->goUI) << "a team mate of the local player gets a tag";
             EXPECT_FALSE(PLH::Get(4)->po->goUI);
             EXPECT_TRUE(PLH::Get(4)->po->goSB);
         }},
        {"strafe left wins",
         [] {},
         {Frame(1).B(2).V(1, 0, 0).F(0).F(0).B(0x03)},
         [] {
             // The flags 0x03 set both strafe bits at once, and the result is -1 on the first axis
             // instead of the two cancelling to 0. The distance is the single unit from the origin
             // to (1, 0, 0).
             EXPECT_EQ(PLH::Get(2)->move, (std::array<int, 2>{-1, 0}));
             EXPECT_FLOAT_EQ(PLH::Get(2)->dist, 1.0f);
         }},
        {"walk back wins, height not walked",
         [] {},
         {Frame(1).B(2).V(3, 9, 4).F(0).F(0).B(0x0C)},
         [] {
             // 0x0C sets both the forward and the back bit. The distance is sqrt(3*3 + 4*4) = 5;
             // counting the height of 9 as well would give about 10.3.
             EXPECT_EQ(PLH::Get(2)->move, (std::array<int, 2>{0, -1}));
             EXPECT_FLOAT_EQ(PLH::Get(2)->dist, 5.0f);
         }},
        {"air and duck, standing still",
         [] {},
         {Frame(1).B(2).V(3, 0, 4).F(0).F(0).B(0x50 | 0x20 | 0x80)},
         [] {
             // The flags add up to 0xF0, so the four direction bits are clear. The position still
             // changes by 5 units on the ground, but without a direction bit that is not counted
             // as walking and dist stays 0.
             PlayerData* p = PLH::Get(2);
             EXPECT_TRUE(p->inAir && p->inDuck);
             EXPECT_EQ(p->move, (std::array<int, 2>{0, 0}));
             EXPECT_FLOAT_EQ(p->dist, 0.0f);
         }},
        {"pitch 300",
         [] {},
         {Frame(1).B(2).V(0, 0, 0).F(300).F(0).B(0)},
         [] {
             // Angles above 180 wrap to negative ones: 300 - 360 = -60, which is looking up. The
             // sine of 60 degrees is about 0.866, hence the bound of 0.8 on the direction's
             // height.
             EXPECT_FLOAT_EQ(PLH::Get(2)->trx, 1.0f);
             EXPECT_NEAR(PLH::Get(2)->trxUnclamped, -60.0f, 1e-4f);
             EXPECT_GT(PLH::Get(2)->Dir.y, 0.8f) << "looking up";
         }},
        {"pitch 30",
         [] {},
         {Frame(1).B(2).V(0, 0, 0).F(30).F(90).B(0)},
         [] {
             EXPECT_NEAR(PLH::Get(2)->trx, -0.674f, 5e-4f);
             EXPECT_NEAR(PLH::Get(2)->trxUnclamped, 30.0f, 1e-4f);
             const Vector3 d = PLH::Get(2)->Dir;
             // At yaw 90 the horizontal part of the view lies wholly on x and has the length cos
             // 30, about 0.866. The pitch of 30 takes the height to -sin 30 = -0.5.
             EXPECT_NEAR(d.x, std::cos(30.0f * Mathf::Deg2Rad), 1e-4f) << "facing +x at yaw 90";
             EXPECT_NEAR(d.y, -0.5f, 1e-4f) << "looking down";
         }},
        {"pitch 180 kept",
         [] { PLH::Get(2)->trxUnclamped = 7.0f; },
         {Frame(1).B(2).V(0, 0, 0).F(180).F(0).B(0)},
         [] {
             // Exactly 180 sits on the border between the two pitch ranges and is converted by
             // neither: trx receives the raw number and trxUnclamped keeps its old value. The 7 is
             // planted beforehand so that any write to it would show.
             EXPECT_FLOAT_EQ(PLH::Get(2)->trx, 180.0f);
             EXPECT_FLOAT_EQ(PLH::Get(2)->trxUnclamped, 7.0f);
         }},
        {"remote sniper traces every shot",
         [&] { rifle(PLH::Get(2), 50, 4); },
         {Frame(8).B(2), Frame(8).B(2), Frame(8).B(2)},
         [] {
             ASSERT_EQ(Tracer::p.size(), 3u);
             EXPECT_EQ(Tracer::p.back().tracertype, 1) << "a lingering line";
         }},
        {"items 55-58 trace every third",
         [&] { rifle(PLH::Get(2), 56, 4); },
         {Frame(8).B(2), Frame(8).B(2), Frame(8).B(2), Frame(8).B(2)},
         [] {
             // Four shots separate the possible rhythms: a trace on the third gives one, whereas
             // tracing the first and then every third would give two. The counter runs on to 4 and
             // does not start again after the traced shot.
             ASSERT_EQ(Tracer::p.size(), 1u);
             EXPECT_EQ(Tracer::p.back().tracertype, 0) << "a streak";
             EXPECT_EQ(PLH::Get(2)->bulletcount, 4);
         }},
        {"a suppressor's clip still loading plays nothing",
         [&] {
             rifle(PLH::Get(2), 40, 1);
             shotsound(PLH::Get(2), true);
         },
         {Frame(8).B(2)},
         [] { EXPECT_FALSE(PLH::Get(2)->pc->ash->isPlaying()); }},
        {"a plain shot plays its clip at a varied pitch",
         [&] {
             rifle(PLH::Get(2), 40, 1);
             shotsound(PLH::Get(2), false);
         },
         {Frame(8).B(2)},
         [] {
             engine::AudioSource* ash = PLH::Get(2)->pc->ash.get();
             EXPECT_TRUE(ash->isPlaying());
             EXPECT_GE(ash->pitch, 0.9f);
             EXPECT_LE(ash->pitch, 1.1f);
         }},
        {"the HUD mirrors a player followed from inside only",
         [] {
             DeathCam::Mode = DeathCam::DeathCamMode::SpecCam;
             DeathCam::m_FollowID = 2;
         },
         {Frame(9).B(2).S(64).B(30), Frame(9).B(1).S(10).B(5)},
         [] {
             // The frame for slot 1 comes last on purpose. If the HUD took values from a player
             // who is not being followed, it would now show 10 and 5 instead of slot 2's 64 and
             // 30.
             ASSERT_TRUE(HUD::cs->health_text && HUD::cs->armor_text);
             EXPECT_EQ(HUD::cs->health_text->text, "64");
             EXPECT_EQ(HUD::cs->armor_text->text, "30");
         }},
        {"sub-id 9 and the local player draw nothing",
         [&] {
             rifle(PLH::Get(2), 20, 9);
             rifle(PLH::Get(0), 50, 4);
         },
         {Frame(8).B(2), Frame(8).B(2), Frame(8).B(2), Frame(8).B(0)},
         [] {
             // Three shots by slot 2 are enough to bring up an every-third trace if sub-id 9
             // allowed one. Slot 0 holds the same item and sub-id that trace each shot for a
             // remote player, so the empty list there comes from its being the local player.
             EXPECT_TRUE(Tracer::p.empty());
             EXPECT_EQ(PLH::Get(0)->po->tShootValue, 0.0f);
         }},
        {"self-kill",
         [] {},
         {Frame(10).B(0).B(0).B(3).B(40)},
         [] {
             EXPECT_EQ(testsupport::HitMark(), "kill");
             // The last two bytes of this frame equal those of the head-shot case below, where the
             // icon does appear. The difference is that killer and victim are the same slot.
             EXPECT_FALSE(testsupport::HudKillIconShown()) << "no kill icon";
             EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::DeathCam);
             EXPECT_FALSE(DeathCam::trKillerFollow) << "by one's own hand: nobody to turn to";
             EXPECT_EQ(CamChanger::current, GameCamera::DeathCamera);
             int ragdolls = 0;
             // Both the active and the persistent scene are searched, so the count does not depend
             // on which one holds the ragdoll. The rfind call with position 0 tests for a name
             // that starts with the prefix.
             for (auto* scene :
                  {&engine::SceneManager::GetActiveScene(), &engine::World::Get().persistentScene()})
                 for (GameObject* go : scene->GetRootGameObjects())
                     if (go->name.rfind("drd_", 0) == 0) ++ragdolls;
             EXPECT_EQ(ragdolls, 1);
             EXPECT_EQ(Shooter::killed, 1);
             EXPECT_EQ(PLH::Get(0)->health, 0);
         }},
        {"head shot of the enemy",
         [] {},
         {Frame(10).B(0).B(2).B(3).B(40)},
         [] {
             EXPECT_TRUE(testsupport::HudKillIconShown());
             EXPECT_TRUE(testsupport::HudHeadshotIcon());
             EXPECT_FALSE(DeathCam::show()) << "another player's death offers the camera only";
             EXPECT_FALSE(PLH::Get(2)->po->go->activeSelf());
         }},
        {"local spawn during playback",
         [] {
             // Health 0 and the zombie flag are stale values that the spawn has to overwrite; with
             // the defaults left in place the check could not tell a reset from no change.
             DemoRec::play = true;
             PLH::Get(0)->health = 0;
             PLH::Get(0)->zombie = true;
         },
         {Frame(6).B(0).V(1, 2, 3).F(0)},
         [] {
             // Playback mode is a static switch, so it is turned off before the first expectation
             // and cannot carry over into the next case.
             DemoRec::play = false;
             EXPECT_EQ(PLH::Get(0)->health, 100);
             EXPECT_FALSE(PLH::Get(0)->zombie);
             EXPECT_FALSE(Controll::active);
             EXPECT_EQ(Misc::gctime, -1.0f) << "no unloading";
         }},
        {"local spawn",
         [] {
             // A half-spent pistol, and the other bodies' colliders on.
             auto pistol = std::make_shared<GameClass::WeaponObject>();
             // The clip starts at 3 of 12 with nothing in reserve. The spawn is expected to bring
             // it to a full 12 and a reserve of 48, which is four magazines.
             pistol->magazine = 12;
             pistol->SetAmmo(3, 0);
             Shooter::weapon[1] = pistol;
             for (int id : {1, 2}) PLH::Get(id)->po->cc->SetEnabled(true);
         },
         {Frame(6).B(0).V(1, 2, 3).F(90)},
         [] {
             EXPECT_TRUE(Controll::active);
             EXPECT_TRUE(Controll::lastspawn == Vector3(1, 2, 3));
             EXPECT_EQ(CamChanger::current, GameCamera::ControlCamera);
             EXPECT_TRUE(ControllTouch::active);
             ASSERT_TRUE(HUD::cs->health_text);
             EXPECT_EQ(HUD::cs->health_text->text, "100");
             ASSERT_TRUE(Shooter::weapon[1]);
             EXPECT_EQ(Shooter::weapon[1]->_clip, 12) << "refilled";
             EXPECT_EQ(Shooter::weapon[1]->_backpack, 48);
             // The pistol was put there by this case, so it is removed before the loop; after
             // that, a weapon found in any slot must have come from the spawn itself.
             Shooter::weapon[1].reset();
             for (const auto& w : Shooter::weapon) EXPECT_FALSE(w);  // the spawn gives nothing
             for (int id : {1, 2}) EXPECT_FALSE(PLH::Get(id)->po->cc->enabled()) << id;
             EXPECT_GE(Misc::gctime, 60.0f) << "unloaded, next in a minute";
         }},
        {"local team change drops the new enemies' dots",
         [] {
             // Both remote players get a dot, so the case can tell a selective removal from a
             // general one. Slot 0 moves from team 0 to team 1, which makes slot 1 an enemy and
             // slot 2 a mate.
             for (int id : {1, 2}) PLH::Get(id)->po->goDot = GameObject::Create("dot");
         },
         {Frame(7).B(0).B(1).B(3).B(0)},
         [] {
             EXPECT_FALSE(PLH::Get(1)->po->goDot) << "the old mate is an enemy now";
             EXPECT_TRUE(PLH::Get(2)->po->goDot);
             EXPECT_EQ(HUDWeapon::defaultteam, 1);
             EXPECT_TRUE(PLH::Get(2)->po->goUI) << "tags follow the new team";
             EXPECT_FALSE(PLH::Get(1)->po->goUI);
             EXPECT_EQ(PLH::Get(0)->skin, 3);
         }},
        {"zombie fog for the local player only",
         [] {},
         {Frame(80).B(2).B(1), Frame(80).B(0).B(1)},
         [] {
             EXPECT_TRUE(PLH::Get(2)->zombie);
             EXPECT_TRUE(Controll::stored_fog);
             EXPECT_EQ(engine::RenderSettings::fogMode, engine::FogMode::Linear);
         }},
        {"assist escapes the name",
         [] { PLH::Get(2)->playername = "<color=red>x</color>"; },
         {Frame(55).B(2)},
         [] {
             const std::string shown = testsupport::CentreMessage();
             // The bytes E2 80 8B are a zero-width space in UTF-8, expected after each "<" so that
             // the markup is shown as text. The literal is split before "color" because a hex
             // escape takes in all hex digits that follow, and the c would become part of it.
             EXPECT_NE(shown.find("<\xE2\x80\x8B"
                                  "color=red>x<\xE2\x80\x8B/color>"),
                       std::string::npos)
                 << "the name stays text: " << shown;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table();
        c.before();
        for (const Frame& f : c.frames) Dispatch(f);
        // A failed ASSERT inside a check returns from that lambda alone. The loop goes on, and the
        // next case starts from a rebuilt table.
        c.check();
    }
}

TEST_F(MatchMessages, SlotsIgnoreIdsOutsideTheTableAndAddingTwiceKeepsOneSetOfObjects) {
    Controll::localid = 0;
    AddPlayer(0, 0);
    AddPlayer(1, 0);
    // Counts objects at any depth whose name starts with the prefix. Case matters: "player_" finds
    // the bodies and "PLAYER_" the audio objects, and neither matches the tags or bars.
    auto count = [](std::string_view prefix) {
        int n = 0;
        // Held in a std::function because the lambda calls itself, which it could not do through a
        // variable declared with auto.
        std::function<void(Transform*)> walk = [&](Transform* t) {
            if (t->gameObject()->name.rfind(prefix, 0) == 0) ++n;
            for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
        };
        for (GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            walk(go->transform());
        // Bodies, audio objects and the HUD's canvases with their tags and bars outlive scene loads.
        for (GameObject* go : engine::World::Get().persistentScene().GetRootGameObjects())
            walk(go->transform());
        return n;
    };
    Step(1);
    const int bodies = count("player_"), tags = count("playerui_"), bars = count("playersb_"),
              sounds = count("PLAYER_");
    EXPECT_EQ(bodies, 2);
    EXPECT_EQ(bars, 2);
    // One tag for two players: slot 1 is a team mate of the local player and has one, while the
    // local player has none of its own.
    EXPECT_EQ(tags, 1);
    EXPECT_EQ(sounds, 2);
    // Slot 1 is added again under a new name. The name must be replaced while the four object
    // counts stay as they were, so a repeated message neither duplicates nor leaves behind a body,
    // tag, bar or sound.
    for (int i = 0; i < 3; ++i) Dispatch(Frame(2).B(1).Z("Again").B(0).L(1).B(0).B(0).B(0));
    Step(1);
    EXPECT_EQ(count("player_"), bodies);
    EXPECT_EQ(count("playerui_"), tags);
    EXPECT_EQ(count("playersb_"), bars);
    EXPECT_EQ(count("PLAYER_"), sounds);
    EXPECT_EQ(PLH::Get(1)->playername, "Again");

    // Shooters and killers outside the table change nothing.
    PLH::Damage(12, 1, 0);
    // These calls go straight to PLH and not through the dispatch, since -1 cannot be carried in a
    // one-byte message field.
    PLH::Kill(-1, 1, 3, 0);
    PLH::Kill(200, 0, 3, 0);
    for (const auto& d : HUDIndicator::cs->di) EXPECT_FALSE(d) << "no arrow";
    EXPECT_EQ(testsupport::HitMark(), "");
    // One id below the table and two above it, 10 and 255. These calls have no result to compare;
    // they must return without touching a slot, and the fog check after the loop confirms that no
    // zombie change reached the local player.
    for (int id : {-1, 10, 255}) {
        PLH::Move(id, Vector3(), 0, 0, 0);
        PLH::Spawn(id, 0, 0, 0, 0);
        PLH::Shoot(id);
        PLH::SetZombie(id, 1);
        PLH::UpdateData(id, 0, 0, 0);
        PLH::Delete(id);
    }
    EXPECT_FALSE(Controll::stored_fog);
    PLH::Clear();
    Step(1);
    EXPECT_EQ(count("player_") + count("playerui_") + count("playersb_") + count("PLAYER_"), 0);
}

// A scripted game server plays a short round: the join, two players, spawns, a move, a shot, a kill,
// the stats and scores, the round end and the game end.
TEST_F(MatchMessages, ScriptedServerPlaysAShortRound) {
    engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_vorndust"});
    gctest::AddRoundItems();
    Main::goCanvas = GameObject::Create("Canvas");
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    // Takes the client's join message off the connection, so the later read contains just what the
    // client sends during the round.
    ASSERT_EQ(ReceiveIds(peer), std::vector<int>{0});
    Step(1, 0.0f);  // the keep-alive timer starts before the join is accepted

    const std::vector<Frame> round = gctest::ShortRound();
    for (const Frame& f : round) ASSERT_TRUE(peer.Send(f.b));
    // The whole round is sent at once, without waiting for the map to load. The game end serves as
    // the signal to stop, because the messages arrive in order and it closes the round.
    ASSERT_TRUE(StepUntil([] { return GameEnd::started > 0; }, 5000));

    EXPECT_EQ(Controll::localid, 0);
    EXPECT_EQ(Map::mapname, "vorndust");
    PlayerData* me = PLH::Get(0);
    PlayerData* foe = PLH::Get(1);
    ASSERT_TRUE(me && foe);
    EXPECT_TRUE(me->localplayer);
    EXPECT_FALSE(foe->localplayer);
    EXPECT_EQ(me->skin, 2);
    EXPECT_EQ(foe->skin, 1);

    // The local spawn was answered; nothing else of the round needs an answer.
    EXPECT_EQ(ReceiveIds(peer), std::vector<int>{6});

    // The foe spawned, walked and shot with the rifle it was given; the local player took the hit.
    EXPECT_EQ(foe->prevPos, Vector3(10, 1, 10));
    // The spawn at x = 10 has become the previous position and the single move to x = 11 the
    // current one, which shows that both messages were applied, and in that order.
    EXPECT_EQ(foe->Pos, Vector3(11, 1, 10));
    EXPECT_EQ(foe->Rot[1], 170);
    EXPECT_EQ(foe->move, (std::array<int, 2>{0, 0})) << "the game end brings every body to rest";
    ASSERT_TRUE(foe->currwpn);
    EXPECT_EQ(foe->currwpn->itemid, 40);
    EXPECT_EQ(foe->po->tShootValue, 1.0f);
    EXPECT_FALSE(me->po->blayerdamage) << "the local body stays hidden, so it plays no hit reaction";
    EXPECT_EQ(me->health, 70);

    // The local knife went to slot 2 of the inventory as well.
    ASSERT_TRUE(me->wpn[2]);
    EXPECT_EQ(me->wpn[2]->skinid, 5);
    ASSERT_TRUE(HUDInv::wpn[2]);
    EXPECT_TRUE(Shooter::weapon[2]) << "with its first-person weapon";
    EXPECT_FALSE(HUDInv::wpn[0]) << "the foe's rifle is not ours";

    // The kill, the stats and the end of the round and the game.
    EXPECT_EQ(foe->health, 0);
    EXPECT_EQ(testsupport::FeedRows(), std::vector<std::string>{"Me>Foe hs"});
    EXPECT_EQ(testsupport::CentreMessage(), "GAME_KILL Foe");
    EXPECT_EQ(me->frags, 1);
    EXPECT_EQ(me->money, 1200);
    EXPECT_EQ(foe->deaths, 1);
    // The same 1200 is checked in the player's record, in the local player's static and in the HUD
    // text, since the stats message has to reach all three.
    EXPECT_EQ(Controll::Money, 1200);
    EXPECT_EQ(testsupport::HudMoneyText(), "1200$");
    EXPECT_EQ(testsupport::HudScores(), "1:0");
    EXPECT_EQ(testsupport::BoardScores(), "1:0");
    EXPECT_TRUE(Controll::roundinfo.show);
    EXPECT_EQ(Controll::roundinfo.team, 0);
    EXPECT_EQ(Controll::roundinfo.reason, 0);
    EXPECT_EQ(Game::winteam, 0);
    EXPECT_EQ(GameEnd::started, 1);

    // The local player is in play at its spawn with the control camera; the foe lies hidden.
    EXPECT_TRUE(Controll::active);
    EXPECT_TRUE(Controll::isCreated());
    EXPECT_TRUE(Controll::lastspawn == Vector3(1, 1, 1));
    EXPECT_EQ(CamChanger::current, GameCamera::ControlCamera);
    ASSERT_TRUE(Controll::csCam);
    EXPECT_TRUE(Controll::csCam->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Controll::csCam->fieldOfView, Controll::basefov);
    EXPECT_EQ(Controll::modebanner.shown, 1);
    ASSERT_TRUE(foe->po->go);
    EXPECT_FALSE(foe->po->go->activeSelf());
    EXPECT_FALSE(testsupport::HudKillIconShown()) << "the head-shot icon went with the round end";
    EXPECT_EQ(HUD::cs->fragcount, 1) << "the round end keeps the count of the life";
    EXPECT_FALSE(DeathCam::show());
}

}  // namespace
