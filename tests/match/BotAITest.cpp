// The bots' brain on a flat test yard: what a bot notices and keeps hunting, how it strikes in
// melee and at range, how it moves and turns, the slot limit, and damage to bots and to targets.
// Targets are plain boxes placed by the test; a box without a collider is never in sight.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Layers.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "match/BotAISystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/world/MapFixture.h"

namespace {

// Spawns bots through BotAISystem, steps frames and reads back what a bot noticed, where it faces,
// how it moves and whom it hurt. SetUp lays the floor, creates the system and records the time of
// each attack. A test then places its targets, which also registers them, and spawns the bot
// afterwards, because a bot takes over the registered targets when it spawns. Tests in which the
// bot could walk call BuildNavMesh first. SenseOnce runs up to one sense update, while StepSeconds
// covers longer behaviour. The last test leaves the yard and checks the same chain of noticing,
// running and striking on a loaded map.
class BotYard : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadSceneJson(R"({"objects": []})");
        floor = GameObject::Create("floor");
        floor->layer = Layers::LevelCollision;
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<engine::BoxCollider>()->size = Vector3(60, 1, 60);
        system = GameObject::Create("BotSystem")->AddComponent<BotAISystem>();
        system->OnBotAttack.AddListener([this](BotAI*) { attackTimes.push_back(Time::time()); });
        Step();
    }

    // Lets agents walk on the floor.
    void BuildNavMesh() {
        auto* surface = floor->AddComponent<engine::NavMeshSurface>();
        // The mesh is built from the floor's layer alone; targets and walls keep the default layer
        // and so take no part in it.
        surface->layerMask = Layers::CastLevelCollision;
        ASSERT_TRUE(surface->BuildNavMesh());
    }

    // A target on the floor at `distance` from the origin, `angle` degrees to the right of +Z.
    BotAITarget* Target(float distance, float angle, bool solid) {
        GameObject* go = GameObject::Create("target");
        const float a = angle * Mathf::Deg2Rad;
        // Sine goes to x and cosine to z, so 0 degrees is straight ahead of a bot facing +Z, and 6
        // m at 90 degrees gives (6, 0, 0).
        go->transform()->SetPosition(Vector3(std::sin(a), 0, std::cos(a)) * distance);
        if (solid) {
            auto* box = go->AddComponent<engine::BoxCollider>();
            box->size = Vector3(0.6f, 2, 0.6f);
            box->center = Vector3(0, 1, 0);
        }
        auto* target = go->AddComponent<BotAITarget>();
        // Registering here reaches bots spawned later; a bot that already stands needs
        // AddObserveTarget to learn of the target.
        BotAISystem::AddBotTarget(target);
        return target;
    }

    // A thin wall across +Z at z.
    GameObject* Wall(float z) {
        GameObject* go = GameObject::Create("wall");
        go->transform()->SetPosition(Vector3(0, 1.5f, z));
        go->AddComponent<engine::BoxCollider>()->size = Vector3(6, 3, 0.05f);
        return go;
    }

    // A bot at the origin facing +Z.
    BotAI* Bot(BotAITypes type) {
        BotAI* bot = BotAISystem::SpawnBot(type, 0, 0, 0, 0);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void;
        // after a failed spawn the caller gets null.
        EXPECT_TRUE(bot);
        return bot;
    }

    // Frames until the bot has run its next sense update.
    void SenseOnce(BotAI* bot) {
        // Compares update times instead of counting frames, so it doesn't depend on how often the
        // bot senses. After 30 frames without an update it returns silently, and the checks that
        // follow see the old state.
        const float last = bot->_lastUpdateTime;
        for (int i = 0; i < 30 && bot->_lastUpdateTime == last; ++i) Step();
    }

    // Unsigned angle in degrees between the bot's heading and the direction to the point; height
    // is dropped, so just the turn counts.
    static float Facing(const BotAI* bot, const Vector3& to) {
        Vector3 flat = to - bot->Position();
        flat.y = 0;
        return Vector3::Angle(bot->transform()->forward(), flat);
    }

    GameObject* floor = nullptr;
    BotAISystem* system = nullptr;
    std::vector<float> attackTimes;
};

TEST_F(BotYard, SpawnStandsTheBotOnTheGroundWithoutItsPlaceholderBody) {
    BotAITarget* seen = Target(5, 0, false);
    BotAITarget* hidden = Target(5, 0, false);
    // Switched off after it was registered, so it stays in the system's list, which counts 2
    // below, but the bot must leave it out.
    hidden->gameObject()->SetActive(false);
    std::vector<BotAI*> spawned;
    system->OnBotSpawn.AddListener([&](BotAI* b) { spawned.push_back(b); });

    BotAI* bot = BotAISystem::SpawnBot(BotAITypes::Type2, 1, 0.6f, 2, 90);
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->Index, 0);
    EXPECT_EQ(bot->Position(), Vector3(1, 0, 2)) << "dropped onto the floor below";
    EXPECT_NEAR(bot->Rotation().eulerAngles().y, 90, 0.01f);
    EXPECT_EQ(bot->Health, 100);
    ASSERT_TRUE(bot->_meshesRoot);
    EXPECT_EQ(bot->_meshesRoot->childCount(), 0);
    EXPECT_EQ(spawned, std::vector<BotAI*>{bot});
    ASSERT_EQ(bot->_observeTargets.size(), 1u) << "only active targets";
    EXPECT_EQ(bot->_observeTargets[0].get(), seen);
    EXPECT_EQ(BotAISystem::DevMainPlayerBotTarget(), seen) << "the first one registered";

    BotAISystem::AddBotTarget(seen);
    EXPECT_EQ(system->_botTargets.size(), 2u) << "registered once";

    // An unknown type hunts like the default one.
    BotAI* odd = BotAISystem::SpawnBot(static_cast<BotAITypes>(9), 0, 0, 0, 0);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->_aiParams, &BotAIProfiles::Get(BotAITypes::Default));
    EXPECT_EQ(odd->Index, 1);

    // A position that is not a number is refused, and the refusal takes no slot: after bots 0 and
    // 1 the next free index is still 2.
    EXPECT_EQ(BotAISystem::SpawnBot(BotAITypes::Default, std::nanf(""), 0, 0, 0), nullptr);
    EXPECT_EQ(system->GetFreeIndex(), 2);
}

TEST_F(BotYard, TheHundredAndFirstBotIsRefusedUntilASlotFrees) {
    std::vector<BotAI*> bots;
    for (int i = 0; i < BotAISystem::MaxCount; ++i)
        bots.push_back(BotAISystem::SpawnBot(BotAITypes::Type1, 0, 0, 0, 0));
    for (int i = 0; i < BotAISystem::MaxCount; ++i) ASSERT_EQ(bots[static_cast<size_t>(i)]->Index, i);
    EXPECT_EQ(system->GetFreeIndex(), -1);

    EXPECT_EQ(BotAISystem::SpawnBot(BotAITypes::Type1, 0, 0, 0, 0), nullptr);
    const testsupport::LogLine* line = FindLog("[BotAISystem] Error! Can't get free index");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->type, engine::LogType::Error);

    // 1000 is far above the starting health of 100, so bot 37 dies and its slot is free at once,
    // without a frame. As the single free slot it must go to the next spawn.
    bots[37]->TakeDamage(Vector3(), 1000);
    BotAI* again = BotAISystem::SpawnBot(BotAITypes::Type1, 0, 0, 0, 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Index, 37);
}

TEST_F(BotYard, NoSystemMeansNoBot) {
    // Destroyed at once rather than at the frame's end, so Instance is already null on the next
    // line. From here the test uses the static calls, which must cope without a system.
    Object::DestroyImmediate(system->gameObject());
    EXPECT_EQ(BotAISystem::Instance, nullptr);
    EXPECT_EQ(BotAISystem::SpawnBot(BotAITypes::Default, 0, 0, 0, 0), nullptr);
    BotAISystem::AddBotTarget(GameObject::Create("t")->AddComponent<BotAITarget>());
    EXPECT_EQ(BotAISystem::DevMainPlayerBotTarget(), nullptr);
}

// A default bot notices with central vision (10 m, 40°) or, nearer, with peripheral vision (7 m, 80°).
TEST_F(BotYard, DefaultBotNoticesWithCentralOrPeripheralVision) {
    // Angles are measured from straight ahead to one side. At 9 m and 60 degrees the target is
    // within 10 m but wider than 40 degrees, and within 80 degrees but farther than 7 m, so
    // neither kind of vision holds it; at 6.9 m the peripheral one does.
    struct Case {
        float distance, angle;
        bool noticed;
    } cases[] = {
        {9, 60, false},                     // too far for peripheral, too wide for central
        {6.9f, 60, true},                   // peripheral
        {9, 39, true},                      // central
        {10.5f, 0, false}, {6, 85, false},  // beyond the peripheral angle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m at " << c.angle);
        BotAITarget* target = Target(c.distance, c.angle, false);
        BotAI* bot = Bot(BotAITypes::Default);
        int found = 0;
        // Counts raises for this bot; the token lets the listener be removed before the locals it
        // refers to go out of scope.
        const int token = system->OnBotHasFoundTarget.AddListener([&](BotAI* b) { found += b == bot; });
        SenseOnce(bot);
        EXPECT_EQ(bot->_mainTarget.get() == target, c.noticed);
        EXPECT_EQ(found, c.noticed ? 1 : 0);
        if (c.noticed) {
            ASSERT_TRUE(bot->_followPoint);
            EXPECT_EQ(*bot->_followPoint, target->transform()->position());
        }
        system->OnBotHasFoundTarget.RemoveListener(token);
        bot->TakeDamage(Vector3(), 1000);
        Object::DestroyImmediate(target->gameObject());
    }
}

// A hunted target is kept within 15 m and 100° unless it is both beyond 55° and beyond 9 m.
TEST_F(BotYard, DefaultBotKeepsOrLosesItsMainTarget) {
    // At 12 m, 50 degrees is kept because it is inside 55, while 70 fails both the 55 degree and
    // the 9 m limit. At 8 m, 70 is kept because the target is near enough. The last two break the
    // outer limits of 100 degrees and 15 m.
    struct Case {
        float distance, angle;
        bool kept;
    } cases[] = {{12, 50, true}, {12, 70, false}, {8, 70, true}, {8, 105, false}, {16, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m at " << c.angle);
        BotAITarget* target = Target(c.distance, c.angle, false);
        BotAI* bot = Bot(BotAITypes::Default);
        // Set by hand, since a target at 12 m lies beyond the 10 m at which this bot would notice
        // it by itself.
        bot->SetMainTarget(target);
        SenseOnce(bot);
        EXPECT_EQ(bot->_mainTarget.get() == target, c.kept);
        bot->TakeDamage(Vector3(), 1000);
        Object::DestroyImmediate(target->gameObject());
    }

    // A dead target is dropped wherever it stands.
    BotAITarget* target = Target(2, 0, false);
    BotAI* bot = Bot(BotAITypes::Default);
    bot->SetMainTarget(target);
    target->SetHealth(0);
    SenseOnce(bot);
    EXPECT_FALSE(bot->_mainTarget);
}

TEST_F(BotYard, CriticalVisionSwitchesToAVeryNearTarget) {
    BotAITarget* far = Target(8, 0, false);
    BotAI* bot = Bot(BotAITypes::Default);
    SenseOnce(bot);
    ASSERT_EQ(bot->_mainTarget.get(), far);
    // 100 degrees lies outside both the central and the peripheral angle, so neither of those can
    // pick this target up.
    BotAITarget* near = Target(2.5f, 100, false);
    SenseOnce(bot);
    EXPECT_EQ(bot->_mainTarget.get(), far) << "registered after the bot spawned";
    bot->AddObserveTarget(near);
    bot->AddObserveTarget(near);
    EXPECT_EQ(bot->_observeTargets.size(), 2u);
    SenseOnce(bot);
    EXPECT_EQ(bot->_mainTarget.get(), near);
}

TEST_F(BotYard, MeleeStrikesEveryIntervalEvenThroughAThinWall) {
    BotAITarget* target = Target(1, 0, true);
    Wall(0.5f);
    BotAI* bot = Bot(BotAITypes::Default);
    // Strikes fall at 0, 1.8, 3.6 and 5.4 s; the next would come at 7.2 s, so 5.5 s holds exactly
    // four.
    StepSeconds(5.5f);
    ASSERT_EQ(attackTimes.size(), 4u) << "at 0, 1.8, 3.6 and 5.4 s";
    for (size_t i = 1; i < attackTimes.size(); ++i)
        EXPECT_NEAR(attackTimes[i] - attackTimes[i - 1], 1.8f, 1.5f / 60);
    // Each strike drops its own fraction: 4 times 3 leaves 88, where a summed 4 times 3.5 would
    // leave 86.
    EXPECT_EQ(target->Health, 100 - 4 * 3) << "3.5 a strike, whole points taken";
    EXPECT_EQ(bot->MovingState, BotAI::MovingStates::Run) << "the wall hides it";

    // Beyond 1.2 m the melee stops.
    target->transform()->SetPosition(Vector3(0, 0, 1.5f));
    const size_t before = attackTimes.size();
    StepSeconds(4);
    EXPECT_EQ(attackTimes.size(), before);
}

TEST_F(BotYard, RangedStrikesNeedLineOfSight) {
    BotAITarget* target = Target(10, 0, true);
    GameObject* wall = Wall(5);
    BotAI* bot = Bot(BotAITypes::Type4);
    StepSeconds(3);
    EXPECT_EQ(bot->_mainTarget.get(), target) << "smelled through the wall";
    EXPECT_TRUE(attackTimes.empty());
    EXPECT_EQ(target->Health, 100);

    wall->SetActive(false);
    // With 1 s between strikes, 2.5 s holds two or three, depending on when the first one falls
    // after the wall is gone. Two leave the target at 80, three at 70.
    StepSeconds(2.5f);
    EXPECT_EQ(bot->MovingState, BotAI::MovingStates::Stay);
    ASSERT_GE(attackTimes.size(), 2u);
    EXPECT_LE(attackTimes.size(), 3u);
    EXPECT_NEAR(attackTimes[1] - attackTimes[0], 1.0f, 1.5f / 60);
    EXPECT_EQ(target->Health, 100 - 10 * static_cast<int>(attackTimes.size()));

    // Out of its 20 m reach nothing lands, in sight or not.
    target->transform()->SetPosition(Vector3(0, 0, 25));
    const size_t before = attackTimes.size();
    StepSeconds(3);
    EXPECT_EQ(attackTimes.size(), before);
}

TEST_F(BotYard, Type1OnlyTurnsTowardAVisibleTargetOnceHurt) {
    // With a mesh under it the bot could walk, so standing still is its own behaviour and not the
    // lack of a path.
    BuildNavMesh();
    BotAITarget* target = Target(6, 90, true);
    BotAI* bot = Bot(BotAITypes::Type1);
    StepSeconds(2);
    const Vector3 start = bot->Position();
    EXPECT_FALSE(bot->_mainTarget) << "no senses before the first damage";
    EXPECT_NEAR(Facing(bot, Vector3(0, 0, 1)), 0, 0.01f);

    bot->TakeDamage(Vector3(0, 0, 1), 10);
    EXPECT_EQ(bot->Health, 90);
    StepSeconds(3);
    EXPECT_EQ(bot->_mainTarget.get(), target) << "smell switched on by the damage";
    EXPECT_NEAR(Facing(bot, target->transform()->position()), 0, 1.0f) << "turned toward it";
    EXPECT_LT(Vector3::Distance(bot->Position(), start), 0.01f) << "but never moved";
    EXPECT_EQ(bot->MovingState, BotAI::MovingStates::Stay);
    EXPECT_TRUE(attackTimes.empty());
    EXPECT_EQ(target->Health, 100);

    // Behind a wall it stays where it looks.
    target->transform()->SetPosition(Vector3(0, 0, -6));
    // Placed before another frame runs, so the bot gets no clear view of the target's new place
    // and keeps facing the old one at (6, 0, 0).
    Wall(-3);
    StepSeconds(2);
    EXPECT_NEAR(Facing(bot, Vector3(6, 0, 0)), 0, 1.0f);
}

TEST_F(BotYard, Type2RunsToItsTargetAndStrikesInMeleeRange) {
    BuildNavMesh();
    BotAITarget* target = Target(8, 30, true);
    BotAI* bot = Bot(BotAITypes::Type2);
    std::vector<BotAI::MovingStates> states;
    // The exact two entries checked below also show that the event comes with a change of state,
    // not with each frame.
    system->OnBotMoveState.AddListener([&](BotAI* b) { states.push_back(b->MovingState); });
    StepSeconds(5);
    EXPECT_LT(Vector3::Distance(bot->Position(), target->transform()->position()), 1.2f);
    EXPECT_EQ(states, (std::vector<BotAI::MovingStates>{BotAI::MovingStates::Run,
                                                        BotAI::MovingStates::StayImmediately}));
    ASSERT_FALSE(attackTimes.empty());
    EXPECT_EQ(target->Health, 100 - 2 * static_cast<int>(attackTimes.size())) << "2.5 a strike";
}

TEST_F(BotYard, DamageToABot) {
    BotAITarget* attacker = Target(20, 180, false);
    BotAI* bot = Bot(BotAITypes::Default);
    int damaged = 0;
    std::vector<std::pair<int, Vector3>> dead;
    system->OnBotDamage.AddListener([&](BotAI*) { ++damaged; });
    system->OnBotDead.AddListener([&](BotAI* b, Vector3 dir) {
        dead.emplace_back(b->Index, dir);
        // A listener can still look the bot up by its slot while the event runs; the slot is empty
        // by the time TakeDamage returns.
        EXPECT_EQ(system->GetBot(b->Index), b) << "raised before the bot leaves its slot";
    });

    Ref<GameObject> body = bot->gameObject();
    system->_debugLog = true;
    bot->TakeDamage(attacker, Vector3(1, 0, 0), 30, 1);
    EXPECT_TRUE(Logged("OnBotDamage. Health 70"));
    EXPECT_EQ(bot->Health, 70);
    EXPECT_EQ(damaged, 1);
    ASSERT_TRUE(bot->_followPoint);
    EXPECT_EQ(*bot->_followPoint, attacker->transform()->position()) << "looks where the shot came from";
    EXPECT_FALSE(bot->_mainTarget);

    bot->SetHealthAlive(0);
    EXPECT_EQ(bot->Health, 70);
    bot->SetHealthAlive(250);
    EXPECT_EQ(bot->Health, 250);

    bot->TakeDamage(Vector3(0, 0, -1), 300);
    EXPECT_EQ(bot->Health, 0);
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0].first, 0);
    EXPECT_EQ(dead[0].second, Vector3(0, 0, -1));
    EXPECT_TRUE(Logged("OnBotDead"));
    EXPECT_EQ(system->GetBot(0), nullptr);
    // No frame has run since the kill, so the dead bot's object can still be called here; neither
    // call may revive it or raise OnBotDead again.
    bot->TakeDamage(Vector3(), 10);
    bot->SetHealthAlive(50);
    EXPECT_EQ(bot->Health, 0);
    EXPECT_EQ(dead.size(), 1u) << "a dead bot takes no more damage";
    Step();
    EXPECT_FALSE(body) << "its object is destroyed";
}

TEST_F(BotYard, DamageToATarget) {
    // Damage is cut to whole points: 3.9 takes 3, which kills at 3 and leaves 7 of 10. The fatal
    // hit raises OnDead without OnTakeDamage, a hit of 0.5 raises OnTakeDamage though health
    // stays, and an invulnerable or dead target raises neither.
    struct Case {
        int health;
        float damage;
        bool invulnerable;
        int after;
        int hurt, died;
    } cases[] = {
        {3, 3.9f, false, 0, 0, 1},   {10, 3.9f, false, 7, 1, 0},
        {10, 0.5f, false, 10, 1, 0},  // less than a point
        {10, 50, true, 10, 0, 0},    {0, 5, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " hit for " << c.damage);
        auto* target = GameObject::Create("t")->AddComponent<BotAITarget>();
        target->SetHealth(c.health);
        target->_invulnerability = c.invulnerable;
        int died = 0;
        std::vector<float> hurt;
        target->OnDead.AddListener([&] { ++died; });
        target->OnTakeDamage.AddListener([&](float d) { hurt.push_back(d); });
        target->TakeDamage(c.damage);
        EXPECT_EQ(target->Health, c.after);
        EXPECT_EQ(died, c.died);
        ASSERT_EQ(static_cast<int>(hurt.size()), c.hurt);
        if (c.hurt) {
            EXPECT_FLOAT_EQ(hurt[0], c.damage);
        }
        // The first case is already dead and must not die again; the second just drops from 7 to
        // 4.
        target->TakeDamage(c.damage);
        EXPECT_EQ(died, c.died) << "dies once";
    }
}

// On the training ground: a bot that notices its target behind the low cover runs round it over
// the map's navigation mesh, and once in sight stands and shoots.
class TrainingGround : public maptest::MapLoader {};

TEST_F(TrainingGround, ADefaultBotFindsChasesAndStrikesItsTarget) {
    ASSERT_TRUE(Map::Load("vornpoligon"));
    StepUntilLoaded();
    Step();  // the bot system's first frame builds the navigation mesh
    ASSERT_TRUE(BotAISystem::Instance);

    GameObject* player = GameObject::Create("player");
    player->layer = Layers::LocalPlayer;
    // The bot spawns at z = 16 turned by 180 degrees, so it faces this target 9 m away, inside the
    // 10 m of its central vision.
    player->transform()->SetPosition(Vector3(0, 0, 7));
    auto* capsule = player->AddComponent<engine::CapsuleCollider>();
    capsule->center = Vector3(0, 1, 0);
    capsule->height = 2;
    capsule->radius = 0.5f;
    auto* target = player->AddComponent<BotAITarget>();
    BotAISystem::AddBotTarget(target);

    BotAI* bot = BotAISystem::SpawnBot(BotAITypes::Default, 0, 0.1f, 16, 180);
    ASSERT_TRUE(bot);
    int attacks = 0;
    BotAISystem::Instance->OnBotAttack.AddListener([&](BotAI*) { ++attacks; });
    std::vector<BotAI::MovingStates> states;
    BotAISystem::Instance->OnBotMoveState.AddListener([&](BotAI* b) { states.push_back(b->MovingState); });
    const Vector3 start = bot->Position();
    StepSeconds(5);
    EXPECT_EQ(bot->_mainTarget.get(), target);
    EXPECT_EQ(states, (std::vector<BotAI::MovingStates>{BotAI::MovingStates::Run, BotAI::MovingStates::Stay}))
        << "the cover hides the target until the bot is round it";
    EXPECT_GT(Vector3::Distance(bot->Position(), start), 1.0f) << "it ran";
    EXPECT_GT(attacks, 0);
    // 10 a strike is the ranged damage, where melee would take 3, so this also shows that the bot
    // shot and that each attack landed.
    EXPECT_EQ(target->Health, 100 - 10 * attacks);
}

}  // namespace
