// The match message handlers through the game client's dispatch: each handler's fields reach the
// combat layer and the interface; the skin rule, shot pairs, damage flags, weapon slots, entity
// search order, spectator viewpoints and centred coordinates; the range checks of wire ids.
#include <algorithm>
#include <functional>
#include <string>

#include "combat/DeathCam.h"
#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/Tracer.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "engine/gui/RichText.h"
#include "engine/io/KeyStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "hud/HUD.h"
#include "hud/HUDBadge.h"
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

// Message 2 creates a player and message 7 updates one, and both must apply the same rule. In
// these cases team 0 keeps skins 4 and 10 and otherwise falls back to 0, team 1 keeps 5 and 11 and
// otherwise falls back to 1, and team 2 keeps whatever it is sent.
TEST_F(MatchMessages, PlayerInfoAndUpdateInfoFitTheSkinToTheTeam) {
    struct Case {
        int team, skin, expected;
    } cases[] = {
        {0, 3, 0},     {0, 4, 4},   {0, 10, 10}, {0, 12, 0}, {1, 4, 1},
        {1, 5, 5},     {1, 11, 11}, {1, 13, 1},  {2, 3, 3},  // spectators keep theirs
        {2, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "team " << c.team << " skin " << c.skin);
        // Emptying the table makes message 2 build a new record in each case, so no field checked
        // below can be left over from the case before.
        PLH::player.fill(nullptr);
        Dispatch(Frame(2).B(4).Z("Bob").B(c.team).L(55).B(7).B(c.skin).B(1));
        PlayerData* p = PLH::Get(4);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->skin, c.expected);
        EXPECT_EQ(p->playername, "Bob");
        EXPECT_EQ(p->team, c.team);
        EXPECT_EQ(p->gid, 55);
        EXPECT_EQ(p->avatar, 7);
        EXPECT_EQ(p->prime, 1);
        ASSERT_TRUE(p->po) << "every slot has a body record";
        EXPECT_EQ(p->po->go != nullptr, c.team != 2) << "spectators have no body";

        // The update carries the raw skin again, not the fitted one, so message 7 has to do its
        // own fitting. Prime goes from 1 to 0 to show that the update really arrived, as the
        // expected skin is the same as before.
        Dispatch(Frame(7).B(4).B(c.team).B(c.skin).B(0));
        EXPECT_EQ(p->skin, c.expected);
        EXPECT_EQ(p->prime, 0);
    }
    // Ids and teams the table has no room for add nothing.
    Dispatch(Frame(2).B(10).Z("X").B(0).L(1).B(0).B(0).B(0));
    // Slot 5 is a valid id, so it is team 3 alone that keeps this player out. The frame before
    // fails on its id instead, 10 being past the end of the table.
    Dispatch(Frame(2).B(5).Z("X").B(3).L(1).B(0).B(0).B(0));
    EXPECT_FALSE(PLH::Get(5));
}

// The name is replaced by "PLAYER_" and the account number when that number differs from
// Main::gid: 1234 becomes PLAYER_1234, while the player's own 77 keeps the name that was sent.
TEST_F(MatchMessages, WebEditionNamesOtherAccountsByTheirId) {
    Main::lumo = true;
    Main::gid = 77;
    Dispatch(Frame(2).B(1).Z("Eve").B(0).L(1234).B(0).B(0).B(0));
    Dispatch(Frame(2).B(2).Z("Me").B(0).L(77).B(0).B(0).B(0));
    EXPECT_EQ(PLH::Get(1)->playername, "PLAYER_1234");
    EXPECT_EQ(PLH::Get(2)->playername, "Me");
    Main::lumo = false;
    // Slot 1 is still taken from the first message, so this also shows that a repeated player
    // message overwrites the name of a record that exists.
    Dispatch(Frame(2).B(1).Z("Eve").B(0).L(1234).B(0).B(0).B(0));
    EXPECT_EQ(PLH::Get(1)->playername, "Eve");
}

// The payload is the shooter, then pairs of victim and hit box. The number of pairs is half the
// payload length with the shooter counted in, rounded down: 1 byte gives none, 2 give one, 4 and 5
// give two. A pair whose hit box is cut off therefore still counts.
TEST_F(MatchMessages, AttackShootsOnceThenDamagesEachWholePair) {
    struct Case {
        Bytes pairs;  // after the shooter byte
        std::vector<int> hit;
    } cases[] = {
        {{}, {}},                // a missed shot
        {{1}, {1}},              // payload of 2: one pair, its hit box missing
        {{1, 3, 2, 5}, {1, 2}},  // two pairs in order
        {{1, 3, 2}, {1, 2}},     // payload of 4: two pairs, the last hit box reads 0
        {{1, 3, 12, 5}, {1}},    // a victim outside the table hurts nobody
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pairs));
        // New records clear tShootValue and blayerdamage, so the marks found below come from this
        // frame alone.
        PLH::player.fill(nullptr);
        Arm(AddPlayer(0, 0));
        AddPlayer(1, 1);
        AddPlayer(2, 1);
        // Only shown bodies play a hit reaction.
        PLH::Spawn(1, 0, 0, 0, 0);
        PLH::Spawn(2, 3, 0, 0, 0);
        Frame f(8);
        f.B(0);
        for (uint8_t b : c.pairs) f.B(b);
        Dispatch(f);
        EXPECT_EQ(PLH::Get(0)->po->tShootValue, 1.0f) << "the shot plays";
        // Both possible victims are checked in each case, so a hit on somebody the frame did not
        // name fails as well as a missing one.
        for (int v : {1, 2}) {
            const bool expected = std::find(c.hit.begin(), c.hit.end(), v) != c.hit.end();
            EXPECT_EQ(PLH::Get(v)->po->blayerdamage, expected) << "victim " << v;
        }
    }
    // An empty payload still plays slot 0's shot, and the local player's own shots are not replayed.
    PLH::player.fill(nullptr);
    // The same message that set tShootValue to 1 above must leave it at 0 once the shooter is the
    // local player, whose slot is set before the frame is dispatched.
    Controll::localid = 0;
    Arm(AddPlayer(0, 0));
    Dispatch(Frame(8).B(0));
    EXPECT_EQ(PLH::Get(0)->po->tShootValue, 0.0f);
}

// The flags are plain numbers and not bits: 9 is odd and yet no headshot. A kill is reported from
// 10 upwards, and of the values tried only 1 and 11 are headshots; 21 shows that a last digit of 1
// is not enough. Damage 42 with flag 11 reads "42 hs kill".
TEST_F(MatchMessages, DamageCountFlagsGiveHeadshotAndKill) {
    struct Case {
        int flags;
        bool headshot, kill;
    } cases[] = {
        {0, false, false}, {1, true, false}, {2, false, false}, {9, false, false},
        {10, false, true}, {11, true, true}, {12, false, true}, {21, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Dispatch(Frame(29).B(42).B(c.flags));
        EXPECT_EQ(testsupport::DamageCount(),
                  std::string("42") + (c.headshot ? " hs" : "") + (c.kill ? " kill" : ""));
    }
}

// Classes 0, 6, 8, 9 and 7 have slots 1 to 5 of their own. Any other class lands in slot 0, for
// which 3, 1 and the largest byte value 255 stand here.
TEST_F(MatchMessages, AddWeaponTakesTheSlotOfTheWeaponClass) {
    struct Case {
        int subid, slot;
    } cases[] = {{0, 1}, {6, 2}, {8, 3}, {9, 4}, {7, 5}, {3, 0}, {1, 0}, {255, 0}};
    Controll::localid = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.subid);
        ResetMatchState();
        Item(40, c.subid);
        AddPlayer(1, 0);
        AddPlayer(2, 1);
        // After the player and the item come skin, scope, muzzle, foregrip, magazine and stock.
        // Each gets a different value, so two fields read in the wrong order would show. Player 2
        // gets the same frame to show that other players' records are filled too.
        for (int id : {1, 2}) Dispatch(Frame(26).B(id).B(40).B(3).B(11).B(12).B(13).B(14).B(15));
        for (int id : {1, 2}) {
            const auto& w = PLH::Get(id)->wpn[c.slot];
            ASSERT_TRUE(w) << "player " << id;
            EXPECT_EQ(w->itemid, 40);
            EXPECT_EQ(w->skinid, 3);
            EXPECT_EQ(w->scopeid, 11);
            EXPECT_EQ(w->muzzleid, 12);
            EXPECT_EQ(w->foregripid, 13);
            EXPECT_EQ(w->magazineid, 14);
            EXPECT_EQ(w->stockid, 15);
        }
        // The local player's inventory gets it too, refilled; nobody else's slot touches it.
        ASSERT_TRUE(HUDInv::wpn[c.slot]);
        // The message has no field for a uid, so the 777 has to come from what the client itself
        // holds about the item.
        EXPECT_EQ(HUDInv::wpn[c.slot]->uid, 777);
        EXPECT_TRUE(Shooter::weapon[c.slot]) << "its first-person weapon is built";
    }
    // Without a catalogue item or a player record nothing is given.
    ResetMatchState();
    AddPlayer(1, 0);
    // Item 41 is not in the catalogue, although player 1 exists. The next two frames turn this
    // round: item 40 is known by then, but slot 5 is empty and 200 lies outside the table.
    Dispatch(Frame(26).B(1).B(41).B(0).B(0).B(0).B(0).B(0).B(0));
    Item(40, 6);
    Dispatch(Frame(26).B(5).B(40).B(0).B(0).B(0).B(0).B(0).B(0));
    Dispatch(Frame(26).B(200).B(40).B(0).B(0).B(0).B(0).B(0).B(0));
    // Player 1 is the only record there is, so any weapon given by one of the three frames would
    // have to turn up here or in the local inventory.
    for (const auto& w : PLH::Get(1)->wpn) EXPECT_FALSE(w);
    for (const auto& w : HUDInv::wpn) EXPECT_FALSE(w);
}

TEST_F(MatchMessages, EntityRemovalTakesTheFirstMatchInSearchOrder) {
    // The component type is passed as a tag argument, since a generic lambda can only deduce it.
    // The result is a Ref, which tests as false once its object has been destroyed; the checks
    // below depend on that.
    auto make = [](auto tag, int uid) {
        using T = typename decltype(tag)::type;
        GameObject* go = GameObject::Create("ent");
        go->AddComponent<T>()->uid = uid;
        return Ref<GameObject>(go);
    };
    struct Case {
        bool voxel;
        bool itemGone, powerupGone;
    } cases[] = {{true, true, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voxel);
        Controll::voxelplayer = c.voxel;
        // Both entities share uid 5, and the power-up is created first. That the item still goes
        // first shows that the order comes from the kind of entity and not from its age.
        Ref<GameObject> powerup = make(std::type_identity<CEntPowerup>{}, 5);
        Ref<GameObject> item = make(std::type_identity<CEntItem>{}, 5);
        Dispatch(Frame(32).L(5));
        // A frame of zero length is run before looking, so that a removal left until the end of
        // the frame has been carried out and no game time passes.
        Step(1, 0.0f);
        EXPECT_FALSE(item) << "the map item goes first";
        EXPECT_TRUE(powerup);
        // Now the power-up is the first match, found only in the voxel world.
        Dispatch(Frame(32).L(5));
        Step(1, 0.0f);
        // Outside the voxel world power-ups are not searched, so the second message finds nothing
        // and the power-up stays.
        EXPECT_EQ(!powerup, c.voxel);
        // The power-up that survived has to go by hand, or it would remain in the scene for the
        // checks that follow.
        if (powerup) Object::DestroyImmediate(powerup.get());
    }
    // A bomb goes with its screen marker; an unknown uid changes nothing.
    Ref<GameObject> bomb = make(std::type_identity<CEntBomb>{}, -7);
    Ref<GameObject> marker = GameObject::Create("marker");
    // The marker is a separate object joined to the bomb only through goUI, so it disappears only
    // if the removal follows that reference.
    bomb->GetComponent<CEntBomb>()->goUI = marker;
    Ref<GameObject> other = make(std::type_identity<CEntItem>{}, 8);
    // Uids are signed: -7 travels as 0xFFFFFFF9 and has to match the component's negative uid
    // again. The next frame names uid 9, which nobody has, and must leave entity 8 alone.
    Dispatch(Frame(32).L(static_cast<uint32_t>(-7)));
    Dispatch(Frame(32).L(9));
    Step(1, 0.0f);
    EXPECT_FALSE(bomb);
    EXPECT_FALSE(marker);
    EXPECT_TRUE(other);
}

// Message 50 with the marker 255 puts the local player among the spectators. The parts below cover
// maps with a viewpoint of their own, a map without one, markers that must be ignored, and the
// voxel world, whose viewpoint is worked out from its size.
TEST_F(MatchMessages, SpectatorTakesTheViewpointOfTheMap) {
    DeathCam::Init();
    struct Case {
        std::string map;
        Vector3 pos, rot;
    } cases[] = {
        {"vornhouse", {-16, 6, 4}, {10, 135, 0}},
        {"vorndust", {-35, 7, -5}, {15, 115, 0}},
        {"vornbomb0", {12, 13, -12}, {15, -50, 0}},
        {"vornroof", {-6, 7.5f, 31.5f}, {25, -140, 0}},
        {"vorn1x1roof", {-11, 4.5f, 15}, {10, 135, 0}},
        {"vorn1x1bunker", {5.75f, 6.3f, 0}, {26, 270, 0}},
        {"vorn1x1cont", {16, 8, 0}, {13, 270, 0}},
        {"vorn1x1factory", {11.44f, 7.57f, 2.3f}, {17.6f, -107, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        ResetMatchState();
        Map::mapname = c.map;
        // The team choice is opened first, so that its closing is an effect of the message and not
        // just the state after a reset.
        GUITeam::show = true;
        Dispatch(Frame(50).B(255));
        EXPECT_TRUE(ControllTouch::active);
        EXPECT_EQ(DeathCam::m_MapSpectatePosition, c.pos);
        EXPECT_EQ(DeathCam::m_MapSpectateRotation, c.rot);
        EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::None) << "nobody to follow: a placement, no mode";
        EXPECT_EQ(CamChanger::current, GameCamera::DeathCamera);
        EXPECT_FALSE(GUITeam::show);
        EXPECT_EQ(testsupport::CentreMessage(), "ROUND_AWAITING");
    }
    // Another map keeps the viewpoint and the team choice closes. In the bomb mode a living team-mate
    // is followed; in any other mode the map viewpoint shows even with one.
    for (const int gamemode : {2, 0}) {
        SCOPED_TRACE(gamemode);
        ResetMatchState();
        // The pass for mode 2 leaves the camera following player 6. Without this the pass for mode
        // 0 would inherit that mode and that id, and its checks for None and -1 would fail.
        DeathCam::Deactivate();
        Map::mapname = "dust";
        Controll::gamemode = gamemode;
        // No map in the table above uses this position, so finding it again proves that an
        // unlisted map leaves the viewpoint alone.
        DeathCam::m_MapSpectatePosition = {1, 2, 3};
        GUITeam::show = true;
        Controll::localid = 0;
        AddPlayer(0, 1);
        // The local player is on team 1. This player is alive but on team 0 and has the lower
        // slot, so a search that ignored the team would pick 3 instead of 6.
        AddPlayer(3, 0)->health = 100;  // the other team
        AddPlayer(6, 1)->health = 100;
        Dispatch(Frame(50).B(255));
        EXPECT_EQ(DeathCam::m_MapSpectatePosition, Vector3(1, 2, 3));
        EXPECT_FALSE(GUITeam::show);
        if (gamemode == 2) {
            EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::SpecCam);
            EXPECT_EQ(DeathCam::FollowId(), 6);
        } else {
            EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::None);
            EXPECT_EQ(DeathCam::FollowId(), -1);
            // With no one followed, the camera itself must stand at the kept viewpoint; the stored
            // position alone would not show that it was moved.
            EXPECT_EQ(DeathCam::goCam->transform()->position(), Vector3(1, 2, 3));
        }
    }

    // Any other marker changes nothing.
    ResetMatchState();
    Map::mapname = "vorndust";
    GUITeam::show = true;
    Dispatch(Frame(50).B(254));
    // A frame without the marker byte must not pass for 255 either.
    Dispatch(Frame(50));
    EXPECT_FALSE(ControllTouch::active);
    EXPECT_TRUE(GUITeam::show);
    EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::None);

    // The voxel world looks down on the middle of the map and offers the buy menu.
    ResetMatchState();
    Controll::voxelplayer = true;
    Map::mapname = "anything";
    // The block sizes are static and used beyond this test. They are put back straight after the
    // dispatch, before any assertion could leave the test early.
    const int sx = VoxelMap::BLOCK_SIZE_X, sz = VoxelMap::BLOCK_SIZE_Z;
    VoxelMap::BLOCK_SIZE_X = 128;
    VoxelMap::BLOCK_SIZE_Z = 64;
    Dispatch(Frame(50).B(255));
    VoxelMap::BLOCK_SIZE_X = sx;
    VoxelMap::BLOCK_SIZE_Z = sz;
    // The middle is half of each side: 128 / 2 = 64 for x and 64 / 2 = 32 for z. The two sides
    // differ, so mixing them up would show. The rotation of 90 degrees about x makes the camera
    // look straight down.
    EXPECT_EQ(DeathCam::m_MapSpectatePosition, Vector3(64, 32, 32));
    EXPECT_EQ(DeathCam::m_MapSpectateRotation, Vector3(90, 0, 0));
    EXPECT_EQ(CamChanger::current, GameCamera::DeathCamera);
    ASSERT_TRUE(DeathCam::goCam);
    EXPECT_EQ(DeathCam::goCam->transform()->position(), Vector3(64, 32, 32));
    EXPECT_TRUE(HUDWeapon::show);
    // The buy menu takes the place of the waiting message that the other maps show.
    EXPECT_EQ(testsupport::CentreMessage(), "");
}

// A coordinate is an unsigned 16-bit number in steps of 1/256, moved down by 128. So 0x8000 is
// 32768 / 256 - 128 = 0, 0x7F80 is 127.5 - 128 = -0.5, and the largest value, 0xFFFF, falls one
// step short of 128.
TEST_F(MatchMessages, CoordinateFieldsAreCentredOn128) {
    struct Case {
        int raw;
        float value;
    } cases[] = {{0x8000, 0.0f}, {0, -128.0f}, {0xFFFF, 127.99609375f}, {0x8100, 1.0f}, {0x7F80, -0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        ResetMatchState();
        BombItem();
        Frame hole(24);
        // Each of the three messages carries the tested value on another axis: x for the bullet
        // hole, y for the bomb and z for the power-up. The other axes get 0x8000, which is 0, so
        // swapped axes would be noticed.
        Coord(hole, c.raw).S(0x8000).S(0x8000).V(0, 1, 0);
        Dispatch(hole);
        ASSERT_EQ(Misc::BulletHole.size(), 1u);
        Transform* t = Misc::BulletHole[0].go->transform();
        EXPECT_EQ(t->position(), Vector3(c.value, 0, 0));
        // The direction is compared by its distance from the normal, because a vector that went
        // through a rotation comes back with small rounding errors.
        EXPECT_LT((t->forward() - Vector3(0, 1, 0)).magnitude(), 1e-5f) << "facing the normal";
        ASSERT_EQ(GOC::p.size(), 1u) << "a smoke puff with the hole";
        EXPECT_EQ(GOC::p[0].go->name, "smoke");

        Frame bomb(47);
        bomb.L(30);
        Coord(bomb, 0x8000).S(c.raw).S(0x8000);
        Dispatch(bomb);
        Frame power(69);
        power.L(31).S(0x8000).S(0x8000);
        Coord(power, c.raw).B(2);
        Dispatch(power);
        GameObject* b = Entity<CEntBomb>(30);
        GameObject* p = Entity<CEntPowerup>(31);
        ASSERT_TRUE(b) << "bomb";
        ASSERT_TRUE(p) << "power-up";
        // The bomb is lifted by 0.03, so 0x8100 ends at 1.03. The lift applies to y only; x is
        // checked for exactly 0.
        EXPECT_NEAR(b->transform()->position().y, c.value + 0.03f, 1e-4f) << "just above the floor";
        EXPECT_EQ(b->transform()->position().x, 0.0f);
        EXPECT_EQ(p->transform()->position(), Vector3(0, 0, c.value));
        EXPECT_EQ(p->GetComponent<CEntPowerup>()->kind, 2);
        // The next case uses uids 30 and 31 again. If these objects stayed, the look-up by uid
        // could return them instead of the new ones.
        Object::DestroyImmediate(b);
        Object::DestroyImmediate(p);
    }
}

// Slots 0 to 5 exist, as the weapon class test shows, so 6 is the first value past the end; 200
// and 250 stand for values far outside. Each message must be dropped whole and leave one line in
// the log.
TEST_F(MatchMessages, WireIdsOutOfRangeIgnoreTheMessageWithALogLine) {
    Controll::localid = 0;
    Item(40, 3);
    AddPlayer(0, 0);
    // Slot 0 is filled both in the player's record and in the local inventory, so that a clear
    // message acting on the wrong slot would have something to remove.
    PLH::AddPlayerWeapon(PLH::Get(0), 0, 40, 777, 0, 0, 0, 0, 0, 0, 0);
    HUDInv::AddWeapon(0, 40, 777, 0, 0, 0, 0, 0, 0);
    // The checks look at state held by these two components, so they have to exist before the
    // frames arrive.
    GameObject::Create("Shooter")->AddComponent<Shooter>();
    GameObject::Create("HUD")->AddComponent<HUDGG>();
    struct Case {
        Frame frame;
        std::string logged;
    } cases[] = {
        {Frame(13).B(0).B(6), "select slot with weapon slot 6 out of range"},
        {Frame(15).B(6).B(30).S(90), "set ammo with weapon slot 6 out of range"},
        {Frame(27).B(250), "force select with weapon slot 250 out of range"},
        {Frame(53).B(0).B(6), "clear weapon with weapon slot 6 out of range"},
        {Frame(71).B(200), "clear local weapon with weapon slot 200 out of range"},
        {Frame(69).L(3).S(0).S(0).S(0).B(5), "power-up 3 of kind 5 out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Clearing the log ties the expected line to this one message.
        log.clear();
        Dispatch(c.frame);
        EXPECT_TRUE(Logged(c.logged));
    }
    EXPECT_TRUE(PLH::Get(0)->wpn[0]);
    EXPECT_TRUE(HUDInv::wpn[0]);
    EXPECT_EQ(Shooter::cs->clip[0], 0);
    EXPECT_FALSE(Shooter::cs->currhudweapon);
    EXPECT_FALSE(Entity<CEntPowerup>(3));

    // The same messages in range do their work.
    Dispatch(Frame(15).B(0).B(30).S(90));
    EXPECT_EQ(Shooter::cs->clip[0], 30);
    EXPECT_EQ(Shooter::cs->reserve[0], 90);
    // Slot 1 is in range but holds no weapon, so the ammunition is dropped; being in range is not
    // enough by itself.
    Dispatch(Frame(15).B(1).B(30).S(90));  // an empty inventory slot
    EXPECT_EQ(Shooter::cs->clip[1], 0);
    Dispatch(Frame(65).B(31).B(2));
    EXPECT_EQ(HUDGG::cs->wpnlevel, 31);
    // The local inventory and the player's record are separate stores: message 71 empties a slot
    // of the first and message 53 one of the second, so both are sent and checked.
    Dispatch(Frame(71).B(0));
    EXPECT_FALSE(HUDInv::wpn[0]);
    Dispatch(Frame(53).B(0).B(0));
    EXPECT_FALSE(PLH::Get(0)->wpn[0]);
}

// The announced length is cut to 32, the size of the ladder, so 33 and 255 both give 32. The frame
// carries 32 ids in every case, whatever length it announces.
TEST_F(MatchMessages, GunGameLadderKeepsAtMost32Entries) {
    struct Case {
        int length, kept;
    } cases[] = {{0, 0}, {5, 5}, {32, 32}, {33, 32}, {255, 32}};
    Main::goHUD = GameObject::Create("HUD");
    Item(7, 1);
    // Ids run from 100 to 131, and only the first and the last are in the catalogue. Rung 1 asks
    // for item 101 and stays empty without stopping the rungs after it.
    Item(100, 1);
    Item(131, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Frame f(64);
        f.B(c.length);
        for (int i = 0; i < 32; ++i) f.B(100 + i);
        Dispatch(f);
        ASSERT_TRUE(HUDGG::cs);
        EXPECT_EQ(HUDGG::cs->gameObject(), Main::goHUD.get());
        EXPECT_EQ(HUDGG::cs->wpncount, c.kept);
        // The rungs are filled whatever the length says: with length 0 the count is 0, and still
        // the first and the last rung hold their items. Code that walks the ladder therefore has
        // to stop at wpncount.
        ASSERT_TRUE(HUDGG::cs->wpn[0] && HUDGG::cs->wpn[31]);
        EXPECT_EQ(HUDGG::cs->wpn[0]->id, 100);
        EXPECT_EQ(HUDGG::cs->wpn[31]->id, 131);
        EXPECT_FALSE(HUDGG::cs->wpn[1]) << "no catalogue entry";
    }
    // A short frame reads the missing ids as 0.
    Dispatch(Frame(64).B(3).B(7));
    ASSERT_TRUE(HUDGG::cs->wpn[0]);
    EXPECT_EQ(HUDGG::cs->wpn[0]->id, 7);
    EXPECT_FALSE(HUDGG::cs->wpn[1]);
}

// A server may send the same kind of message any number of times. What it creates must either
// replace its predecessor, as the ladder does, or be held to a fixed number, as the dropped
// weapons are.
TEST_F(MatchMessages, RepeatedServerListsStayBounded) {
    Main::goHUD = GameObject::Create("HUD");
    // Only item 49 is known, and only the last of the fifty ladders has it on rung 0. Finding it
    // there shows that the latest ladder is the one that counts.
    Item(49, 1);
    for (int i = 0; i < 50; ++i) Dispatch(Frame(64).B(2).B(i).B(i + 1));
    EXPECT_EQ(Main::goHUD->GetComponents<HUDGG>().size(), 1u) << "one ladder, replaced";
    ASSERT_TRUE(HUDGG::cs->wpn[0]);
    EXPECT_EQ(HUDGG::cs->wpn[0]->id, 49);
    int panels = 0;
    // A name counts when the prefix stands at its very start: rfind with position 0 looks nowhere
    // else. The comparison adds 1 or 0 to the sum.
    for (Transform* t : Main::goCanvas->transform()->children())
        panels += t->gameObject()->name.rfind("gungame_", 0) == 0;
    EXPECT_EQ(panels, 1) << "one panel too";

    Item(7, 3);
    // Builds a dropped weapon of item 7 in which only the uid and the x position vary. The x
    // position tells two messages with the same uid apart.
    auto drop = [](int uid, float x) {
        return Frame(33).B(7).L(static_cast<uint32_t>(uid)).F(0).F(0).V(x, 0, 0).V(0, 0, 0).S(1).B(1);
    };
    Dispatch(drop(5, 1));
    // The same uid with x = 2 must overwrite the entry with x = 1 and not stand beside it.
    Dispatch(drop(5, 2));
    ASSERT_EQ(PLH::entdynamic.size(), 1u) << "the same entity again replaces its entry";
    EXPECT_EQ(PLH::entdynamic[0].pos, Vector3(2, 0, 0));
    // Three times the limit N is sent, with uids rising from 100. The list keeps the last N in
    // order of arrival, from 100 + 2N at the front to 100 + 3N - 1 at the back. The entry with uid
    // 5 has been pushed out as well.
    for (int uid = 100; uid < 100 + 3 * static_cast<int>(PLH::kMaxEntDynamic); ++uid) Dispatch(drop(uid, 0));
    ASSERT_EQ(PLH::entdynamic.size(), PLH::kMaxEntDynamic);
    EXPECT_EQ(PLH::entdynamic.back().uid, 100 + 3 * static_cast<int>(PLH::kMaxEntDynamic) - 1);
    EXPECT_EQ(PLH::entdynamic.front().uid, 100 + 2 * static_cast<int>(PLH::kMaxEntDynamic))
        << "the oldest went";
}

TEST_F(MatchMessages, RoundsMoneyAndBuyZone) {
    // One row is one message: before prepares the state it meets, and check looks at the result.
    // Both are functions, so they run in the loop, after the reset, and not while the table is
    // built.
    struct Case {
        const char* what;
        std::function<void()> before;
        Frame frame;
        std::function<void()> check;
    } cases[] = {
        {"change of sides", [] {}, Frame(45).B(255).B(1).B(0),
         [] {
             // The first byte of message 45 chooses the effect: 255 announces the change of sides,
             // 1 shows the banner with team and reason, and 2 shows no banner.
             EXPECT_EQ(testsupport::CentreMessage(), "CHANGE_OF_SIDES");
             EXPECT_FALSE(Controll::roundinfo.show);
         }},
        {"round end banner", [] { Main::goCanvas = GameObject::Create("Canvas"); }, Frame(45).B(1).B(1).B(2),
         [] {
             EXPECT_TRUE(Controll::roundinfo.show);
             EXPECT_EQ(Controll::roundinfo.team, 1);
             EXPECT_EQ(Controll::roundinfo.reason, 2);
             EXPECT_EQ(testsupport::CentreMessage(), "");
         }},
        {"other round kinds", [] {}, Frame(45).B(2).B(1).B(2),
         [] { EXPECT_FALSE(Controll::roundinfo.show); }},
        {"balance", [] { Controll::Money = 50; }, Frame(46).B(0).S(16000),
         [] {
             // With a first byte of 0 the amount replaces the balance at once. Money starts at 50,
             // so the check can tell a replaced balance of 16000 from an added one of 16050.
             EXPECT_EQ(Controll::Money, 16000);
             EXPECT_EQ(testsupport::HudMoneyText(), "16000$");
             EXPECT_TRUE(HUD::cs->money.empty());
         }},
        {"gain later", [] { Controll::Money = 50; }, Frame(46).B(1).S(300),
         [] {
             // With a first byte of 1 the message leaves the balance at 50 and only puts the gain
             // of 300 in the HUD's list.
             EXPECT_EQ(Controll::Money, 50);
             ASSERT_EQ(HUD::cs->money.size(), 1u);
             EXPECT_TRUE(HUD::cs->money[0].active);
             EXPECT_EQ(HUD::cs->money[0].mt, 1);
             EXPECT_EQ(HUD::cs->money[0].ival, 300);
         }},
        {"into the buy zone", [] {}, Frame(25).B(1),
         [] {
             EXPECT_TRUE(Controll::inBuy);
             EXPECT_TRUE(testsupport::HudBuyShown());
         }},
        {"out of the buy zone",
         [] {
             // Both flags start switched on, because after a reset there would be nothing for the
             // message to switch off.
             Controll::inBuy = true;
             HUDWeapon::show = true;
         },
         Frame(25).B(0),
         [] {
             EXPECT_FALSE(Controll::inBuy);
             EXPECT_FALSE(testsupport::HudBuyShown());
             EXPECT_FALSE(HUDWeapon::show) << "the buy menu closes";
         }},
        {"buy time", [] {}, Frame(43).B(15),
         [] {
             EXPECT_EQ(testsupport::TimerRing(), "15 buy");
             EXPECT_TRUE(Controll::inFreeze);
             // The 15 seconds are stored as an end time, counted from the moment the message
             // arrives, and not as a remaining duration.
             EXPECT_FLOAT_EQ(Controll::freezetime, Time::time() + 15.0f);
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMatchState();
        // The preparation has to follow the reset, which would otherwise wipe it out.
        c.before();
        Dispatch(c.frame);
        c.check();
    }
}

// Message 35 gives the client a bot to move. The handler has to make one agent object with one
// mover for it, however often the message is repeated, and take both away with the slot.
TEST_F(MatchMessages, BotHandedOverGetsOneMoverAtThePlayer) {
    PlayerData* p = AddPlayer(4, 1);
    // The message holds nothing but the slot, so the agent's place has to come from the player's
    // record. Three different numbers make a missing or swapped axis visible.
    p->Pos = {3, 4, 5};
    Dispatch(Frame(35).B(4));
    // A second handover must keep the mover that exists; the count at the end would otherwise be
    // 2. The empty slot 5 and the id 200 outside the table must add none either.
    Dispatch(Frame(35).B(4));  // handed over again
    Dispatch(Frame(35).B(5));  // an empty slot
    Dispatch(Frame(35).B(200));
    Step(1, 0.0f);
    ASSERT_TRUE(p->bot);
    ASSERT_TRUE(p->botagent);
    ASSERT_TRUE(p->botcs);
    EXPECT_EQ(p->botcs->gameObject(), p->botagent.get());
    EXPECT_EQ(p->botcs->botid, 4);
    EXPECT_EQ(p->botagent->name.rfind("Bot_", 0), 0u);
    EXPECT_EQ(p->botagent->transform()->position(), Vector3(3, 4, 5));
    EXPECT_FALSE(p->botcs->agent) << "no map geometry here: the bot stays put and reports nothing";
    int movers = 0;
    // The whole scene is searched, not only the agent, because a surplus mover could sit on an
    // object that no record points to any more.
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        movers += static_cast<int>(root->GetComponentsInChildren<NMAMove>().size());
    EXPECT_EQ(movers, 1);

    // The agent goes with the slot.
    Ref<GameObject> agent = p->botagent;
    Dispatch(Frame(3).B(4));
    Step(1, 0.0f);
    EXPECT_FALSE(PLH::Get(4));
    EXPECT_FALSE(agent);
}

// The handlers that hand their fields on unchanged.
TEST_F(MatchMessages, HandlersHandTheirFieldsOn) {
    // The rows need no preparation of their own: the loop gives each the same two players, Ann in
    // slot 0 as the local player and Bea in slot 2 on the other team. That is why nearly all
    // frames name slot 2.
    struct Case {
        const char* what;
        Frame frame;
        std::function<void()> check;
    } cases[] = {
        {"position", Frame(1).B(2).V(1, 2, 3).F(350).F(90).B(1 | 4 | 16 | 64),
         [] {
             PlayerData* p = PLH::Get(2);
             EXPECT_EQ(p->Pos, Vector3(1, 2, 3));
             // The angle stays at 350 as it was sent and is not turned into -10.
             EXPECT_EQ(p->Rot[0], 350);
             EXPECT_EQ(p->Rot[1], 90);
             // The last byte packs the movement state. With the bits 1, 4, 16 and 64 set, which
             // make 85, both move axes read 1 and the air and duck flags are on.
             EXPECT_EQ(p->move, (std::array<int, 2>{1, 1}));
             EXPECT_TRUE(p->inAir);
             EXPECT_TRUE(p->inDuck);
         }},
        {"disconnect", Frame(3).B(2), [] { EXPECT_FALSE(PLH::Get(2)); }},
        {"chat", Frame(4).B(2).B(1).Z("gg"),
         [] {
             EXPECT_EQ(testsupport::ChatLines(), std::vector<std::string>{"Bea: gg"});
             // The byte between the sender and the text marks a team line, which is shown only in
             // the colour of its background.
             EXPECT_EQ(HUDIndicator::cs->cm[0]->back->color, HUDIndicator::cs->c1) << "a team line";
         }},
        {"spawn", Frame(6).B(2).V(4, 5, 6).F(45),
         [] {
             EXPECT_EQ(PLH::Get(2)->Pos, Vector3(4, 5, 6));
             EXPECT_EQ(PLH::Get(2)->Rot[1], 45);
             EXPECT_EQ(PLH::Get(2)->health, 100);
         }},
        {"health", Frame(9).B(2).S(300).B(50),
         [] {
             // Health is a 16-bit field and armour a byte; 300 would be cut to 44 if health were
             // read as a byte.
             EXPECT_EQ(PLH::Get(2)->health, 300);
             EXPECT_EQ(PLH::Get(2)->armor, 50);
         }},
        {"kill", Frame(10).B(0).B(2).B(3).B(40),
         [] {
             EXPECT_EQ(PLH::Get(2)->health, 0);
             EXPECT_EQ(testsupport::FeedRows(), std::vector<std::string>{"Ann>Bea hs"});
             EXPECT_EQ(HUDIndicator::cs->dm[0]->riIcon->sprite, Items::iteminfo[40]->icon) << "the weapon";
             // The centre message appears because the killer, slot 0, is the local player.
             EXPECT_EQ(testsupport::CentreMessage(), "GAME_KILL Bea") << "the local player's kill";
         }},
        {"score", Frame(12).B(3).B(250),
         [] {
             EXPECT_EQ(testsupport::HudScores(), "3:250");
             EXPECT_EQ(testsupport::BoardScores(), "3:250");
         }},
        {"big score", Frame(70).S(1000).S(65535),
         [] {
             // Message 12 has one byte for each side and ends at 255. This one has 16 bits for
             // each, and 65535 must not turn into -1.
             EXPECT_EQ(testsupport::HudScores(), "1000:65535");
             EXPECT_EQ(testsupport::BoardScores(), "1000:65535");
         }},
        {"select slot", Frame(13).B(2).B(0), [] { EXPECT_EQ(PLH::Get(2)->currwpn, PLH::Get(2)->wpn[0]); }},
        {"protect", Frame(18).B(3), [] { EXPECT_EQ(testsupport::TimerRing(), "3 protect"); }},
        {"protect hit", Frame(19), [] { EXPECT_FLOAT_EQ(HUDCrosshair::tShield, Time::time() + 0.25f); }},
        {"time left", Frame(20).S(600), [] { EXPECT_EQ(testsupport::HudClock(), "10:00"); }},
        {"stat", Frame(21).B(2).B(2).B(9),
         [] {
             // The second byte selects the value, and 2 stands for deaths. The row on the board is
             // marked for rewriting, unlike after the money message further down.
             EXPECT_EQ(PLH::Get(2)->deaths, 9);
             EXPECT_TRUE(testsupport::BoardRowDirty(2));
         }},
        {"unknown stat", Frame(21).B(2).B(4).B(9),
         [] {
             PlayerData* p = PLH::Get(2);
             // Selector 4 matches none of the values. The sum catches the 9 in whichever of the
             // four it might have been stored.
             EXPECT_EQ(p->frags + p->assists + p->deaths + p->money, 0);
         }},
        {"all stats", Frame(22).B(2).B(1).B(2).B(3).S(4000),
         [] {
             PlayerData* p = PLH::Get(2);
             // The four numbers are compared as one list, so a swapped pair shows up with all
             // values in view.
             EXPECT_EQ(std::vector<int>({p->frags, p->assists, p->deaths, p->money}),
                       std::vector<int>({1, 2, 3, 4000}));
             EXPECT_TRUE(testsupport::BoardRowDirty(2));
         }},
        {"money stat", Frame(23).B(2).S(1234),
         [] {
             EXPECT_EQ(PLH::Get(2)->money, 1234);
             EXPECT_FALSE(testsupport::BoardRowDirty(2)) << "no scoreboard refresh";
         }},
        {"dropped weapon", Frame(33).B(40).L(9).F(1).F(2).V(3, 4, 5).V(6, 7, 8).S(1).B(0),
         [] {
             ASSERT_EQ(PLH::entdynamic.size(), 1u);
             EXPECT_EQ(PLH::entdynamic[0].uid, 9);
             EXPECT_EQ(PLH::entdynamic[0].pos, Vector3(3, 4, 5));
             EXPECT_EQ(PLH::entdynamic[0].vel, Vector3(6, 7, 8));
             // Message 33 carries no extra data, so the pointer must stay empty; message 42 has
             // the same fields followed by twelve 16-bit values.
             EXPECT_FALSE(PLH::entdynamic[0].data);
         }},
        {"dropped weapon with data",
         Frame(42)
             .B(40)
             .L(9)
             .F(1)
             .F(2)
             .V(3, 4, 5)
             .V(6, 7, 8)
             .S(1)
             .B(0)
             .S(11)
             .S(0)
             .S(0)
             .S(0)
             .S(0)
             .S(0)
             .S(0)
             .S(0)
             .S(0)
             .S(0)
             .S(0)
             .S(65535),
         [] {
             ASSERT_EQ(PLH::entdynamic.size(), 1u);
             ASSERT_TRUE(PLH::entdynamic[0].data);
             EXPECT_EQ((*PLH::entdynamic[0].data)[0], 11);
             // The first and the last of the twelve values differ from the zeros between them,
             // which fixes where the block starts and ends. 65535 also shows that the values are
             // kept unsigned.
             EXPECT_EQ((*PLH::entdynamic[0].data)[11], 65535);
         }},
        {"entity of no item", Frame(33).B(41).L(9), [] { EXPECT_TRUE(PLH::entdynamic.empty()); }},
        {"defuse of the local player", Frame(51).B(0).B(0).B(0),
         [] { EXPECT_EQ(testsupport::DefuseBar(), "running"); }},
        {"defuse of another", Frame(51).B(2).B(0).B(0),
         [] { EXPECT_EQ(testsupport::DefuseBar(), "hidden"); }},
        {"clear all weapons", Frame(53).B(2).B(255),
         [] {
             // Slot 255 stands for all slots here, where other values name a single one. The
             // weapon in hand has to be let go as well, or it would outlive its slot.
             for (const auto& w : PLH::Get(2)->wpn) EXPECT_FALSE(w);
             EXPECT_FALSE(PLH::Get(2)->currwpn);
         }},
        {"silent kill", Frame(54).B(2), [] { EXPECT_EQ(PLH::Get(2)->health, 0); }},
        {"assist", Frame(55).B(2), [] { EXPECT_EQ(testsupport::CentreMessage(), "ASSIST_ELIMINATION Bea"); }},
        {"kill badge", Frame(63).B(2).B(40).B(3).B(4).B(5).B(6).B(7),
         [] {
             ASSERT_TRUE(HUDBadge::IsShown());
             EXPECT_EQ(HUDBadge::cs->tName->text, "Bea");
             // The four numbers at the end of the frame are 4, 5, 6 and 7. The two labels show the
             // first and the last of them, so "47" is two texts joined and not one number.
             EXPECT_EQ(HUDBadge::cs->tDeathScore0->text + HUDBadge::cs->tDamageScore1->text, "47");
         }},
        {"theme", Frame(66).B(2),
         [] {
             // The theme is held in two places that have to agree, so the message must set both.
             EXPECT_EQ(Game::theme, 2);
             EXPECT_EQ(PrefabGen::theme, 2);
         }},
        {"warm-up", Frame(67).B(1), [] { EXPECT_TRUE(HUD::cs && HUD::cs->goWarmup); }},
        {"adverts", Frame(73).Z("a 1|b 2||c"),
         [] {
             // The text is split at the bars and empty parts are dropped, so the double bar adds
             // no blank line.
             EXPECT_EQ(MapAdvertSet::lines, (std::vector<std::string>{"a 1", "b 2", "c"}));
         }},
        {"zombie", Frame(80).B(2).B(1), [] { EXPECT_TRUE(PLH::Get(2)->zombie); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMatchState();
        Step();                           // the fresh HUD's first frame
        Main::goCanvas->SetActive(true);  // in a match
        // The local slot is set before the frame because kills and defusing are treated
        // differently when they concern the local player.
        Controll::localid = 0;
        Item(40, 3);
        AddPlayer(0, 0, "Ann");
        AddPlayer(2, 1, "Bea");
        PLH::AddPlayerWeapon(PLH::Get(2), 0, 40, 777, 0, 0, 0, 0, 0, 0, 0);
        // Giving a weapon may also put it in the hand. The hand is emptied, so the slot selection
        // has something to prove.
        PLH::Get(2)->currwpn.reset();
        HUDScore::SetActive(true);  // the board's rows exist, written
        // Showing and hiding the board once leaves its rows built and unmarked. A mark left over
        // from adding the players would let the stat rows pass without any effect and make the
        // money row fail.
        HUDScore::SetActive(false);
        Dispatch(c.frame);
        c.check();
    }
    // Chat stays hidden when switched off.
    ResetMatchState();
    GUIOptions::disable_chat = 1;
    Dispatch(Frame(4).B(2).B(0).Z("hi"));
    EXPECT_TRUE(testsupport::ChatLines().empty());
}

TEST_F(MatchMessages, BombFoundShowsEveryPlantedBomb) {
    BombItem();
    // The found state is kept in the Shooter component, so one has to exist before message 52
    // arrives.
    GameObject::Create("Shooter")->AddComponent<Shooter>();
    Dispatch(Frame(47).L(1).S(0x8000).S(0x8000).S(0x8000));
    // Both bombs lie at the origin, as 0x8000 reads as 0, so only their uids tell them apart.
    Dispatch(Frame(47).L(2).S(0x8000).S(0x8000).S(0x8000));
    // The message names no uid, so it cannot mean one particular bomb; the handler has to go
    // through all of them and show each, not stop at the first.
    Dispatch(Frame(52).B(0));
    for (int uid : {1, 2}) {
        GameObject* go = Entity<CEntBomb>(uid);
        ASSERT_TRUE(go) << uid;
        EXPECT_TRUE(go->GetComponent<CEntBomb>()->visible) << uid;
    }
    EXPECT_TRUE(Shooter::cs->BombFound);
    EXPECT_EQ(testsupport::CentreMessage(), "BOMB_FOUND");
}

}  // namespace
