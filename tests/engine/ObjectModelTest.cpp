/*
 * Exercises the scene object model through a logging component: object lifetime, callback order,
 * lookup by path, messages, scene loading, copying, transforms and sibling lists. Recorder appends
 * a line to the shared g_calls list for each callback or "Ping" it receives, so tests compare
 * whole sequences rather than counts or flags. Its registered fields let JSON scenes and templates
 * set a number and two references by path. Tests act, advance frames with Step or StepSeconds,
 * then read handles, lookups or the log; what is checked before a Step is the immediate effect,
 * what is checked after it includes work deferred to the frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by every Recorder, so the order of entries across different objects is visible too. Tests
// clear it again after setup steps whose callbacks they don't want to compare.
std::vector<std::string> g_calls;

// Records its lifecycle callbacks as "<object>.<callback>".
class Recorder : public Component {
public:
    // The handler asks for gameObject() when a message arrives, not during construction. The
    // argument must hold a std::string exactly: a string literal would be stored as const char*
    // and the any_cast would throw. With "x" the object root logs "root.Ping(x)", without an
    // argument "root.Ping".
    Recorder() {
        AnswerMessage("Ping", [this](const MessageArg& a) {
            g_calls.push_back(gameObject()->name + ".Ping" +
                              (a.has_value() ? "(" + std::any_cast<std::string>(a) + ")" : ""));
        });
    }
    void Awake() override { g_calls.push_back(gameObject()->name + ".Awake"); }
    void OnEnable() override { g_calls.push_back(gameObject()->name + ".OnEnable"); }
    void Start() override { g_calls.push_back(gameObject()->name + ".Start"); }
    void Update() override { g_calls.push_back(gameObject()->name + ".Update"); }
    void LateUpdate() override { g_calls.push_back(gameObject()->name + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(gameObject()->name + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(gameObject()->name + ".OnDestroy"); }

    int number = 0;
    Ref<GameObject> target;
    Ref<Recorder> peer;
};

// Constructed at namespace scope, so the type is registered before the tests run and the JSON
// below can name "TestRecorder". A new member that scenes should set needs a Field entry here as
// well.
ComponentType<Recorder> kRecorderType("TestRecorder", {
                                                          Field("number", &Recorder::number),
                                                          Field("target", &Recorder::target),
                                                          Field("peer", &Recorder::peer),
                                                      });

class ObjectModel : public testsupport::EngineFixture {
protected:
    // The base fixture comes first, so that anything logged during its setup is dropped along with
    // entries left by the previous test.
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
    }
};

}  // namespace

TEST_F(ObjectModel, HandleReadsNoneAfterDestroyAtEndOfFrame) {
    GameObject* go = GameObject::Create("box");
    auto* rec = go->AddComponent<Recorder>();
    Ref<GameObject> h(go);
    Ref<Recorder> hc(rec);
    // Destruction is deferred, so both handles stay valid until Step ends the frame. The
    // component's handle then empties along with its object's, though the component was not
    // destroyed by itself.
    Object::Destroy(go);
    EXPECT_TRUE(h) << "Destroy takes effect at the end of the frame";
    Step();
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc);
    EXPECT_EQ(GameObject::Find("box"), nullptr);

    GameObject* other = GameObject::Create("other");
    Ref<GameObject> ho(other);
    // The immediate form empties the handle with no Step in between.
    Object::DestroyImmediate(other);
    EXPECT_FALSE(ho);
}

TEST_F(ObjectModel, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> h(GameObject::Create("later"));
    // The delay adds up over calls: 0.4 s is short of 0.5 s, and the further 0.2 s brings the
    // total to 0.6 s, past it.
    Object::Destroy(h.get(), 0.5f);
    StepSeconds(0.4f);
    EXPECT_TRUE(h);
    StepSeconds(0.2f);
    EXPECT_FALSE(h);
}

TEST_F(ObjectModel, CallbacksFollowTheFrameOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Adding a component to an active object wakes and enables it within the call; Start waits for
    // the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    // The frame stepped while inactive adds no Update. After reactivation there is no second Awake
    // or Start, since those belong to the component's first activation.
    go->SetActive(false);
    Step();
    go->SetActive(true);
    // Destroy is requested before the frame runs, so that frame still delivers Update and
    // LateUpdate; OnDisable and then OnDestroy follow at its end.
    Object::Destroy(go);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate",
                                                 "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(ObjectModel, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c");
    // The child itself is active, but its inactive parent makes it inactive in the hierarchy,
    // which is enough to hold back Awake when the component is added.
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(g_calls.empty());
    // Waking reaches the child inside SetActive, without a Step; Start is therefore not in the
    // expected list yet.
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(ObjectModel, FindByNameAndPathWithAndWithoutInactive) {
    LoadSceneJson(R"({"objects": [
        {"name": "CanvasMenu", "children": [{"name": "Profile"}, {"name": "Hidden", "active": false,
            "children": [{"name": "Deep"}]}]},
        {"name": "Off", "active": false}
    ]})");
    ASSERT_NE(GameObject::Find("CanvasMenu/Profile"), nullptr);
    EXPECT_EQ(GameObject::Find("CanvasMenu/Profile")->transform()->parent()->gameObject()->name,
              "CanvasMenu");
    // A bare name also matches an object that is not a root.
    EXPECT_NE(GameObject::Find("Profile"), nullptr);
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    EXPECT_NE(GameObject::Find("Off", true), nullptr);
    // Deep has no inactive flag of its own; it is hidden because its parent is inactive. Passing
    // true lifts that restriction for the whole path.
    EXPECT_EQ(GameObject::Find("CanvasMenu/Hidden/Deep"), nullptr);
    EXPECT_NE(GameObject::Find("CanvasMenu/Hidden/Deep", true), nullptr);
    EXPECT_NE(GameObject::Find("CanvasMenu")->transform()->Find("Hidden/Deep"), nullptr)
        << "a transform finds inactive children";
    // A path that matches only in part must give null, not the last object it reached.
    EXPECT_EQ(GameObject::Find("CanvasMenu/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find(""), nullptr);
}

TEST_F(ObjectModel, BroadcastGoesDownTheTreeInOrderAndSkipsInactive) {
    LoadSceneJson(R"({"objects": [{"name": "root", "components": [{"type": "TestRecorder"}], "children": [
        {"name": "first", "components": [{"type": "TestRecorder"}], "children": [
            {"name": "grandchild", "components": [{"type": "TestRecorder"}]}]},
        {"name": "off", "active": false, "components": [{"type": "TestRecorder"}]},
        {"name": "plain"},
        {"name": "second", "components": [{"type": "TestRecorder"}]}]}]})");
    // Loading has already logged the Awake and OnEnable calls of the active recorders.
    g_calls.clear();
    GameObject* root = GameObject::Find("root");
    // Parents come before children, and a subtree is finished before the next sibling, so
    // grandchild answers before second. The plain object has no component to answer and does not
    // stop the walk.
    root->BroadcastMessage("Ping", std::string("x"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Ping(x)", "first.Ping(x)", "grandchild.Ping(x)",
                                                 "second.Ping(x)"}));
    g_calls.clear();
    // SendMessage stays on the object, so the children add nothing, and a broadcast that nobody
    // answers is silently accepted.
    root->SendMessage("Ping");
    root->BroadcastMessage("NobodyAnswers");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Ping"}));
}

TEST_F(ObjectModel, SceneFieldsAndReferencesResolveByPath) {
    // A refers to B and B/Child, which appear later in the file, so references can be resolved
    // only once the objects exist. The peer path names an object, but its field type selects the
    // Recorder on it.
    LoadSceneJson(R"({"objects": [
        {"name": "A", "components": [{"type": "TestRecorder", "number": 7, "target": "B/Child", "peer": "B"}]},
        {"name": "B", "components": [{"type": "TestRecorder"}], "children": [{"name": "Child"}]},
        {"name": "C", "components": [{"type": "NoSuchType"}, {"type": "TestRecorder", "target": "Missing"}]}
    ]})");
    auto* a = GameObject::Find("A")->GetComponent<Recorder>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->number, 7);
    EXPECT_EQ(a->target.get(), GameObject::Find("B/Child"));
    EXPECT_EQ(a->peer.get(), GameObject::Find("B")->GetComponent<Recorder>());
    // C checks two failures at once: an unknown component type is logged without losing the
    // Recorder listed after it, and a path that matches nothing leaves the reference empty.
    EXPECT_FALSE(GameObject::Find("C")->GetComponent<Recorder>()->target);
    EXPECT_TRUE(Logged("unknown component type 'NoSuchType'"));
    // Every Awake ran after the whole scene existed.
    EXPECT_EQ(g_calls[0], "A.Awake");
}

TEST_F(ObjectModel, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    LoadSceneJson(R"({"objects": [
        {"name": "Outside"},
        {"name": "Proto", "transform": {"position": [1, 2, 3]}, "components": [
            {"type": "TestRecorder", "number": 5, "target": "Proto/Inner", "peer": "Proto/Inner"}],
         "children": [{"name": "Inner", "components": [{"type": "TestRecorder", "target": "Outside"}]}]}
    ]})");
    GameObject* proto = GameObject::Find("Proto");
    // The live tree is copied with its position, and the root's name gains "(Clone)". References
    // are remapped by whether their target lies inside the copied tree.
    GameObject* copy = Instantiate(proto);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Proto(Clone)");
    EXPECT_NE(copy, proto);
    auto* rec = copy->GetComponent<Recorder>();
    EXPECT_EQ(rec->number, 5);
    Transform* inner = copy->transform()->Find("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(rec->target.get(), inner->gameObject())
        << "a reference into the copied tree points into the copy";
    EXPECT_EQ(rec->peer.get(), inner->gameObject()->GetComponent<Recorder>());
    EXPECT_EQ(inner->gameObject()->GetComponent<Recorder>()->target.get(), GameObject::Find("Outside"))
        << "a reference out of the tree is kept";
    EXPECT_NEAR(copy->transform()->position().y, 2.0f, 1e-5f);

    auto t = Template::FromJson(
        Json::parse(R"({"name": "T", "components": [{"type": "TestRecorder", "number": 9}]})"), "T");
    // The position passed here places the root; the template's JSON gives none.
    GameObject* fromTemplate = Instantiate(*t, Vector3(4, 0, 0), Quaternion::identity());
    EXPECT_EQ(fromTemplate->GetComponent<Recorder>()->number, 9);
    EXPECT_NEAR(fromTemplate->transform()->position().x, 4.0f, 1e-5f);
}

TEST_F(ObjectModel, ATemplateOfALiveTreeCopiesItAsItWasAfterTheTreeIsGone) {
    LoadSceneJson(R"({"objects": [
        {"name": "Outside"},
        {"name": "Proto", "components": [{"type": "TestRecorder", "number": 5, "peer": "Proto/Inner"}],
         "children": [{"name": "Inner", "components": [{"type": "TestRecorder", "target": "Outside"}]}]}
    ]})");
    GameObject* proto = GameObject::Find("Proto");
    // The values are captured now: number stays 5 in the copies although the original is set to 6
    // and then destroyed. "kept" names the template, while its copies keep the root's name, Proto,
    // without a suffix.
    auto t = Template::FromObject(proto, "kept");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "kept");
    // Later changes and the tree's end reach neither the template nor its copies.
    proto->GetComponent<Recorder>()->number = 6;
    Object::DestroyImmediate(proto);
    const size_t objects = World::Get().ObjectCount();
    g_calls.clear();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        GameObject* copy = Instantiate(*t, Vector3(0, 0, static_cast<float>(i)), Quaternion::identity());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name, "Proto");
        auto* rec = copy->GetComponent<Recorder>();
        EXPECT_EQ(rec->number, 5);
        Transform* inner = copy->transform()->Find("Inner");
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(rec->peer.get(), inner->gameObject()->GetComponent<Recorder>())
            << "a reference inside the tree points into each copy";
        EXPECT_EQ(inner->gameObject()->GetComponent<Recorder>()->target.get(), GameObject::Find("Outside"));
    }
    // Two copies of two objects each, Proto and Inner, make the 4.
    EXPECT_EQ(World::Get().ObjectCount(), objects + 4) << "the template itself is no scene object";
    EXPECT_EQ(g_calls.front(), "Proto.Awake");
    EXPECT_FALSE(Template::FromObject(nullptr, "none"));
}

TEST_F(ObjectModel, SceneSwapKeepsOnlyPersistentRoots) {
    LoadSceneJson(
        R"({"objects": [{"name": "Keep", "children": [{"name": "KeepChild"}]}, {"name": "Lose"}]})");
    Ref<GameObject> keep(GameObject::Find("Keep"));
    Ref<GameObject> lose(GameObject::Find("Lose"));
    // The mark is put on a component of a child, yet it protects the whole tree up to its root:
    // Keep survives and its path to KeepChild still resolves.
    Object::DontDestroyOnLoad(GameObject::Find("KeepChild")->GetComponent<Transform>());
    ASSERT_TRUE(SceneManager::LoadScene("null"));
    EXPECT_TRUE(lose) << "a synchronous load happens at the end of the frame";
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "null");
    EXPECT_TRUE(keep);
    EXPECT_FALSE(lose);
    EXPECT_NE(GameObject::Find("Keep/KeepChild"), nullptr);
    // An unknown name is refused at the call itself, through the return value.
    EXPECT_FALSE(SceneManager::LoadScene("no_such_scene"));
}

TEST_F(ObjectModel, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    LoadSceneJson(R"({"objects": [{"name": "Old"}]})");
    auto op = SceneManager::LoadSceneAsync("null");
    ASSERT_TRUE(op);
    // Must be cleared before the first Step, or the load could activate during these frames. While
    // it is held, progress waits at 0.9 and the old scene stays in place.
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed = [&](AsyncOperation&) { completed = true; };
    Step(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("Old"), nullptr);
    // A single frame after permission finishes the load: progress reaches 1, the callback runs and
    // the old scene is gone.
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
}

TEST_F(ObjectModel, TransformsComposeThroughParents) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* child = GameObject::Create("c");
    // With false the child keeps its local rotation and so takes on the parent's turn. Keeping the
    // world pose here would leave its world yaw at 0, and the 90 degrees expected at the end would
    // fail.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(Vector3(0, 0, 1));
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);  // local forward of a parent turned right is world right
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // With true the world pose survives detaching: x stays 11 and yaw 90, now without a parent to
    // supply them.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

// Children and roots leave from anywhere in their lists (destroyed at the end of the frame, at once,
// or moved to another parent); the others keep their order, and every index read afterwards, by
// position or by sibling index, sees the list without gaps.
TEST_F(ObjectModel, SiblingOrderHoldsWhileMembersLeaveFromAnywhere) {
    GameObject* parent = GameObject::Create("parent");
    std::vector<GameObject*> kids, roots;
    for (int i = 0; i < 8; ++i) {
        kids.push_back(GameObject::Create("c" + std::to_string(i)));
        // Each child is created as a root and then moved, so the root list already loses members
        // in between additions while it is being filled.
        kids.back()->transform()->SetParent(parent->transform(), false);
        roots.push_back(GameObject::Create("r" + std::to_string(i)));
    }
    GameObject* other = GameObject::Create("other");
    auto names = [](const std::vector<Transform*>& list) {
        std::string out;
        for (Transform* t : list) out += t->gameObject()->name + " ";
        return out;
    };
    // The root list also holds "parent" and "other"; the first letter filters them out.
    auto rootNames = [&] {
        std::string out;
        for (GameObject* g : SceneManager::GetActiveScene().GetRootGameObjects())
            if (g->name[0] == 'r') out += g->name + " ";
        return out;
    };

    // Of children 0 to 7, 0 and 5 leave at the end of the frame, 3 at once and 6 by moving, which
    // leaves 1, 2, 4 and 7. Of the roots, 7, 2 and 4 leave in the same three ways. Pointers to
    // destroyed members stay in the vectors and must not be used afterwards.
    Object::Destroy(kids[0]);
    Object::Destroy(kids[5]);
    Object::DestroyImmediate(kids[3]);
    kids[6]->transform()->SetParent(other->transform(), false);
    Object::Destroy(roots[7]);
    Object::DestroyImmediate(roots[2]);
    roots[4]->transform()->SetParent(other->transform(), false);
    Step();
    EXPECT_EQ(names(parent->transform()->children()), "c1 c2 c4 c7 ");
    EXPECT_EQ(rootNames(), "r0 r1 r3 r5 r6 ");
    ASSERT_EQ(parent->transform()->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        Transform* t = parent->transform()->GetChild(i);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetSiblingIndex(), i) << t->gameObject()->name;
    }
    // New members are appended, so the order follows the two SetParent calls.
    EXPECT_EQ(names(other->transform()->children()), "c6 r4 ");

    // Reordering after the removals, and a removal right after a reorder.
    kids[7]->transform()->SetAsFirstSibling();
    roots[6]->transform()->SetSiblingIndex(0);
    // The order is c7 c1 c2 c4 at this point, so removing c2 must shift c4 from index 3 to 2.
    Object::DestroyImmediate(kids[2]);
    EXPECT_EQ(names(parent->transform()->children()), "c7 c1 c4 ");
    EXPECT_EQ(kids[4]->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(rootNames(), "r6 r0 r1 r3 r5 ");
    EXPECT_EQ(roots[6]->transform()->GetSiblingIndex(), 0);
    // Becoming a root closes the gap as destruction does: c4 moves from index 2 to 1.
    kids[1]->transform()->SetParent(nullptr, false);
    EXPECT_EQ(parent->transform()->Find("c1"), nullptr);
    EXPECT_EQ(kids[4]->transform()->GetSiblingIndex(), 1);

    // Every child gone, one by one: the list is empty and takes new ones in order.
    Object::DestroyImmediate(kids[7]);
    Object::DestroyImmediate(kids[4]);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    GameObject* late = GameObject::Create("late");
    late->transform()->SetParent(parent->transform(), false);
    EXPECT_EQ(late->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(parent->transform()->GetChild(0), late->transform());
}

// A component destroyed before its first frame never starts; the ones beside it do.
TEST_F(ObjectModel, DestroyedBeforeItsFirstFrameNeverStarts) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    // At this point both recorders are awake and waiting for Start, with a's added first; removing
    // it must not make the frame skip b's.
    Object::DestroyImmediate(a);
    Step();
    // Entries are counted because the log also holds the Awake, OnEnable and teardown calls, which
    // do not matter here.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Start"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.Start"), 1);
}
