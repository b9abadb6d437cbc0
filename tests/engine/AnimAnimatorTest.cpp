/*
 * Drives an Animator through small hand-built controllers and checks the poses, state names and
 * parameter values that come out. The fixture builds the tree body > A > B with the Animator on
 * body; a test adds layers and states, hands the controller over with Start, then moves time on
 * with Advance or with whole engine frames through Step. Motions put A at telling x values, so the
 * x that comes out shows which states were mixed and in what shares. Conditions and blend trees
 * name parameters by index, so the order of the parameter list matters.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Tween.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using PT = AnimatorControllerParameterType;

namespace {

// A clip moving "A" from `from` to `to` over `length` seconds (a still pose when they are equal).
std::shared_ptr<Motion> Move(Vector3 from, Vector3 to, float length = 1, bool loop = true,
                             const std::string& path = "A") {
    // Two keys, at 0 and at `length`, make the position run evenly between them: Move({0, 0, 0},
    // {2, 0, 0}, 2) has x = 0.5 after half a second.
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    TransformCurve c;
    c.path = path;
    c.positionTimes = {0, length};
    c.positions = {from, to};
    clip->SetCurve(c);
    auto m = std::make_shared<Motion>();
    m->clip = clip;
    return m;
}
// Equal ends give the same pose at every time, so how far a test has advanced does not affect the
// position it expects.
std::shared_ptr<Motion> At(Vector3 p, const std::string& path = "A") {
    return Move(p, p, 1, true, path);
}

class AnimAnimator : public testsupport::EngineFixture {
protected:
    // The base set-up runs before any object is made. B hangs under A, so a curve reaches it from
    // the body by the path "A/B".
    void SetUp() override {
        EngineFixture::SetUp();
        root = GameObject::Create("body");
        a = GameObject::Create("A")->transform();
        b = GameObject::Create("B")->transform();
        a->SetParent(root->transform());
        b->SetParent(a);
        ctl = std::make_shared<AnimatorController>();
        // The order fixes the indices used by conditions and blend trees: x is 0, y 1, n 2, on 3
        // and go 4. Add new parameters at the end, or those numbers shift.
        ctl->parameters = {
            {"x", PT::Float}, {"y", PT::Float}, {"n", PT::Int}, {"on", PT::Bool}, {"go", PT::Trigger}};
        anim = root->AddComponent<Animator>();
    }
    // The reference points into a vector that the next call may reallocate, so finish with one
    // layer before adding another. The first call makes layer 0, the base layer.
    AnimatorControllerLayer& Layer(float weight = 1) {
        ctl->layers.emplace_back();
        ctl->layers.back().defaultWeight = weight;
        return ctl->layers.back();
    }
    // Call this once the layers are filled in.
    void Start() { anim->runtimeAnimatorController = ctl; }

    GameObject* root = nullptr;
    Transform *a = nullptr, *b = nullptr;
    std::shared_ptr<AnimatorController> ctl;
    Animator* anim = nullptr;
};

}  // namespace

TEST_F(AnimAnimator, DampedFloatFollowsACriticallyDampedSpring) {
    Layer().states = {{"S", nullptr, 1}};
    Start();
    // One step of 0.1 s towards 1 with a damping time of 0.5 s: omega = 4, x = 0.4,
    // e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3), value = 1 - 1.4 e.
    const double x = 0.4, e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
    // The spring starts from rest, so the first step is small: e is about 0.670 and the value
    // about 0.062.
    anim->SetFloat("x", 1, 0.5f, 0.1f);
    EXPECT_NEAR(anim->GetFloat("x"), 1 - 1.4 * e, 1e-5);
    float last = anim->GetFloat("x");
    // Forty more steps are 4 s, eight damping times, enough to come within 0.001 of the target
    // without passing it.
    for (int i = 0; i < 40; ++i) {
        anim->SetFloat("x", 1, 0.5f, 0.1f);
        EXPECT_GE(anim->GetFloat("x"), last);  // no overshoot on the way
        EXPECT_LE(anim->GetFloat("x"), 1.0f);
        last = anim->GetFloat("x");
    }
    EXPECT_NEAR(last, 1.0f, 1e-3f);
    // The plain form jumps and forgets the spring's speed; a damping time of 0 jumps too.
    anim->SetFloat("x", -2);
    EXPECT_FLOAT_EQ(anim->GetFloat("x"), -2.0f);
    anim->SetFloat("x", 3, 0, 0.1f);
    EXPECT_FLOAT_EQ(anim->GetFloat("x"), 3.0f);
    // Wrong names and types change nothing and say so.
    anim->SetFloat("missing", 1, 0.5f, 0.1f);
    // `n` is an Int, so a float write is refused and not converted. NaN is refused as well, which
    // leaves x at the 3 set above.
    anim->SetFloat("n", 5);
    anim->SetFloat("x", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(anim->GetInteger("n"), 0);
    EXPECT_FLOAT_EQ(anim->GetFloat("x"), 3.0f);
    EXPECT_TRUE(Logged("no parameter 'missing'"));
    EXPECT_TRUE(Logged("another type of parameter 'n'"));
}

TEST_F(AnimAnimator, CrossFadeWeightsGoLinearlyOverTheDuration) {
    Layer().states = {{"PosA", At({0, 0, 0}), 1}, {"PosB", At({10, 0, 0}), 1}};
    Start();
    // A step of 0 s lets PosA be shown before the fade begins without using up any time.
    anim->Advance(0);
    anim->CrossFade("PosB", 0.4f);
    // Each step is a quarter of the fade, so A passes 2.5, 5 and 7.5 on its way to 10. Until the
    // fade ends PosA stays the current state and PosB is the next one; the name changes on the
    // step that completes it. The fifth row shows that nothing moves after that.
    struct Step {
        float x;
        bool inTransition;
        const char* current;
    } steps[] = {{2.5f, true, "PosA"},
                 {5, true, "PosA"},
                 {7.5f, true, "PosA"},
                 {10, false, "PosB"},
                 {10, false, "PosB"}};
    for (const auto& s : steps) {
        anim->Advance(0.1f);
        EXPECT_NEAR(a->localPosition().x, s.x, 1e-3f);
        EXPECT_EQ(anim->IsInTransition(0), s.inTransition);
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, s.current);
        if (s.inTransition) {
            EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).name, "PosB");
        }
    }
    // A fade of no length is a plain play; an unknown state is reported and changes nothing.
    anim->CrossFade("PosA", 0);
    // Follows the switch back to PosA directly, so x = 0 and no transition below show that the
    // failed call left that switch alone.
    anim->CrossFade("Nowhere", 0.2f);
    anim->Advance(0);
    EXPECT_NEAR(a->localPosition().x, 0.0f, 1e-4f);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(Logged("no state 'Nowhere'"));
}

TEST_F(AnimAnimator, UpperLayersOverrideOnlyWhatTheyAnimateByTheirWeight) {
    // The base state also places B; the upper layer only moves A.
    auto base = At({0, 0, 0});
    TransformCurve cb;
    cb.path = "A/B";
    cb.positionTimes = {0};
    cb.positions = {{0, 7, 0}};
    base->clip->SetCurve(cb);
    Layer().states = {{"Base", base, 1}};
    Layer(0).states = {{"Empty", nullptr, 1}, {"Up", At({4, 0, 0}), 1}};
    // Index 1 is Up, so the upper layer shows it from the start without a Play.
    ctl->layers[1].defaultState = 1;
    Start();
    // The base puts A at 0, so A ends at 4 times the weight: 0.25 gives 1. Weights are held to
    // 0..1, which makes 3 act as 1 and -1 as 0. B stays at 7 throughout because the upper clip has
    // no curve for it.
    struct Case {
        float weight;
        float ax;
    } cases[] = {{0, 0}, {0.25f, 1}, {1, 4}, {3, 4}, {-1, 0}};
    for (const auto& c : cases) {
        anim->SetLayerWeight(1, c.weight);
        anim->Advance(0.01f);
        EXPECT_NEAR(a->localPosition().x, c.ax, 1e-4f) << c.weight;
        EXPECT_NEAR(b->localPosition().y, 7.0f, 1e-4f) << c.weight;
    }
    // The base layer always counts fully; a layer showing an empty state changes nothing.
    anim->SetLayerWeight(0, 0);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1.0f);
    // At full weight, A falling back to the base's 0 can be put down to the empty state and not to
    // a low weight.
    anim->SetLayerWeight(1, 1);
    anim->Play("Empty", 1);
    anim->Advance(0.01f);
    EXPECT_NEAR(a->localPosition().x, 0.0f, 1e-4f);
    // Fading a layer in from its empty state shows the share faded in.
    anim->CrossFade("Up", 0.2f, 1);
    // 0.05 s of a 0.2 s fade is a quarter, and a quarter of the way from the base's 0 to Up's 4 is
    // 1.
    anim->Advance(0.05f);
    EXPECT_NEAR(a->localPosition().x, 1.0f, 1e-3f);
}

TEST_F(AnimAnimator, NormalisedTimeCountsLoopsFollowsSpeedsAndPlaySetsIt) {
    Layer().states = {{"Walk", Move({0, 0, 0}, {2, 0, 0}, 2), 1},
                      {"Fast", Move({0, 0, 0}, {2, 0, 0}, 2), 2},
                      {"Pose", Move({0, 0, 0}, {6, 0, 0}, 1, false), 1}};
    Start();
    // Half a second of a 2 s clip is 0.25 in normalised time, and a quarter of the way to x = 2 is
    // 0.5.
    anim->Advance(0.5f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).length, 2.0f);
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
    // 2.5 s have now passed. The normalised time keeps the finished loop and reads 2.5 / 2 = 1.25,
    // while the pose uses just the fraction, 0.25.
    anim->Advance(2.0f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f);
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);  // looped round
    // Play keeps the time of the state already playing, starts another at 0, or takes the time given.
    anim->Play("Walk");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f);
    anim->Play("Fast");
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    anim->speed = 0.5f;
    anim->Advance(1.0f);  // state speed 2 x animator speed 0.5 over a 2 s clip
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    anim->speed = 1;
    // A clamped clip played at normalised time 1 holds its last frame.
    anim->Play("Pose", 0, 1);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Pose"));
    anim->Advance(0.3f);
    EXPECT_NEAR(a->localPosition().x, 6.0f, 1e-4f);
    anim->Play("Pose", 0, 0.5f);
    // Advance(0) applies the pose for the time just set without moving past it: half of 6 is 3.
    anim->Advance(0);
    EXPECT_NEAR(a->localPosition().x, 3.0f, 1e-4f);
}

TEST_F(AnimAnimator, TransitionsFollowConditionsExitTimesAndTriggers) {
    auto& l = Layer();
    // Transitions refer to states by their place in this list: Idle is 0, Air 1 and Hit 2.
    l.states = {{"Idle", At({0, 0, 0}), 1},
                {"Air", At({1, 0, 0}), 1},
                {"Hit", Move({0, 0, 0}, {0, 0, 0}, 0.5f, false), 1}};
    // A row begins with the from and to states, -1 standing for any state; the flag and the number
    // after it give the exit time, in clip lengths. A condition holds its mode, the parameter's
    // index and a threshold, so index 0 is x, 3 is on and 4 is go.
    l.transitions = {
        {0, 1, 0, false, 0, 0, {{AnimatorConditionMode::Greater, 0, 0.5f}}},  // x > 0.5
        {1,
         0,
         0,
         false,
         0,
         0,
         {{AnimatorConditionMode::Less, 0, 0.5f}, {AnimatorConditionMode::IfNot, 3, 0}}},
        {-1, 2, 0, false, 0, 0, {{AnimatorConditionMode::If, 4, 0}}},  // any state on the trigger
        {2, 0, 0, true, 1, 0, {}},                                     // back to idle when done
    };
    Start();
    anim->SetFloat("x", 0.7f);
    anim->Advance(0.01f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Air");
    // x = 0 meets the first condition of the way back to Idle, but `on` blocks the second until it
    // is cleared.
    anim->SetBool("on", true);
    anim->SetFloat("x", 0);
    anim->Advance(0.01f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Air");  // both conditions must hold
    anim->SetBool("on", false);
    anim->Advance(0.01f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
    anim->SetTrigger("go");
    anim->Advance(0.01f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Hit");
    // Hit lasts 0.5 s: 0.3 s falls short of its exit time of 1 and 0.6 s is past it. x is still 0
    // by then, so Idle does not lead on to Air.
    anim->Advance(0.3f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Hit");  // the trigger was used up
    anim->Advance(0.3f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(AnimAnimator, BlendTreesWeighTheirChildrenByParameters) {
    auto tree1 = std::make_shared<Motion>();
    tree1->type = BlendTreeType::Simple1D;
    tree1->parameter = 0;
    tree1->children = {{At({10, 0, 0}), 1, {}, -1},
                       {At({0, 0, 0}), 0, {}, -1}};  // sorted by threshold on use
    // Puts the child at threshold 0 before the one at 1. Between them x sets the shares: 0.25
    // gives 0.75 * 0 + 0.25 * 10 = 2.5.
    std::sort(tree1->children.begin(), tree1->children.end(),
              [](const Motion::Child& p, const Motion::Child& q) { return p.threshold < q.threshold; });
    auto tree2 = std::make_shared<Motion>();
    tree2->type = BlendTreeType::Freeform2D;
    tree2->parameter = 0;
    tree2->parameterY = 1;
    // The children form a cross around the centre, with 10 along x and 20 along y and the sign
    // following the direction, so the result tells which arm was used.
    for (auto [p, x] : std::vector<std::pair<Vector2, float>>{
             {{0, 0}, 0}, {{1, 0}, 10}, {{-1, 0}, -10}, {{0, 1}, 20}, {{0, -1}, -20}})
        tree2->children.push_back({At({x, 0, 0}), 0, p, -1});
    Layer().states = {{"One", tree1, 1}, {"Two", tree2, 1}};
    Start();
    // Outside the thresholds the nearest end is taken: -3 gives 0 and 7 gives 10. In the 2D tree a
    // point on a child shows that child alone, and a point halfway out gives half its value, so
    // (0, -0.5) gives -10.
    struct Case {
        const char* state;
        float x, y;
        float ax;
    } cases[] = {
        {"One", 0.25f, 0, 2.5f}, {"One", -3, 0, 0}, {"One", 7, 0, 10},      {"Two", 0.5f, 0, 5},
        {"Two", 0, 1, 20},       {"Two", 0, 0, 0},  {"Two", 0, -0.5f, -10},
    };
    for (const auto& c : cases) {
        anim->Play(c.state);
        anim->SetFloat("x", c.x);
        anim->SetFloat("y", c.y);
        anim->Advance(0.01f);
        EXPECT_NEAR(a->localPosition().x, c.ax, 1e-3f) << c.state << " " << c.x << "," << c.y;
    }
}

namespace {
// Moves "A" late in the frame, and with a tween; the animation step comes after both.
struct LateMover : Component {
    // Set right after AddComponent, before any frame runs, because LateUpdate uses it as it
    // stands.
    Transform* target = nullptr;
    void LateUpdate() override { target->SetLocalPosition({50, 0, 0}); }
};
}  // namespace

TEST_F(AnimAnimator, TheFrameStepDrivesActiveEnabledAnimatorsOnly) {
    Layer().states = {{"Walk", Move({0, 0, 0}, {1, 0, 0}, 1), 1}};
    Start();
    // Both rivals write A's position: the late mover puts x at 50 and the tween draws y towards
    // 40. If either showed through, the animation step would not have come last.
    root->AddComponent<LateMover>()->target = a;
    Tween::LocalMove(a, Vector3(0, 40, 0), 10.0f);
    Step(6, 0.05f);
    const float moved = a->localPosition().x;
    // Six frames of 0.05 s are 0.3 s of a clip that moves one unit a second; the margin leaves
    // room for one frame more or less.
    EXPECT_NEAR(moved, 0.3f, 0.06f);
    EXPECT_FLOAT_EQ(a->localPosition().y, 0.0f);
    Tween::Kill(a);
    anim->SetEnabled(false);
    Step(4, 0.05f);
    EXPECT_FLOAT_EQ(a->localPosition().x, 50.0f);  // only the late mover places it now
    anim->SetEnabled(true);
    // The late mover sits on root too, so it stops along with the animator and A keeps the 50 it
    // had. A running animator would have pulled x back below 1.
    root->SetActive(false);
    Step(4, 0.05f);
    EXPECT_FLOAT_EQ(a->localPosition().x, 50.0f);
    root->SetActive(true);
    Step(1, 0.05f);
    // Any point of the walk passes, so the test leaves open whether the clip goes on or starts
    // afresh.
    EXPECT_LT(a->localPosition().x, 1.0f);
}

TEST_F(AnimAnimator, ControllerFilesDropWhatTheyCannotUse) {
    auto c = AnimatorController::FromJson(Json::parse(R"({
        "parameters": [{"name": "x", "type": "float", "default": 0.5}, {"name": "x", "type": "int"},
                       {"name": "b", "type": "bool", "default": true}, {"name": "q", "type": "colour"}],
        "layers": [{"name": "Base", "defaultState": "B", "states": [{"name": "A"}, {"name": "B", "speed": 2}],
                    "transitions": [{"from": "A", "to": "Nowhere"}, {"from": "any", "to": "A",
                                     "conditions": [{"parameter": "missing", "mode": "if"}]},
                                    {"from": "B", "to": "A", "duration": 0.2, "exitTime": 0.9,
                                     "conditions": [{"parameter": "x", "mode": "greater", "threshold": 1}]}]},
                   {"name": "Upper", "states": []}]})"),
                                          "ctl");
    // The first x and b remain. The second x is a duplicate name and q has an unknown type.
    ASSERT_EQ(c->parameters.size(), 2u);
    EXPECT_FLOAT_EQ(c->parameters[0].defaultFloat, 0.5f);
    EXPECT_TRUE(c->parameters[1].defaultBool);
    ASSERT_EQ(c->layers.size(), 2u);
    EXPECT_EQ(c->layers[0].defaultState, 1);
    // The file gives no weights, so the base layer gets 1 and the layer above it 0.
    EXPECT_FLOAT_EQ(c->layers[0].defaultWeight, 1.0f);
    EXPECT_FLOAT_EQ(c->layers[1].defaultWeight, 0.0f);
    // B to A is left. A transition with an unusable condition goes as a whole; dropping the
    // condition alone would leave any-to-A with nothing to wait for.
    ASSERT_EQ(c->layers[0].transitions.size(), 1u);
    EXPECT_TRUE(c->layers[0].transitions[0].hasExitTime);
    EXPECT_EQ(c->layers[1].states.size(), 1u);  // a layer always has a state to be in
    anim->runtimeAnimatorController = c;
    // The default state is current as soon as the controller is set, before any Advance.
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "B");
    EXPECT_EQ(anim->GetLayerIndex("Upper"), 1);
    // State names are looked up within one layer, and B belongs to layer 0.
    EXPECT_FALSE(anim->HasState(1, "B"));
}
