// The zombie bodies of the offline bots: which body a slot gets, the body's set-up and its
// reactions, footsteps by distance walked, the ragdoll that replaces a killed bot, the spawn volume,
// the stage counter and the local player's link to its bot target.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/PlayerData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "match/BotGameplay.h"
#include "match/BotSpawnTrigger.h"
#include "match/BotsControl.h"
#include "match/Controll.h"
#include "match/MainPlayerZombieGame.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "tests/support/EngineFixture.h"

namespace {

// Puts BotAISystem and BotsControl on one object and checks how the bodies follow the bots. A
// spawn gives the bot's slot a BotZombie, which GetBotView returns; events raised by the system
// drive its animator, and hits come in by slot and hit box through BotHitboxAttack_SV, which
// lowers the bot's health and, at death, swaps the body for a ragdoll. The bodies need the
// system's first frame, and hits need a registered target. The later tests cover the spawn volume,
// the stage counter fed by bot deaths, and the link that copies the target's health to the local
// player.
class Zombies : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        go = GameObject::Create("BotSystem");
        system = go->AddComponent<BotAISystem>();
        control = go->AddComponent<BotsControl>();
        Step();  // the system's first frame sets the bodies up
    }
    static BotAI* Spawn(Vector3 at = Vector3(), float yaw = 0) {
        return BotAISystem::SpawnBot(BotAITypes::Default, at, yaw);
    }
    static int CountRoots(const std::string& prefix) {
        int n = 0;
        // Adds one for a matching name; an object already marked for destruction is left out,
        // though it can stay in the scene until the frame ends.
        for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            n += root->name.rfind(prefix, 0) == 0 && !root->IsDestroyPending();
        return n;
    }
    // BotHitboxAttack_SV does nothing until a target is registered, so tests that hurt a bot call
    // this first.
    BotAITarget* Target() {
        auto* t = GameObject::Create("player")->AddComponent<BotAITarget>();
        BotAISystem::AddBotTarget(t);
        return t;
    }

    GameObject* go = nullptr;
    BotAISystem* system = nullptr;
    BotsControl* control = nullptr;
};

TEST_F(Zombies, TheFourBodiesAndTheirRagdollsAreReady) {
    for (size_t i = 0; i < BotsControl::kSkins; ++i) {
        EXPECT_TRUE(control->_prefabs[i]) << BotsControl::kBodyPaths[i];
        EXPECT_TRUE(PLHUtil::pgoZombieRD[i]) << "ragdoll of skin " << i;
    }
    // The body prefabs are released inside Destroy itself; the ragdolls are checked after one more
    // frame.
    go->GetComponent<BotsControl>()->Destroy();
    for (size_t i = 0; i < BotsControl::kSkins; ++i) EXPECT_FALSE(control->_prefabs[i]);
    Step();
    for (auto& rd : PLHUtil::pgoZombieRD) EXPECT_FALSE(rd);
}

TEST_F(Zombies, BodyDrawsRepeatPerSlotDifferFromTheLastAndLeaveTheGlobalGeneratorAlone) {
    engine::Random::InitState(1234);
    const std::vector<float> expected = {engine::Random::value(), engine::Random::value()};
    // Seeding again with the same number restarts the sequence, so the two values recorded above
    // must also come out after the body draws; a draw from the global generator would shift them.
    engine::Random::InitState(1234);

    // The same slot after the same last body always gives the same body, and never that last one.
    for (int slot : {0, 1, 7, 99}) {
        for (int last = 0; last < BotsControl::kSkins; ++last) {
            control->_lastSpawnedPrefabIndex = last;
            const int a = control->GetBotPrefabRandomIndex(slot);
            // The draw above has stored its own result here, so the last body must be put back for
            // the second draw to start from the same state.
            control->_lastSpawnedPrefabIndex = last;
            const int b = control->GetBotPrefabRandomIndex(slot);
            EXPECT_EQ(a, b) << "slot " << slot;
            EXPECT_NE(a, last) << "slot " << slot;
            EXPECT_EQ(control->_lastSpawnedPrefabIndex, a);
        }
    }
    EXPECT_EQ(engine::Random::value(), expected[0]);
    EXPECT_EQ(engine::Random::value(), expected[1]);

    // Bots spawned one after another wear different bodies.
    control->_lastSpawnedPrefabIndex = 0;
    int previous = -1;
    std::set<int> worn;
    for (int i = 0; i < 8; ++i) {
        BotAI* bot = Spawn(Vector3(static_cast<float>(i), 0, 0));
        ASSERT_TRUE(bot);
        BotZombie* z = control->GetBotView(bot->Index);
        ASSERT_TRUE(z);
        EXPECT_NE(z->SkinIndex, previous);
        previous = z->SkinIndex;
        worn.insert(z->SkinIndex);
    }
    EXPECT_GE(worn.size(), 2u);
}

TEST_F(Zombies, ASpawnedBotGetsABodyWithHitBoxesSoundsAndTheDrawState) {
    BotAI* bot = Spawn(Vector3(3, 0, 4), 90);
    ASSERT_TRUE(bot);
    BotZombie* z = control->GetBotView(bot->Index);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->gameObject()->name, fmt::format("bot_{}_{}", bot->Index, z->gameObject()->GetInstanceID()));
    EXPECT_EQ(z->_botAI.get(), bot);
    EXPECT_LT((z->transform()->position() - bot->Position()).magnitude(), 1e-4f);
    ASSERT_TRUE(z->PlayerObject);
    int boxes = 0;
    for (const auto& hb : z->PlayerObject->trhb) boxes += hb ? 1 : 0;
    EXPECT_GT(boxes, 10);
    ASSERT_TRUE(z->_animator);
    EXPECT_EQ(z->_animator->GetInteger("weapon_class"), 2);
    Step();
    EXPECT_TRUE(z->_animator->GetCurrentAnimatorStateInfo(1).IsName("weapon_draw"));
    ASSERT_TRUE(z->_footstepsASource && z->_shotASource);
    EXPECT_EQ(z->_shotASource->gameObject()->name, "ShotSound");
    EXPECT_EQ(z->_shotASource->transform()->localPosition(), Vector3(0, 1.35f, 0));
    EXPECT_EQ(z->_footstepsASource->spatialBlend, 1.0f);
    EXPECT_EQ(z->_shotASource->maxDistance, 500.0f);

    // The weapon's hit scan finds the bot's slot through a hit box.
    Transform* head = z->PlayerObject->trhb[3].get();
    ASSERT_TRUE(head);
    auto* col = head->gameObject()->GetComponent<engine::Collider>();
    ASSERT_TRUE(col);
    // Turns a collider back into the bot's slot and the hit box number, the pair that
    // BotHitboxAttack_SV takes.
    auto hit = BotsControl::GetHitData_SV(col);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, bot->Index);
    EXPECT_EQ(hit->hb, 3);
}

TEST_F(Zombies, EventsDriveTheAnimatorAndTheHitReactionWearsOff) {
    BotAI* bot = Spawn();
    BotZombie* z = control->GetBotView(bot->Index);
    ASSERT_TRUE(z && z->_animator);
    engine::Animator* anim = z->_animator.get();

    struct Case {
        BotAI::MovingStates state;
        float x;
    } cases[] = {{BotAI::MovingStates::Walk, 0.4f},
                 {BotAI::MovingStates::Run, 1.0f},
                 {BotAI::MovingStates::Stay, 0.0f},
                 {BotAI::MovingStates::StayImmediately, 0.0f}};
    for (const Case& c : cases) {
        bot->MovingState = c.state;
        // The state is set and the event raised by hand with no frame between, so the bot's own
        // brain can't change the state before the animator is read.
        system->RaiseBotMoveState(bot);
        EXPECT_EQ(anim->GetFloat("x"), c.x);
        EXPECT_EQ(anim->GetFloat("y"), 0.0f);
    }

    system->RaiseBotAttack(bot);
    EXPECT_EQ(z->tShootValue, 1.0f);
    EXPECT_EQ(anim->GetFloat("shoot"), 1.0f);
    // The value falls by 10 a second: 0.05 s takes 1 down to 0.5, and the next 0.1 s would reach
    // -0.5 but stops at 0.
    Step(1, 0.05f);
    EXPECT_NEAR(anim->GetFloat("shoot"), 0.5f, 1e-4f);
    Step(1, 0.1f);
    EXPECT_EQ(anim->GetFloat("shoot"), 0.0f) << "not below 0";

    system->RaiseBotHasFoundTarget(bot);
    EXPECT_EQ(z->tAngryValue, 1.0f);

    // A hit needs the local player as a target; the head gets the head reaction.
    BotsControl::BotHitboxAttack_SV(bot->Index, 3, Vector3(0, 0, 1), 5, 1.0f);
    EXPECT_FALSE(z->blayerdamage);
    Target();
    const float before = bot->Health;
    BotsControl::BotHitboxAttack_SV(bot->Index, 3, Vector3(0, 0, 1), 5, 1.0f);
    EXPECT_EQ(bot->Health, before - 5);
    EXPECT_TRUE(z->blayerdamage);
    EXPECT_EQ(anim->GetLayerWeight(2), 1.0f);
    // The hit raises the layer's weight at once, but the reaction state is read after a frame has
    // let the animator enter it. Either of two variants may come up.
    Step();
    const auto info = anim->GetCurrentAnimatorStateInfo(2);
    EXPECT_TRUE(info.IsName("hit_head_0") || info.IsName("hit_head_1"));
    StepSeconds(0.35f);
    EXPECT_EQ(anim->GetLayerWeight(2), 0.0f);
    EXPECT_FALSE(z->blayerdamage);

    BotsControl::BotHitboxAttack_SV(bot->Index, 5, Vector3(0, 0, 1), 5, 1.0f);
    Step();
    const auto body = anim->GetCurrentAnimatorStateInfo(2);
    EXPECT_TRUE(body.IsName("hit_body_0") || body.IsName("hit_body_1"));
    // -1 and 100 lie outside the slots 0 to 99, and the third slot holds no bot; the calls must
    // simply return.
    for (int slot : {-1, 100, bot->Index + 1}) BotsControl::BotHitboxAttack_SV(slot, 0, Vector3(), 5, 1.0f);
}

TEST_F(Zombies, FootstepsFollowTheDistanceWalked) {
    struct Case {
        bool voxel;
        float stride;  // the step length the steps come at
    } cases[] = {{false, 1.8f}, {true, 2.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voxel ? "voxel" : "classic");
        // This switch is static and would carry over into later tests, so the test sets it back to
        // false at its end.
        Controll::voxelplayer = c.voxel;
        BotAI* bot = Spawn(Vector3(1, 0, 1));
        ASSERT_TRUE(bot);
        BotZombie* z = control->GetBotView(bot->Index);
        ASSERT_TRUE(z);
        // Takes a change of _footstepLength as a step. The lambda keeps the last length between
        // calls, starting from -1, so the first call counts one and the walk below goes on from
        // the length seen while standing.
        auto steps = [&, last = -1.0f]() mutable {
            const bool stepped = z->_footstepLength != last;
            last = z->_footstepLength;
            return stepped;
        };
        // Standing: the first frame steps, then nothing.
        bot->MovingState = BotAI::MovingStates::Stay;
        int n = 0;
        for (int i = 0; i < 30; ++i) {
            Step();
            n += steps();
        }
        EXPECT_EQ(n, 1);
        // Walking 20 m along x in 0.1 m frames.
        bot->MovingState = BotAI::MovingStates::Walk;
        n = 0;
        for (int i = 1; i <= 200; ++i) {
            bot->transform()->SetPosition(Vector3(1 + 0.1f * static_cast<float>(i), 0, 1));
            Step();
            n += steps();
        }
        EXPECT_NEAR(z->_dist, 20.0f, 0.05f);
        // 20 m over 1.8 + 0.025 gives 10.96, cut to 10, and over 2.4 + 0.025 gives 8.25, cut to 8.
        // One step either way is allowed.
        const int expected = static_cast<int>(20.0f / (c.stride + 0.025f));
        EXPECT_GE(n, expected - 1);
        EXPECT_LE(n, expected + 1);
        EXPECT_GE(z->_rndMem, 0);
        EXPECT_LE(z->_rndMem, 3);
        Object::DestroyImmediate(bot->gameObject());
    }
    Controll::voxelplayer = false;
}

TEST_F(Zombies, AKilledBotFallsAsARagdollAndFreesItsSlot) {
    Target();
    BotAI* bot = Spawn(Vector3(2, 0, 5));
    ASSERT_TRUE(bot);
    // Copied before the kill, as the bot is gone after the next frame while its slot number is
    // still needed.
    const int slot = bot->Index;
    Ref<GameObject> body = control->GetBotView(slot)->gameObject();
    const int ragdolls = CountRoots("drd_");
    BotsControl::BotHitboxAttack_SV(slot, 3, Vector3(0, 0, 2), 100000, 1.0f);
    // The view is dropped and the ragdoll put in its place within the call; the body object itself
    // is gone after the next frame.
    EXPECT_FALSE(control->GetBotView(slot));
    EXPECT_EQ(CountRoots("drd_"), ragdolls + 1);
    Step();
    EXPECT_FALSE(body);
    EXPECT_FALSE(system->GetBot(slot));

    BotAI* next = Spawn();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Index, slot) << "the slot is free again";
    EXPECT_TRUE(control->GetBotView(slot));
}

TEST_F(Zombies, SpawnVolumeCallsBotsInForATargetOnly) {
    std::vector<Ref<BotSpawner>> spawners;
    for (float x : {-3.0f, 3.0f}) {
        auto* s = GameObject::Create("spawner")->AddComponent<BotSpawner>();
        s->transform()->SetPosition(Vector3(x, 0, 10));
        s->transform()->SetEulerAngles(Vector3(0, 180, 0));
        spawners.push_back(s);
    }
    auto* trigger = GameObject::Create("volume")->AddComponent<BotSpawnTrigger>();
    trigger->_spawners = spawners;
    auto* passer = GameObject::Create("passer")->AddComponent<engine::BoxCollider>();
    // Called directly instead of moving a body through the volume. A collider without a
    // BotAITarget spawns nothing and leaves the volume switched on.
    trigger->OnTriggerEnter(passer);
    EXPECT_FALSE(system->GetBot(0));
    EXPECT_TRUE(trigger->gameObject()->activeSelf());

    GameObject* player = GameObject::Create("player");
    auto* target = player->AddComponent<BotAITarget>();
    target->Health = 20;
    // A target has its health refilled from 20 to 100, sets off the spawners in list order, which
    // gives slots 0 and 1, and makes the volume switch itself off.
    trigger->OnTriggerEnter(player->AddComponent<engine::BoxCollider>());
    EXPECT_EQ(target->Health, 100);
    ASSERT_TRUE(system->GetBot(0) && system->GetBot(1));
    EXPECT_NEAR(system->GetBot(0)->Position().x, -3.0f, 1e-3f);
    EXPECT_NEAR(system->GetBot(1)->Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(system->GetBot(1)->Rotation().eulerAngles().y, 180.0f, 0.1f);
    EXPECT_FALSE(trigger->gameObject()->activeSelf());
}

TEST_F(Zombies, StageCounterRaisesOnceWhenItReachesZero) {
    auto* stage = go->AddComponent<BotGameplay>();
    int raised = 0;
    stage->OnAllBotDead = [&] { ++raised; };
    Target();
    auto kill = [] {
        BotAI* bot = Spawn();
        ASSERT_TRUE(bot);
        BotsControl::BotHitboxAttack_SV(bot->Index, 0, Vector3(0, 0, 1), 100000, 1.0f);
    };
    kill();
    EXPECT_EQ(raised, 0) << "no count set";
    stage->ResetGame(2);
    kill();
    EXPECT_EQ(stage->_targetCount, 1);
    EXPECT_EQ(raised, 0);
    kill();
    EXPECT_EQ(raised, 1);
    // With the count at 0, a further death neither raises the callback again nor takes the count
    // to -1.
    kill();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(stage->_targetCount, 0);
}

TEST_F(Zombies, TheTargetsHealthIsTheLocalPlayersAndItsDeathKillsThem) {
    // The link works on the local player, so this id must match the slot added on the next line.
    Controll::localid = 0;
    PLH::Add(0, "Me", 0, 1, 0, 0, 0);
    GameClass::PlayerData* me = PLH::Get(0);
    ASSERT_TRUE(me);
    me->armor = 40;
    GameObject* player = GameObject::Create("character");
    player->transform()->SetPosition(Vector3(4, 0, 6));
    auto* target = player->AddComponent<BotAITarget>();
    auto* game = player->AddComponent<MainPlayerZombieGame>();
    game->Init(target);
    target->Health = 30;
    // The start resets both sides: health goes to 100 on the player and on the target, and the
    // armour of 40 goes to 0.
    game->OnStartGame();
    EXPECT_EQ(me->health, 100);
    EXPECT_EQ(me->armor, 0);
    EXPECT_EQ(target->Health, 100);

    me->armor = 25;
    // 100 - 35 leaves the player 65; the 80 that follows is more than that, and health stops at 0
    // instead of -15.
    target->TakeDamage(35);
    EXPECT_EQ(me->health, 65);
    EXPECT_EQ(me->armor, 25) << "armour unchanged";

    target->TakeDamage(80);
    EXPECT_EQ(me->health, 0);
    EXPECT_EQ(me->Pos, Vector3(4, 0, 6)) << "dies where the target is";
    target->TakeDamage(10);  // a later strike on the dead target
    EXPECT_EQ(me->health, 0);
}

}  // namespace
