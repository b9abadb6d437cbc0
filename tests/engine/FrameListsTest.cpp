// The per-frame lists: the callback walks keep creation order and react to components switched,
// made or moved during the walk; the physics sees edits and moves of the colliders it only looks
// at when told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "tests/engine/PhysicsTestUtil.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

std::vector<std::string> g_calls;

class Logger : public Component {
public:
    std::string tag;
    void Update() override { g_calls.push_back(tag); }
};

// Overrides Update through its base only.
class Derived : public Logger {};

// A logger whose Update switches others on and off and adds a new one.
class Switcher : public Logger {
public:
    Component* disable = nullptr;
    Component* enable = nullptr;
    bool spawned = false;
    void Update() override {
        Logger::Update();
        if (disable) disable->SetEnabled(false);
        if (enable) enable->SetEnabled(true);
        disable = enable = nullptr;
        if (!spawned) {
            spawned = true;
            gameObject()->AddComponent<Logger>()->tag = "new";
        }
    }
};

// The callbacks a type has of its own are read from the type: through a base, privately, or with
// the name hidden by an overload (counted, as it cannot be told apart).
class PrivateGUI : public Component {
    void OnGUI() override {}
};
// Hides the callback on purpose: the overload set is what the check must cope with.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
class Hiding : public Component {
public:
    void LateUpdate(int) {}
    void LateUpdate(float) {}
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
static_assert(detail::CallbackMask<Component>() == 0);
static_assert(detail::CallbackMask<Logger>() == 2);
static_assert(detail::CallbackMask<Derived>() == 2);
static_assert(detail::CallbackMask<PrivateGUI>() == 8);
static_assert(detail::CallbackMask<Hiding>() == 4);

class FrameLists : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
    }
    template <typename T>
    T* Add(GameObject* go, const std::string& tag) {
        auto* c = go->AddComponent<T>();
        c->tag = tag;
        return c;
    }
};

TEST_F(FrameLists, WalkKeepsCreationOrderAndFollowsSwitchesMadeDuringIt) {
    GameObject* go = GameObject::Create("walk");
    auto* a = Add<Switcher>(go, "a");
    Add<Derived>(go, "b");
    auto* c = Add<Logger>(go, "c");
    auto* d = Add<Logger>(go, "d");
    Step(1);
    // The component made during the walk waits for the next one.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c", "d"}));

    // Disabled ahead of the walk: skipped this frame; enabled ahead of it: reached this frame.
    d->SetEnabled(false);
    Step(1);
    g_calls.clear();
    a->disable = c;
    a->enable = d;
    Step(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "d", "new"}));
}

TEST_F(FrameLists, ActiveStateFollowsParentsAndReparenting) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* on = GameObject::Create("on");
    GameObject* child = GameObject::Create("child");
    Add<Logger>(child, "child");
    child->transform()->SetParent(off->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    Step(2);
    EXPECT_TRUE(g_calls.empty());

    child->transform()->SetParent(on->transform());
    EXPECT_TRUE(child->activeInHierarchy());
    Step(1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"child"});

    g_calls.clear();
    on->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    Step(1);
    EXPECT_TRUE(g_calls.empty());
    off->SetActive(true);
    child->transform()->SetParent(off->transform());
    on->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    Step(1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"child"});
}

TEST_F(FrameLists, PhysicsSeesMovesAndEditsOfCollidersItWasNotToldAbout) {
    // Many static colliders the physics settles once; then one of them changes in each way.
    GameObject* map = GameObject::Create("map");
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 50; ++i) {
        GameObject* b = physicstest::MakeBox("b" + std::to_string(i), Vector3(i * 3.0f, 0, 0));
        b->transform()->SetParent(map->transform());
        boxes.push_back(b);
    }
    Step(2);
    const Vector3 down(0, -1, 0);
    auto hits = [&](float x, int mask = ~0) { return Physics::Raycast(Vector3(x, 10, 0), down, 100, mask); };
    ASSERT_TRUE(hits(30));
    ASSERT_FALSE(hits(31.5f));

    struct Case {
        const char* what;
        std::function<void()> edit;
        float x;
        int mask;
        bool hit;
    };
    std::vector<Case> cases = {
        {"container moved", [&] { map->transform()->SetPosition(Vector3(1.5f, 0, 0)); }, 31.5f, ~0, true},
        {"box grown", [&] { boxes[20]->GetComponent<BoxCollider>()->size = Vector3(5, 1, 1); }, 63.4f, ~0,
         true},
        {"layer changed", [&] { boxes[10]->layer = 3; }, 31.5f, 1, false},
        {"box moved", [&] { boxes[15]->transform()->SetPosition(Vector3(100, 0, 0)); }, 100, ~0, true},
        {"disabled", [&] { boxes[5]->GetComponent<BoxCollider>()->SetEnabled(false); }, 16.5f, ~0, false},
    };
    for (auto& c : cases) {
        c.edit();
        EXPECT_EQ(hits(c.x, c.mask), c.hit) << c.what << ", before a step";
        Step(1);
        EXPECT_EQ(hits(c.x, c.mask), c.hit) << c.what << ", after a step";
    }
}

// Kinematic bodies among many static colliders: the physics may leave out Bullet's step while no
// pair can form, yet triggers they reach still report and their velocity follows their moves.
class KinematicSteps : public physicstest::PhysicsFixture {};

TEST_F(KinematicSteps, TriggersReachedReportAndVelocityFollowsMoves) {
    for (int i = 0; i < 20; ++i) physicstest::MakeBox("ground" + std::to_string(i), Vector3(i * 2.0f, -5, 0));
    struct Case {
        const char* what;
        bool bodyIsTrigger;
        bool targetIsTrigger;
        int enters;
    } cases[] = {
        {"solid body into a static trigger", false, true, 1},
        {"trigger body into a static solid", true, false, 1},
        {"solid body through a static solid", false, false, 0},
    };
    for (const Case& c : cases) {
        GameObject* target =
            physicstest::MakeBox("target", Vector3(5, 0, 0), Vector3::one(), 0, c.targetIsTrigger);
        GameObject* mover =
            physicstest::MakeBox("mover", Vector3(0, 0, 0), Vector3::one(), 0, c.bodyIsTrigger);
        mover->AddComponent<Rigidbody>()->isKinematic = true;
        auto* rec = mover->AddComponent<physicstest::Recorder>();
        FixedStep(2);
        const float dt = Time::fixedDeltaTime();
        for (int k = 1; k <= 10; ++k) {
            mover->transform()->SetPosition(Vector3(k * 0.5f, 0, 0));
            FixedStep(1);
        }
        EXPECT_EQ(rec->triggerEnter, c.enters) << c.what;
        EXPECT_EQ(rec->collisionEnter, 0) << c.what;
        EXPECT_NEAR(mover->GetComponent<Rigidbody>()->velocity().x, 0.5f / dt, 0.01f / dt) << c.what;
        Object::DestroyImmediate(mover);
        Object::DestroyImmediate(target);
        FixedStep(1);
    }
}

}  // namespace
