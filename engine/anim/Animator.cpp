/*
 * Runs an animator controller's state machines and writes the blended pose to the object's
 * transforms. Each frame UpdateAll calls Advance, which steps every layer (clock, fade,
 * transitions) and then evaluates the pose. Parameters set by game code steer both the transition
 * conditions and the blend tree weights. Ready builds the parameter and layer lists from the
 * controller, so it has to run before either list is used; the public calls do this themselves.
 * Evaluate binds clip curves to transforms on first use and again after the controller changes.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

// clang-format off
static ComponentType<Animator> kAnimatorType("Animator", {
    Field("controller", &Animator::runtimeAnimatorController),
    Field("speed", &Animator::speed),
});
// clang-format on

namespace {

std::vector<Animator*>& Registry() {
    // Never freed: animators still alive while the process exits remove themselves from it.
    static auto* all = new std::vector<Animator*>;
    return *all;
}

// Motions weighing less than this are left out of the sample list, which saves sampling clips that
// would hardly show.
constexpr float kMinWeight = 1e-5f;

// Weights of a blend tree's children for the given parameter values (1d: the two neighbours of the
// value; 2d: gradient bands, so any layout of points works; direct: each child's own parameter).
std::vector<float> ChildWeights(const Motion& m, float x, float y, const std::vector<float>& direct) {
    // The result has one weight per child, in child order. The 1D case relies on the children
    // being sorted by rising threshold, since it takes the first and last as the ends of the
    // range.
    const size_t n = m.children.size();
    std::vector<float> w(n, 0.0f);
    if (n == 0) return w;
    switch (m.type) {
        case BlendTreeType::Simple1D: {
            if (x <= m.children.front().threshold) {
                w.front() = 1;
                break;
            }
            if (x >= m.children.back().threshold) {
                w.back() = 1;
                break;
            }
            for (size_t i = 0; i + 1 < n; ++i) {
                float a = m.children[i].threshold, b = m.children[i + 1].threshold;
                if (x >= a && x < b) {
                    // With thresholds 0 and 2 and x = 0.5, f is 0.25, so the children get 0.75 and
                    // 0.25.
                    float f = b > a ? (x - a) / (b - a) : 0.0f;
                    w[i] = 1 - f;
                    w[i + 1] = f;
                    break;
                }
            }
            break;
        }
        case BlendTreeType::Freeform2D: {
            const Vector2 p(x, y);
            float sum = 0;
            for (size_t i = 0; i < n; ++i) {
                const Vector2 pi = m.children[i].position;
                float wi = 1;
                for (size_t j = 0; j < n && wi > 0; ++j) {
                    if (j == i) continue;
                    const Vector2 d = m.children[j].position - pi;
                    float len2 = d.x * d.x + d.y * d.y;
                    // Children at the same point have no direction between them, and going on
                    // would divide by zero.
                    if (len2 <= 0) continue;
                    const Vector2 q = p - pi;
                    // Each other child j lowers the weight of i by how far p lies along the way
                    // from i to j: 1 at i, 0 at j or beyond. The smallest result counts. For
                    // children at (0,0), (1,0), (0,1) and p = (0.5, 0.5) each gets 0.5, and
                    // dividing by the sum 1.5 makes each 1/3.
                    wi = std::min(wi, std::clamp(1 - (q.x * d.x + q.y * d.y) / len2, 0.0f, 1.0f));
                }
                w[i] = wi;
                sum += wi;
            }
            if (sum > 0) {
                for (float& wi : w) wi /= sum;
            } else {
                // When no child has any weight, the nearest one takes it all, so there is no
                // division by zero and the weights still sum to 1.
                size_t best = 0;
                float bestD = std::numeric_limits<float>::max();
                for (size_t i = 0; i < n; ++i) {
                    Vector2 d = m.children[i].position - p;
                    float dd = d.x * d.x + d.y * d.y;
                    if (dd < bestD) bestD = dd, best = i;
                }
                w[best] = 1;
            }
            break;
        }
        case BlendTreeType::Direct:
            // Direct weights are not normalized and may sum to more or less than 1; negative ones
            // count as 0.
            for (size_t i = 0; i < n; ++i) w[i] = i < direct.size() ? std::max(0.0f, direct[i]) : 0.0f;
            break;
        case BlendTreeType::Clip:
            break;
    }
    return w;
}

// Weighted sums for one transform within one layer, with a separate total weight per channel
// because a clip may animate only some of them. The rotation starts at all zeros, not identity, so
// that it adds nothing of its own to the sum.
struct Accum {
    Vector3 pos{0, 0, 0}, scale{0, 0, 0};
    Quaternion rot{0, 0, 0, 0};
    float wp = 0, wr = 0, ws = 0;
};

}  // namespace

Animator::Animator() {
    Registry().push_back(this);
}

Animator::~Animator() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Animator*>& Animator::All() {
    return Registry();
}

// The lambda reads the delta time anew on each run of the hook.
void Animator::Install(Engine& engine) {
    engine.AddHook(FramePhase::Animation, [] { UpdateAll(Time::deltaTime()); });
}

// Animators that are inactive or disabled are not advanced, so their state times, fades and
// transitions stand still until they are active again.
void Animator::UpdateAll(float deltaTime) {
    // Nothing in the step creates or destroys animators, so the list holds still while it runs.
    const auto& all = Registry();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->isActiveAndEnabled()) all[i]->Advance(deltaTime);
}

// Compares the controller with the one the runtime lists were built for and rebuilds them on a
// change, which resets parameters to their defaults and layers to their default states. Afterwards
// m_params and m_layers run parallel to the controller's parameters and layers, so the same index
// serves both. Edits inside the same controller object are not noticed here.
bool Animator::Ready() {
    const AnimatorController* c = runtimeAnimatorController.get();
    if (c != m_runtimeFor) {
        m_runtimeFor = c;
        m_params.clear();
        m_layers.clear();
        m_bound = false;
        if (c) {
            for (const auto& p : c->parameters) {
                ParamValue v;
                v.f = p.defaultFloat;
                v.i = p.defaultInt;
                v.b = p.defaultBool;
                m_params.push_back(v);
            }
            for (const auto& l : c->layers) {
                LayerState s;
                s.state = l.defaultState;
                s.weight = l.defaultWeight;
                m_layers.push_back(s);
            }
        }
    }
    return c != nullptr;
}

// Gives the parameter's index, or -1 if there is no controller or no parameter of that name and
// type. A given name is logged once per animator, since these calls often come every frame, and
// the list of logged names stops at 64.
int Animator::Param(std::string_view name, AnimatorControllerParameterType type) {
    if (!Ready()) return -1;
    int i = m_runtimeFor->FindParameter(name);
    if (i >= 0 && m_runtimeFor->parameters[static_cast<size_t>(i)].type == type) return i;
    std::string key(name);
    if (std::find(m_warned.begin(), m_warned.end(), key) == m_warned.end() && m_warned.size() < 64) {
        m_warned.push_back(key);
        Debug::LogWarningf("animator on '{}': {} parameter '{}'", gameObject() ? gameObject()->name : "",
                           i < 0 ? "no" : "another type of", name);
    }
    return -1;
}

// Non-finite values are ignored, as they would spread through blend weights into the transforms.
// Clearing the velocity makes a later damped call start from rest.
void Animator::SetFloat(std::string_view name, float value) {
    int i = Param(name, AnimatorControllerParameterType::Float);
    if (i < 0 || !std::isfinite(value)) return;
    m_params[static_cast<size_t>(i)].f = value;
    m_params[static_cast<size_t>(i)].velocity = 0;
}

// Moves the parameter part of the way towards `value`, keeping the speed in the parameter between
// calls, so it has to be called repeatedly to arrive. A damp time of 0 or less sets the value at
// once.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    int i = Param(name, AnimatorControllerParameterType::Float);
    if (i < 0 || !std::isfinite(value)) return;
    ParamValue& p = m_params[static_cast<size_t>(i)];
    if (dampTime <= 0) {
        p.f = value;
        p.velocity = 0;
        return;
    }
    // The infinite maximum speed leaves the damp time as the only limit on the change.
    p.f = Mathf::SmoothDamp(p.f, value, p.velocity, dampTime, std::numeric_limits<float>::infinity(),
                            deltaTime);
}

float Animator::GetFloat(std::string_view name) {
    int i = Param(name, AnimatorControllerParameterType::Float);
    return i < 0 ? 0.0f : m_params[static_cast<size_t>(i)].f;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = Param(name, AnimatorControllerParameterType::Int);
    if (i >= 0) m_params[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view name) {
    int i = Param(name, AnimatorControllerParameterType::Int);
    return i < 0 ? 0 : m_params[static_cast<size_t>(i)].i;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Param(name, AnimatorControllerParameterType::Bool);
    if (i >= 0) m_params[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view name) {
    int i = Param(name, AnimatorControllerParameterType::Bool);
    return i >= 0 && m_params[static_cast<size_t>(i)].b;
}

// A trigger is a bool that stays set until a transition that tests it is taken in StepLayer or
// ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
    int i = Param(name, AnimatorControllerParameterType::Trigger);
    if (i >= 0) m_params[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Param(name, AnimatorControllerParameterType::Trigger);
    if (i >= 0) m_params[static_cast<size_t>(i)].b = false;
}

// An index out of range, such as -1, reads as 0, so blend tree nodes without a parameter need no
// special case. Bools and triggers read as 1 or 0.
float Animator::ParamAsFloat(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_params.size()) return 0;
    const ParamValue& v = m_params[static_cast<size_t>(index)];
    switch (m_runtimeFor->parameters[static_cast<size_t>(index)].type) {
        case AnimatorControllerParameterType::Float:
            return v.f;
        case AnimatorControllerParameterType::Int:
            return static_cast<float>(v.i);
        default:
            return v.b ? 1.0f : 0.0f;
    }
}

// A condition on a parameter that does not exist fails, which keeps its transition from being
// taken.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    if (c.parameter < 0 || static_cast<size_t>(c.parameter) >= m_params.size()) return false;
    const auto type = m_runtimeFor->parameters[static_cast<size_t>(c.parameter)].type;
    const ParamValue& v = m_params[static_cast<size_t>(c.parameter)];
    const float value = ParamAsFloat(c.parameter);
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return v.b;
        case AnimatorConditionMode::IfNot:
            return !v.b;
        case AnimatorConditionMode::Greater:
            return value > c.threshold;
        case AnimatorConditionMode::Less:
            return value < c.threshold;
        case AnimatorConditionMode::Equals:
            // Integers are compared as integers, with the threshold's fraction cut off: a
            // threshold of 3.7 matches 3.
            return type == AnimatorControllerParameterType::Int ? v.i == static_cast<int>(c.threshold)
                                                                : value == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorControllerParameterType::Int ? v.i != static_cast<int>(c.threshold)
                                                                : value != c.threshold;
    }
    return false;
}

// A negative `layer` searches the layers in order and takes the first that has the state. Returns
// the layer found and sets `stateIndex`, or returns -1 with a log line.
int Animator::ResolveLayer(std::string_view state, int layer, int& stateIndex) {
    stateIndex = -1;
    if (!Ready()) return -1;
    const auto& layers = m_runtimeFor->layers;
    if (layer >= 0) {
        if (static_cast<size_t>(layer) < layers.size())
            stateIndex = layers[static_cast<size_t>(layer)].FindState(state);
    } else {
        for (size_t l = 0; l < layers.size() && stateIndex < 0; ++l) {
            stateIndex = layers[l].FindState(state);
            if (stateIndex >= 0) layer = static_cast<int>(l);
        }
    }
    if (stateIndex < 0) {
        Debug::LogWarningf("animator on '{}': no state '{}' on layer {}",
                           gameObject() ? gameObject()->name : "", state, layer);
        return -1;
    }
    return layer;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s = -1;
    int l = ResolveLayer(state, layer, s);
    if (l < 0) return;
    LayerState& ls = m_layers[static_cast<size_t>(l)];
    // Has to be worked out before the fields below are overwritten. A non-finite time means "no
    // time given": a state already playing without a fade keeps its time, and another one starts
    // at 0.
    const bool same = ls.state == s && ls.next < 0;
    ls.next = -1;
    ls.fadeElapsed = ls.fadeDuration = 0;
    ls.state = s;
    if (std::isfinite(normalizedTime))
        ls.time = normalizedTime;
    else if (!same)
        ls.time = 0;
}

void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    // Written as a negation so that a NaN duration also ends up in Play. The time is made finite
    // first, so unlike a plain Play without a time this restarts a state that is already running.
    if (!(duration > 0)) {
        Play(state, layer, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
        return;
    }
    int s = -1;
    int l = ResolveLayer(state, layer, s);
    if (l < 0) return;
    LayerState& ls = m_layers[static_cast<size_t>(l)];
    // A fade already running hands over whichever side shows more.
    if (ls.next >= 0 && ls.fadeElapsed * 2 >= ls.fadeDuration) {
        // With 0.3 s of a 0.4 s fade done, the incoming state becomes the one to fade from; with
        // only 0.1 s done it is dropped and the old state stays. Only two states can be blended at
        // once.
        ls.state = ls.next;
        ls.time = ls.nextTime;
    }
    ls.next = s;
    ls.nextTime = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    ls.fadeElapsed = 0;
    ls.fadeDuration = duration;
}

bool Animator::HasState(int layer, std::string_view state) {
    if (!Ready() || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return false;
    return m_runtimeFor->layers[static_cast<size_t>(layer)].FindState(state) >= 0;
}

// During a fade this is still the state being left; the incoming one is reported by
// GetNextAnimatorStateInfo. The normalized time is not wrapped, so 2.25 means a quarter into the
// third pass.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    AnimatorStateInfo info;
    if (!Ready() || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return info;
    const LayerState& ls = m_layers[static_cast<size_t>(layer)];
    const AnimatorState& st =
        m_runtimeFor->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
    info.name = st.name;
    info.normalizedTime = ls.time;
    info.length = StateLength(st);
    info.speed = st.speed;
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    AnimatorStateInfo info;
    if (!Ready() || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return info;
    const LayerState& ls = m_layers[static_cast<size_t>(layer)];
    if (ls.next < 0) return info;
    const AnimatorState& st =
        m_runtimeFor->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.next)];
    info.name = st.name;
    info.normalizedTime = ls.nextTime;
    info.length = StateLength(st);
    info.speed = st.speed;
    return info;
}

bool Animator::IsInTransition(int layer) {
    return Ready() && layer >= 0 && static_cast<size_t>(layer) < m_layers.size() &&
           m_layers[static_cast<size_t>(layer)].next >= 0;
}

// The division is sound because `next` is set only together with a fade duration above 0.
float Animator::GetTransitionProgress(int layer) {
    if (!IsInTransition(layer)) return 0;
    const LayerState& ls = m_layers[static_cast<size_t>(layer)];
    return std::clamp(ls.fadeElapsed / ls.fadeDuration, 0.0f, 1.0f);
}

int Animator::layerCount() {
    return Ready() ? static_cast<int>(m_layers.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view name) {
    if (!Ready()) return -1;
    for (size_t i = 0; i < m_runtimeFor->layers.size(); ++i)
        if (m_runtimeFor->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) {
    if (!Ready() || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return 0;
    return layer == 0 ? 1.0f : m_layers[static_cast<size_t>(layer)].weight;
}

// Layer 0 is the base and counts with full weight, so attempts to change its weight are ignored.
void Animator::SetLayerWeight(int layer, float weight) {
    if (!Ready() || layer <= 0 || static_cast<size_t>(layer) >= m_layers.size() || !std::isfinite(weight))
        return;
    m_layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::CollectSamples(const Motion* m, float weight, float normalizedTime,
                              std::vector<Sample>& out) const {
    if (!m || weight < kMinWeight) return;
    if (m->type == BlendTreeType::Clip) {
        if (m->clip) out.push_back({m->clip.get(), normalizedTime, weight});
        return;
    }
    std::vector<float> direct;
    if (m->type == BlendTreeType::Direct)
        for (const auto& c : m->children) direct.push_back(ParamAsFloat(c.parameter));
    std::vector<float> w = ChildWeights(*m, ParamAsFloat(m->parameter), ParamAsFloat(m->parameterY), direct);
    for (size_t i = 0; i < m->children.size(); ++i)
        CollectSamples(m->children[i].motion.get(), weight * w[i], normalizedTime, out);
}

// The average clip length under the present blend weights, so it shifts as parameters change.
// Clips of 1 s at 0.75 and 2 s at 0.25 give 1.25 s. Dividing by the sum matters for direct trees,
// whose weights need not add up to 1.
float Animator::StateLength(const AnimatorState& s) const {
    std::vector<Sample> samples;
    CollectSamples(s.motion.get(), 1.0f, 0.0f, samples);
    float len = 0, sum = 0;
    for (const Sample& smp : samples) {
        len += smp.weight * smp.clip->length;
        sum += smp.weight;
    }
    len = sum > 0 ? len / sum : 0.0f;
    // A state with nothing to play (or a single-frame pose) still takes time, so exit times work.
    return len > 1e-4f ? len : 1.0f;
}

void Animator::StepLayer(size_t index, float dt) {
    const AnimatorControllerLayer& def = m_runtimeFor->layers[index];
    LayerState& ls = m_layers[index];
    auto advance = [&](int state, float& time) {
        const AnimatorState& st = def.states[static_cast<size_t>(state)];
        // State time is counted in passes, not seconds: 0.1 s at speed 1 in a state of length 2
        // adds 0.05.
        time += dt * st.speed / StateLength(st);
    };
    advance(ls.state, ls.time);
    if (ls.next >= 0) {
        advance(ls.next, ls.nextTime);
        ls.fadeElapsed += dt;
        if (ls.fadeElapsed >= ls.fadeDuration) {
            // The incoming state takes over together with its running time, so the motion goes on
            // without a jump.
            ls.state = ls.next;
            ls.time = ls.nextTime;
            ls.next = -1;
            ls.fadeElapsed = ls.fadeDuration = 0;
        }
        // No transition is considered during a fade, nor in the step that ends it; triggers set
        // meanwhile stay set and are seen in a later step.
        return;
    }
    for (const AnimatorStateTransition& t : def.transitions) {
        // A negative `from` means any state; such a transition is skipped when its target is
        // already playing, or it would keep restarting it.
        if (t.from >= 0 ? t.from != ls.state : t.to == ls.state) continue;
        // As the state's time is not wrapped, an exit time of 0.9 holds from 0.9 onwards,
        // including all later passes, and not just near the end of each.
        if (t.hasExitTime && ls.time < t.exitTime) continue;
        bool ok = true;
        for (const auto& c : t.conditions) ok = ok && ConditionHolds(c);
        if (!ok) continue;
        // Triggers are used up only once every condition holds, so a failed test leaves them set.
        // Layers step in index order, so a trigger used by one layer is already cleared for the
        // layers after it. The indices are valid here because ConditionHolds rejects others.
        for (const auto& c : t.conditions)
            if (m_runtimeFor->parameters[static_cast<size_t>(c.parameter)].type ==
                AnimatorControllerParameterType::Trigger)
                m_params[static_cast<size_t>(c.parameter)].b = false;
        if (t.duration > 0) {
            ls.next = t.to;
            ls.nextTime = t.offset;
            ls.fadeElapsed = 0;
            ls.fadeDuration = t.duration;
        } else {
            ls.state = t.to;
            ls.time = t.offset;
        }
        // The first matching transition in list order wins, and a layer takes at most one per
        // step.
        break;
    }
}

// Resolves every curve of the controller's clips to a transform once, so that evaluation needs no
// path lookups. The rest pose is whatever local pose the transforms have at this moment, and
// Evaluate falls back to it. Without a controller or game object m_bound stays false and the next
// Evaluate tries again.
void Animator::Rebind() {
    m_bound = false;
    m_bindings.clear();
    m_clipBindings.clear();
    if (!Ready() || !gameObject()) return;
    Transform* root = transform();
    for (const auto& clip : m_runtimeFor->animationClips()) {
        std::vector<int> map;
        for (const TransformCurve& c : clip->curves()) {
            Transform* tr = c.path.empty() ? root : root->Find(c.path);
            int index = -1;
            if (tr) {
                // Curves of different clips that move the same transform share one binding, so
                // their samples add up in one place. A path that is not found keeps index -1,
                // which holds the map parallel to the clip's curves.
                for (size_t b = 0; b < m_bindings.size() && index < 0; ++b)
                    if (m_bindings[b].tr.get() == tr) index = static_cast<int>(b);
                if (index < 0) {
                    LocalPose rest;
                    rest.position = tr->localPosition();
                    rest.rotation = tr->localRotation();
                    rest.scale = tr->localScale();
                    m_bindings.push_back({tr, rest});
                    index = static_cast<int>(m_bindings.size() - 1);
                }
            }
            map.push_back(index);
        }
        m_clipBindings.emplace_back(clip.get(), std::move(map));
    }
    m_bound = true;
}

void Animator::Advance(float deltaTime) {
    if (!Ready()) return;
    // A negative or non-finite delta counts as 0. The layers are still stepped, so transitions can
    // fire, and the pose is still written.
    const float dt = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime * speed : 0.0f;
    for (size_t i = 0; i < m_layers.size(); ++i) StepLayer(i, dt);
    Evaluate();
}

void Animator::Evaluate() {
    if (!m_bound) Rebind();
    const size_t n = m_bindings.size();
    if (n == 0) return;
    std::vector<LocalPose> pose(n);
    // Every evaluation starts from the rest pose, so whatever no playing motion animates goes back
    // to it instead of keeping last frame's value. Layers are then laid over it in index order.
    for (size_t b = 0; b < n; ++b) pose[b] = m_bindings[b].rest;
    std::vector<Accum> acc(n);
    std::vector<Sample> samples;
    for (size_t l = 0; l < m_layers.size(); ++l) {
        const LayerState& ls = m_layers[l];
        const float layerWeight = l == 0 ? 1.0f : ls.weight;
        if (layerWeight <= 0) continue;
        const auto& def = m_runtimeFor->layers[l];
        // After 0.1 s of a 0.4 s fade this is 0.25, so the current state is sampled with 0.75 and
        // the next with 0.25.
        const float fade = ls.next >= 0 ? std::clamp(ls.fadeElapsed / ls.fadeDuration, 0.0f, 1.0f) : 0.0f;
        samples.clear();
        CollectSamples(def.states[static_cast<size_t>(ls.state)].motion.get(), 1 - fade, ls.time, samples);
        if (ls.next >= 0)
            CollectSamples(def.states[static_cast<size_t>(ls.next)].motion.get(), fade, ls.nextTime, samples);
        if (samples.empty()) continue;
        // The sums belong to a single layer; without this reset the samples of lower layers would
        // be counted again.
        std::fill(acc.begin(), acc.end(), Accum{});
        for (const Sample& s : samples) {
            const std::vector<int>* map = nullptr;
            for (const auto& [clip, m] : m_clipBindings)
                if (clip == s.clip) map = &m;
            if (!map) continue;
            // The shared normalized time is scaled by each clip's own length: 1.25 in a looping 2
            // s clip is 2.5 s, wrapped to 0.5 s.
            const float t = s.clip->WrapTime(s.normalizedTime * s.clip->length);
            for (size_t c = 0; c < map->size(); ++c) {
                int b = (*map)[c];
                if (b < 0) continue;
                LocalPose p = s.clip->Sample(c, t);
                Accum& a = acc[static_cast<size_t>(b)];
                if (p.channels & kPosePosition) {
                    a.pos += p.position * s.weight;
                    a.wp += s.weight;
                }
                if (p.channels & kPoseRotation) {
                    Quaternion q = p.rotation;
                    // q and -q are the same rotation, but adding them with opposite signs would
                    // cancel out, so each sample is flipped to the side of the sum so far. The
                    // first sample meets a zero sum, has a dot product of 0 and stays as it is.
                    if (Quaternion::Dot(a.rot, q) < 0) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
                    a.rot = Quaternion(a.rot.x + q.x * s.weight, a.rot.y + q.y * s.weight,
                                       a.rot.z + q.z * s.weight, a.rot.w + q.w * s.weight);
                    a.wr += s.weight;
                }
                if (p.channels & kPoseScale) {
                    a.scale += p.scale * s.weight;
                    a.ws += s.weight;
                }
            }
        }
        // Each transform takes the layer's blend by the layer weight times the share of the layer's
        // motions that animate it (a fade from an empty state shows only the fading-in part).
        for (size_t b = 0; b < n; ++b) {
            const Accum& a = acc[b];
            LocalPose& out = pose[b];
            // Dividing by a.wp gives the true average, and the weight comes back in the blend
            // factor: a layer weight of 0.5 with a.wp = 0.4 moves the pose 0.2 of the way. The cap
            // at 1 keeps direct trees with larger sums from overshooting.
            if (a.wp > 0)
                out.position =
                    Vector3::LerpUnclamped(out.position, a.pos / a.wp, layerWeight * std::min(1.0f, a.wp));
            if (a.wr > 0)
                out.rotation = Quaternion::Slerp(out.rotation, Quaternion::Normalize(a.rot),
                                                 layerWeight * std::min(1.0f, a.wr));
            if (a.ws > 0)
                out.scale =
                    Vector3::LerpUnclamped(out.scale, a.scale / a.ws, layerWeight * std::min(1.0f, a.ws));
        }
    }
    // Transforms are written only after all layers are blended. All three channels are set, so
    // changes made elsewhere to a bound transform are overwritten each frame. A binding whose
    // transform no longer exists is skipped.
    for (size_t b = 0; b < n; ++b) {
        Transform* tr = m_bindings[b].tr.get();
        if (!tr) continue;
        tr->SetLocalPosition(pose[b].position);
        tr->SetLocalRotation(pose[b].rotation);
        tr->SetLocalScale(pose[b].scale);
    }
}

}  // namespace engine
