// The controller an Animator runs, loaded from a JSON resource: typed parameters, and layers of
// states, each state playing a clip or a blend tree, with transitions between states on parameter
// conditions.
//
// Resource form ("player/anim/player_controller" -> .json):
//   {"parameters": [{"name", "type": "float" | "int" | "bool" | "trigger", "default"}],
//    "layers": [{"name", "weight", "defaultState", "states": [{"name", "motion", "speed"}],
//                "transitions": [{"from" (a state, or "any"), "to", "duration" (seconds),
//                                 "exitTime" (normalised, optional), "offset" (normalised),
//                                 "conditions": [{"parameter", "mode", "threshold"}]}]}]}
// A motion is a clip path (string), or a blend tree {"blend": "1d" | "2d" | "direct",
// "parameter", "parameterY" (2d), "children": [{"motion", "threshold" (1d), "position": [x, y]
// (2d), "parameter" (direct)}]}; a state without motion animates nothing. Condition modes: "if",
// "ifnot" (bool, trigger), "greater", "less", "equals", "notequal" (float, int).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/resources/Asset.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class BlendTreeType { Clip, Simple1D, Freeform2D, Direct };

// A clip, or a blend tree of motions weighted by parameters.
struct Motion {
    BlendTreeType type = BlendTreeType::Clip;
    std::shared_ptr<AnimationClip> clip;
    int parameter = -1;   // 1d, 2d (x)
    int parameterY = -1;  // 2d (y)
    struct Child {
        std::shared_ptr<Motion> motion;
        float threshold = 0;
        Vector2 position;
        int parameter = -1;  // direct: the child's weight
    };
    std::vector<Child> children;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;
    float threshold = 0;
};

struct AnimatorStateTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    float duration = 0;  // seconds
    bool hasExitTime = false;
    float exitTime = 0;
    float offset = 0;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<Motion> motion;
    float speed = 1;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 0;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;

    int FindState(std::string_view name) const;
};

class AnimatorController : public Asset {
public:
    static constexpr size_t kMaxLayers = 32;
    static constexpr size_t kMaxStates = 512;
    static constexpr size_t kMaxParameters = 256;
    static constexpr int kMaxTreeDepth = 8;

    // Cached by path; none (with a log line) when missing or not valid JSON.
    static std::shared_ptr<AnimatorController> Load(std::string_view path);
    static std::shared_ptr<AnimatorController> FromJson(const Json& j, std::string name);
    static void ClearCache();

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    int FindParameter(std::string_view name) const;
    // Every clip the controller's states use, each once.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
};

}  // namespace engine
