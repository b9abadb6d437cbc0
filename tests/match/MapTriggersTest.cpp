// The map entities of the classic test map: triggers fire only for the local classic character,
// the checkpoint trigger keeps the last matching checkpoint, the damage volume sends the player back
// every frame offline, the spawn trigger waits for its own bots, and the glass pane breaks offline
// on the third hit. In the voxel kind none of the volumes fires.
#include <gtest/gtest.h>

#include "combat/Shooter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "match/BotAISystem.h"
#include "match/BotsControl.h"
#include "match/Controll.h"
#include "match/ExampleCharacterController.h"
#include "match/MainPlayerZombieGame.h"
#include "match/MapTriggers.h"
#include "match/SV.h"
#include "tests/world/MapFixture.h"

namespace {

// Sets up a loaded yard map with a bot system, a local classic character and a stranger's
// collider, so each test can feed colliders to the map's entities and read the state they leave.
// Most tests call OnTriggerEnter directly; the shot test lets physics steps deliver the contact
// instead. A test stays online until it calls Offline().
class YardEntities : public maptest::MapLoader {
protected:
    void SetUp() override {
        MapLoader::SetUp();
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so a map that fails to
        // load does not lead to a string of null lookups.
        ASSERT_TRUE(Map::Load("yard"));
        StepUntilLoaded();
        GameObject* bots = GameObject::Create("BotSystem");
        system = bots->AddComponent<BotAISystem>();
        bots->AddComponent<BotsControl>();
        // The local classic character: an object on the local player's layer with its collider.
        character = GameObject::Create("character");
        // The layer is what tells this object from the stranger, whose layer is left as created.
        character->layer = 13;
        collider = character->AddComponent<engine::BoxCollider>();
        // The triggers need this static to be set as well as the right layer; one test clears it
        // and keeps the layer to show that the layer alone is not enough.
        Controll::csPlayer = GameObject::Create("player")->AddComponent<ExamplePlayer>();
        stranger = GameObject::Create("stranger")->AddComponent<engine::BoxCollider>();
    }
    // Adding the SV component is the whole switch to offline play here. Tests of offline behaviour
    // call it before they touch a trigger.
    void Offline() { sv = GameObject::Create("SVCore")->AddComponent<SV>(); }
    template <typename T>
    T* Named(const char* name) {
        // A missing object and an object without the component both give null, so an assertion on
        // the result covers the two cases.
        GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }

    BotAISystem* system = nullptr;
    GameObject* character = nullptr;
    engine::BoxCollider* collider = nullptr;
    engine::BoxCollider* stranger = nullptr;
    // Null until Offline() runs, so a test that skips that call must not use it.
    SV* sv = nullptr;
};

TEST_F(YardEntities, CheckpointTriggerSavesTheLastMatchingCheckpointOfflineOnly) {
    auto* trigger = Named<CFuncTriggerCheckpointSave>("trigger_checkpoint");
    ASSERT_TRUE(trigger);
    Offline();
    // The stranger goes first, while no checkpoint is stored. In the other order a checkpoint
    // already saved would hide a wrong reaction to the stranger.
    trigger->OnTriggerEnter(stranger);
    EXPECT_FALSE(sv->goCheckpoint) << "not the local player's layer";
    trigger->OnTriggerEnter(collider);
    EXPECT_EQ(sv->goCheckpoint.get(), Find("info_checkpoint_b"));
}

TEST_F(YardEntities, VolumesNeverFireWithoutTheClassicCharacter) {
    Offline();
    // The collider still sits on the local player's layer, so the missing csPlayer is the one
    // thing that can hold the three volumes back.
    Controll::csPlayer = nullptr;
    Named<CFuncTriggerCheckpointSave>("trigger_checkpoint")->OnTriggerEnter(collider);
    EXPECT_FALSE(sv->goCheckpoint);
    auto* damage = Named<CFuncDamage>("trigger_damage");
    damage->OnTriggerEnter(collider);
    EXPECT_FALSE(damage->PlayerInTrigger);
    Named<CFuncTriggerGameStart>("trigger_gamestart")->OnTriggerEnter(collider);
    EXPECT_FALSE(character->GetComponent<BotAITarget>());
    // A start trigger that fires deactivates its object, so being still active is a second sign
    // that it did not.
    EXPECT_TRUE(Find("trigger_gamestart")->activeSelf());
}

TEST_F(YardEntities, DamageVolumeSendsThePlayerBackEveryFrameWhileInside) {
    auto* damage = Named<CFuncDamage>("trigger_damage");
    ASSERT_TRUE(damage);
    Offline();
    // The checkpoint is saved directly, which keeps this test independent of the checkpoint
    // trigger.
    sv->SaveCheckpoint(Find("info_checkpoint_a"));
    damage->OnTriggerEnter(collider);
    ASSERT_TRUE(damage->PlayerInTrigger);
    // A far marker value: it can return to (5, 0.1, -7) only if the volume writes the position
    // during the next step. Setting it again before the second step separates a write in every
    // frame from a single write on entry.
    Controll::spawnpos = Vector3(100, 0, 0);
    Step();
    EXPECT_LT((Controll::spawnpos - Vector3(5, 0.1f, -7)).magnitude(), 0.01f) << "back at the checkpoint";
    Controll::spawnpos = Vector3(100, 0, 0);
    Step();
    EXPECT_LT((Controll::spawnpos - Vector3(5, 0.1f, -7)).magnitude(), 0.01f) << "and again next frame";
    damage->OnTriggerExit(collider);
    Controll::spawnpos = Vector3(100, 0, 0);
    Step();
    // After the exit the marker must survive the step untouched, hence the exact comparison
    // instead of a tolerance.
    EXPECT_EQ(Controll::spawnpos, Vector3(100, 0, 0));
}

TEST_F(YardEntities, GameStartTriggerStartsTheZombieGameOnceAndHidesItself) {
    auto* start = Named<CFuncTriggerGameStart>("trigger_gamestart");
    ASSERT_TRUE(start);
    start->OnTriggerEnter(collider);
    auto* target = character->GetComponent<BotAITarget>();
    ASSERT_TRUE(target);
    // The same target object has to be reachable in three ways: as a component of the character,
    // as the bot system's main target and through the zombie game's _botTarget.
    EXPECT_EQ(BotAISystem::DevMainPlayerBotTarget(), target);
    auto* game = character->GetComponent<MainPlayerZombieGame>();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->_botTarget.get(), target);
    EXPECT_FALSE(start->gameObject()->activeSelf());
}

TEST_F(YardEntities, ShotsPassThroughTheVolumesThatTheLocalPlayerStillSets) {
    // A shot across the game-start volume (at z = -5) meets the wall beyond it, not the volume.
    engine::RaycastHit hit;
    // The ray starts at z = -7 and runs towards +z, so it crosses the volume at -5 first. A hit
    // beyond z = -4 proves that it went through.
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(0, 1, -7), Vector3(0, 0, 1), hit, 100, Shooter::layerMask));
    EXPECT_NE(hit.collider->gameObject(), Find("trigger_gamestart"));
    EXPECT_GT(hit.point.z, -4.0f) << hit.collider->gameObject()->name;
    // The player walking into it still starts the game.
    character->AddComponent<engine::Rigidbody>()->isKinematic = true;
    // Two steps outside the volume come first and must leave no target, so the one found later can
    // be put down to the move from z = -7 to z = -5.
    character->transform()->SetPosition(Vector3(0, 1, -7));
    Step(2);
    EXPECT_FALSE(character->GetComponent<BotAITarget>());
    character->transform()->SetPosition(Vector3(0, 1, -5));
    Step(2);
    EXPECT_TRUE(character->GetComponent<BotAITarget>());
}

TEST_F(YardEntities, SpawnTriggerRaisesAllDeadOnlyWhenItsOwnBotsHaveDied) {
    auto* spawn = Named<CFuncTriggerSpawn>("trigger_spawn");
    ASSERT_TRUE(spawn);
    Offline();
    // Spawned before the trigger fires, so this bot lives in the same system without being in the
    // trigger's own list.
    BotAI* other = BotAISystem::SpawnBot(BotAITypes::Default, Vector3(), 0);  // a bot of someone else
    ASSERT_TRUE(other);
    int raised = 0;
    spawn->OnAllSpawnsDead = [&] { ++raised; };
    spawn->OnTriggerEnter(collider);
    // The second entry must change nothing: a trigger that fired again would leave four bots alive
    // instead of two.
    spawn->OnTriggerEnter(collider);
    ASSERT_EQ(spawn->_aliveSpawns, 2) << "two spawn points share its name; it fires once";
    ASSERT_EQ(spawn->spawned.size(), 2u);
    std::vector<BotAI*> mine;
    // The trigger stores slots, not pointers, so the bots have to be looked up in the system
    // before they can be hurt.
    for (int slot : spawn->spawned) mine.push_back(system->GetBot(slot));
    ASSERT_TRUE(mine[0] && mine[1]);
    EXPECT_EQ(mine[0]->Health, 50);
    other->TakeDamage(Vector3(), 1000);
    // This is the second death in all, as many as the trigger has bots. A trigger that counted
    // every death would raise here; one that counts its own still waits for mine[1].
    mine[0]->TakeDamage(Vector3(), 1000);
    EXPECT_EQ(raised, 0) << "a stranger's death does not count";
    mine[1]->TakeDamage(Vector3(), 1000);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(system->OnBotDead.listenerCount(), 0) << "it stops listening";
}

TEST_F(YardEntities, SpawnTriggerOnlineSpawnsNothing) {
    auto* spawn = Named<CFuncTriggerSpawn>("trigger_spawn");
    spawn->OnTriggerEnter(collider);
    EXPECT_EQ(spawn->_aliveSpawns, 0);
    // Online the entry still uses the trigger up, although no bot appears.
    EXPECT_TRUE(spawn->activated);
}

TEST_F(YardEntities, GlassPaneBreaksOfflineOnTheThirdHit) {
    Offline();
    sv->OnMapLoaded();
    auto* glass = Named<cebreakable>("func_breakable_3");
    ASSERT_TRUE(glass);
    ASSERT_EQ(glass->health, 30);
    glass->ReceiveDamage(-1, 12);
    glass->ReceiveDamage(-1, 12);
    EXPECT_TRUE(glass->gameObject()->activeSelf());
    // With 12 damage a hit, 30 health goes to 18, then 6, and the third hit would take it to -6.
    // The pane breaks there and its health stops at 0.
    glass->ReceiveDamage(-1, 12);
    EXPECT_FALSE(glass->gameObject()->activeSelf());
    EXPECT_EQ(glass->health, 0);
    // A hit on a pane that is already broken must not push the health below 0.
    glass->ReceiveDamage(-1, 12);
    EXPECT_EQ(glass->health, 0);
}

}  // namespace
