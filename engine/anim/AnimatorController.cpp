/*
 * Builds animator controllers from JSON, replacing the names in the text with indices. Load
 * answers from a cache keyed by lower-cased path, and otherwise reads and parses the resource and
 * passes it to FromJson. FromJson reads the parameters first and then each layer through Parser,
 * because motions and conditions look parameters up in the list filled so far. A bad element is
 * dropped or given a default while the rest of the controller still loads; only a missing resource
 * or text that is not a JSON object makes Load return null.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/io/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Strings.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<AnimatorController>> cache;
    return cache;
}

// A missing key and a value that is not a string both give an empty string, so callers cannot tell
// them apart.
std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Falls back to `def` for a missing key, a value that is not a number, and one that is not finite
// as a float, such as 1e39.
float Num(const Json& j, const char* key, float def) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return def;
    float f = it->get<float>();
    return std::isfinite(f) ? f : def;
}

// Fills the controller it refers to, whose parameters must be complete before ParseLayer runs;
// `name` serves the log messages.
struct Parser {
    AnimatorController& c;
    std::string name;

    // Returns -1 both when no name is given, which is silent, and when the name is unknown, which
    // logs a warning.
    int Param(const Json& j, const char* key) {
        std::string p = Str(j, key);
        if (p.empty()) return -1;
        int i = c.FindParameter(p);
        if (i < 0) Debug::LogWarningf("animator controller '{}': no parameter '{}'", name, p);
        return i;
    }

    // Recurses through nested trees; a string is a leaf clip and an object a tree. Null means the
    // motion could not be built. States start at depth 0, so trees are accepted at depths 0 to 7
    // and refused at 8, while a clip path is still accepted there because strings are handled
    // before the depth check.
    std::shared_ptr<Motion> ParseMotion(const Json& j, int depth) {
        if (j.is_string()) {
            auto clip = AnimationClip::Load(j.get<std::string>());
            if (!clip) return nullptr;
            auto m = std::make_shared<Motion>();
            m->clip = std::move(clip);
            return m;
        }
        if (!j.is_object()) return nullptr;
        if (depth >= AnimatorController::kMaxTreeDepth) {
            Debug::LogWarningf("animator controller '{}': blend trees nested too deep", name);
            return nullptr;
        }
        auto m = std::make_shared<Motion>();
        std::string kind = Str(j, "blend");
        if (kind == "1d")
            m->type = BlendTreeType::Simple1D;
        else if (kind == "2d")
            m->type = BlendTreeType::Freeform2D;
        else if (kind == "direct")
            m->type = BlendTreeType::Direct;
        else {
            Debug::LogWarningf("animator controller '{}': unknown blend tree '{}'", name, kind);
            return nullptr;
        }
        // Both axes are read for every kind of tree; one that is not given simply stays -1.
        m->parameter = Param(j, "parameter");
        m->parameterY = Param(j, "parameterY");
        if (auto ch = j.find("children"); ch != j.end() && ch->is_array()) {
            for (const Json& cj : *ch) {
                if (!cj.is_object() || m->children.size() >= AnimatorController::kMaxStates) continue;
                Motion::Child child;
                // A child whose motion fails to load is still added, with a null motion, so code
                // walking the tree must expect null here.
                if (auto mj = cj.find("motion"); mj != cj.end()) child.motion = ParseMotion(*mj, depth + 1);
                child.threshold = Num(cj, "threshold", 0);
                // Anything but an array of exactly two numbers leaves the default position.
                if (auto p = cj.find("position"); p != cj.end() && p->is_array() && p->size() == 2 &&
                                                  (*p)[0].is_number() && (*p)[1].is_number())
                    child.position = Vector2((*p)[0].get<float>(), (*p)[1].get<float>());
                if (m->type == BlendTreeType::Direct) child.parameter = Param(cj, "parameter");
                m->children.push_back(std::move(child));
            }
        }
        // Puts 1d children in ascending threshold order whatever the file's order: 1, 0, 0.5
        // becomes 0, 0.5, 1. The sort is stable, so children with equal thresholds keep their
        // order from the file.
        if (m->type == BlendTreeType::Simple1D)
            std::stable_sort(
                m->children.begin(), m->children.end(),
                [](const Motion::Child& a, const Motion::Child& b) { return a.threshold < b.threshold; });
        return m;
    }

    // Sets `ok` only when both the mode and the parameter resolve; otherwise the returned
    // condition must not be used. The parameter is looked up even when the mode is bad, so one
    // load can report both mistakes.
    AnimatorCondition ParseCondition(const Json& j, bool& ok) {
        AnimatorCondition cond;
        static const std::map<std::string, AnimatorConditionMode> modes = {
            {"if", AnimatorConditionMode::If},           {"ifnot", AnimatorConditionMode::IfNot},
            {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
            {"equals", AnimatorConditionMode::Equals},   {"notequal", AnimatorConditionMode::NotEqual}};
        std::string mode = Str(j, "mode");
        auto it = modes.find(mode);
        cond.parameter = Param(j, "parameter");
        cond.threshold = Num(j, "threshold", 0);
        ok = it != modes.end() && cond.parameter >= 0;
        if (it == modes.end())
            Debug::LogWarningf("animator controller '{}': unknown condition '{}'", name, mode);
        if (ok) cond.mode = it->second;
        return cond;
    }

    void ParseLayer(const Json& j) {
        AnimatorControllerLayer layer;
        layer.name = Str(j, "name");
        // The layer is appended to the controller only at the end of this method, so an empty list
        // here means this is the base layer: it defaults to weight 1 and later ones to 0. A weight
        // of 1.7 is clamped to 1.
        layer.defaultWeight = std::clamp(Num(j, "weight", c.layers.empty() ? 1.0f : 0.0f), 0.0f, 1.0f);
        if (auto s = j.find("states"); s != j.end() && s->is_array()) {
            for (const Json& sj : *s) {
                if (!sj.is_object() || layer.states.size() >= AnimatorController::kMaxStates) continue;
                AnimatorState st;
                st.name = Str(sj, "name");
                if (auto m = sj.find("motion"); m != sj.end()) st.motion = ParseMotion(*m, 0);
                st.speed = Num(sj, "speed", 1);
                layer.states.push_back(std::move(st));
            }
        }
        // Guarantees at least one state per layer, which keeps the default state index below
        // valid.
        if (layer.states.empty()) layer.states.push_back(AnimatorState{"Empty", nullptr, 1});
        // An unknown default state gives -1, which becomes 0, the first state.
        layer.defaultState = std::max(0, layer.FindState(Str(j, "defaultState")));
        if (auto t = j.find("transitions"); t != j.end() && t->is_array()) {
            for (const Json& tj : *t) {
                if (!tj.is_object() || layer.transitions.size() >= AnimatorController::kMaxStates) continue;
                AnimatorStateTransition tr;
                std::string from = Str(tj, "from");
                // -1 stands for "any" but is also FindState's result for an unknown name, so the
                // check below compares the text as well as the index. A state actually named "any"
                // can therefore not be picked as a source.
                tr.from = from == "any" ? -1 : layer.FindState(from);
                tr.to = layer.FindState(Str(tj, "to"));
                if ((from != "any" && tr.from < 0) || tr.to < 0) {
                    Debug::LogWarningf("animator controller '{}': transition {} -> {} names a missing state",
                                       name, from, Str(tj, "to"));
                    continue;
                }
                tr.duration = std::max(0.0f, Num(tj, "duration", 0));
                // The flag keeps an exit time of 0 distinct from having none.
                if (auto e = tj.find("exitTime"); e != tj.end() && e->is_number()) {
                    tr.hasExitTime = true;
                    tr.exitTime = Num(tj, "exitTime", 0);
                }
                tr.offset = Num(tj, "offset", 0);
                bool ok = true;
                if (auto cs = tj.find("conditions"); cs != tj.end() && cs->is_array())
                    for (const Json& cj : *cs) {
                        bool one = false;
                        if (cj.is_object()) tr.conditions.push_back(ParseCondition(cj, one));
                        // One bad condition discards the whole transition. Dropping just the
                        // condition would let the transition fire on fewer requirements than were
                        // written.
                        ok = ok && one;
                    }
                if (ok) layer.transitions.push_back(std::move(tr));
            }
        }
        c.layers.push_back(std::move(layer));
    }
};

}  // namespace

// Matches case exactly; among states with the same name the first wins, and -1 means none.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view path) {
    // Lower-casing makes spellings such as "Player/Run" and "player/run" share one controller.
    // Failed loads are not cached, so a later call tries again.
    std::string key = ToLowerAscii(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto text = Resources::LoadText(path);
    if (!text) {
        Debug::LogWarningf("animator controller '{}' not found in the resources", path);
        return nullptr;
    }
    // With exceptions turned off, a syntax error yields a discarded value instead of throwing.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogErrorf("animator controller '{}' is not a valid JSON object", path);
        return nullptr;
    }
    auto c = FromJson(j, std::string(path));
    c->SetResourcePath(std::string(path));
    cache.emplace(std::move(key), c);
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, std::string name) {
    auto c = std::make_shared<AnimatorController>();
    // Copied here because the next line moves `name` into the parser.
    c->name = name;
    Parser parser{*c, std::move(name)};
    if (auto ps = j.find("parameters"); ps != j.end() && ps->is_array()) {
        for (const Json& pj : *ps) {
            if (!pj.is_object() || c->parameters.size() >= kMaxParameters) continue;
            AnimatorControllerParameter p;
            p.name = Str(pj, "name");
            std::string type = Str(pj, "type");
            if (type == "float")
                p.type = AnimatorControllerParameterType::Float;
            else if (type == "int")
                p.type = AnimatorControllerParameterType::Int;
            else if (type == "bool")
                p.type = AnimatorControllerParameterType::Bool;
            else if (type == "trigger")
                p.type = AnimatorControllerParameterType::Trigger;
            else {
                Debug::LogWarningf("animator controller '{}': parameter '{}' has unknown type '{}'", c->name,
                                   p.name, type);
                continue;
            }
            float def = Num(pj, "default", 0);
            // Num ignores booleans, so true and false are turned into 1 and 0 here.
            if (auto d = pj.find("default"); d != pj.end() && d->is_boolean())
                def = d->get<bool>() ? 1.0f : 0.0f;
            p.defaultFloat = def;
            // The clamp keeps the value inside the range of int, since converting a float outside
            // it is undefined. A default of 3.9 is stored as float 3.9, int 3 and bool true,
            // whatever the declared type.
            p.defaultInt = static_cast<int>(std::clamp(def, -2.0e9f, 2.0e9f));
            p.defaultBool = def != 0;
            // Names must be unique and not empty, as everything refers to parameters by name; the
            // first of two duplicates is kept.
            if (p.name.empty() || c->FindParameter(p.name) >= 0) continue;
            c->parameters.push_back(std::move(p));
        }
    }
    if (auto ls = j.find("layers"); ls != j.end() && ls->is_array())
        for (const Json& lj : *ls) {
            if (c->layers.size() >= kMaxLayers) break;
            if (lj.is_object()) parser.ParseLayer(lj);
        }
    return c;
}

// Drops only the cache's references: controllers held elsewhere live on, and the next Load of the
// same path builds a separate object.
void AnimatorController::ClearCache() {
    Cache().clear();
}

int AnimatorController::FindParameter(std::string_view paramName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName) return static_cast<int>(i);
    return -1;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    // A std::function, so that the lambda can call itself for nested trees. Clips are compared by
    // pointer and listed in order of first use, depth first; null motions are skipped.
    std::function<void(const Motion*)> walk = [&](const Motion* m) {
        if (!m) return;
        if (m->clip && std::find(out.begin(), out.end(), m->clip) == out.end()) out.push_back(m->clip);
        for (const auto& ch : m->children) walk(ch.motion.get());
    };
    for (const auto& l : layers)
        for (const auto& s : l.states) walk(s.motion.get());
    return out;
}

}  // namespace engine
