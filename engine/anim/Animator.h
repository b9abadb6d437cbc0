// Plays an AnimatorController on the transforms below its object: typed parameters (floats may
// approach their target damped), layers drawn bottom to top, each overriding the transforms its
// clips animate by its weight (the base layer always counts fully), states playing clips or blend
// trees, transitions and cross-fades between states. The engine's animation step advances every
// active, enabled animator once a frame, after the tweens and before the cameras draw.
//
// Transforms are found by the clips' paths when the animator first plays (or on Rebind); their
// local pose at that moment is what a transform returns to where no layer animates it.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Engine;
class Transform;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // whole loops done plus the fraction of the current one
    float length = 0;          // seconds of one loop at the current blend weights
    float speed = 1;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    // Play's default: keep the time when the state already plays, else start at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1;

    // Parameters. Names the controller lacks, or of another type, log a warning and change nothing;
    // getters return 0 / false for them.
    void SetFloat(std::string_view name, float value);
    // Moves towards `value` as a critically damped spring taking about `dampTime` seconds, by one step
    // of `deltaTime`; the spring's velocity is kept per parameter.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // States. A layer of -1 means the first layer that has the state.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    // Fades from what the layer shows into `state` over `duration` seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1, float normalizedTime = 0);
    bool HasState(int layer, std::string_view state);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    // Progress of the layer's transition, 0..1 (0 when there is none).
    float GetTransitionProgress(int layer);

    int layerCount();
    int GetLayerIndex(std::string_view name);
    // The base layer's weight is always 1.
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);

    // Advances by `deltaTime` seconds (times `speed`) and poses the transforms.
    void Advance(float deltaTime);
    // Finds the animated transforms again and takes their current local pose as the rest pose.
    void Rebind();

    static const std::vector<Animator*>& All();
    // The frame's animation step (installed by the engine).
    static void Install(Engine& engine);
    static void UpdateAll(float deltaTime);

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;
    };
    struct LayerState {
        int state = 0;
        float time = 0;
        int next = -1;
        float nextTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        float weight = 0;
    };
    struct Binding {
        Ref<Transform> tr;
        LocalPose rest;
    };
    struct Sample {
        const AnimationClip* clip;
        float normalizedTime;
        float weight;
    };

    bool Ready();
    int Param(std::string_view name, AnimatorControllerParameterType type);
    float ParamAsFloat(int index) const;
    bool ConditionHolds(const AnimatorCondition& c) const;
    int ResolveLayer(std::string_view state, int layer, int& stateIndex);
    void CollectSamples(const Motion* m, float weight, float normalizedTime, std::vector<Sample>& out) const;
    float StateLength(const AnimatorState& s) const;
    void StepLayer(size_t index, float dt);
    void Evaluate();

    const AnimatorController* m_runtimeFor = nullptr;
    std::vector<ParamValue> m_params;
    std::vector<LayerState> m_layers;
    std::vector<Binding> m_bindings;
    std::vector<std::pair<const AnimationClip*, std::vector<int>>> m_clipBindings;
    bool m_bound = false;
    std::vector<std::string> m_warned;
};

}  // namespace engine
