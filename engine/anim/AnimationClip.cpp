/*
 * Loads transform animation clips from JSON and samples them at a given time. Load parses the text
 * and caches the clip that FromJson builds; FromJson reads each curve through ReadKeys and hands
 * it to SetCurve, which sorts the keys. Sampling depends on that order: Sample finds the segment
 * around a time by binary search and mixes its two keys. SampleAnimation wraps the play time first
 * and then writes the sampled channels to the transforms, whereas Sample expects a time that is
 * already wrapped.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "engine/io/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<AnimationClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AnimationClip>> cache;
    return cache;
}

bool Finite(float f) {
    return std::isfinite(f);
}

// Reads [[t, v...], ...] with `n` values per key (or `alt` values when alt > 0); keys with other
// sizes or non-finite numbers are skipped. Returns the keys in file order.
struct RawKey {
    float t;
    float v[4];
    int n;
};
std::vector<RawKey> ReadKeys(const Json& j, int n, int alt) {
    std::vector<RawKey> out;
    if (!j.is_array()) return out;
    for (const Json& k : j) {
        // The limit counts accepted keys; skipped ones do not use it up.
        if (out.size() >= AnimationClip::kMaxKeysPerCurve) break;
        if (!k.is_array()) continue;
        const int count = static_cast<int>(k.size()) - 1;
        if (count != n && count != alt) continue;
        RawKey key{};
        key.n = count;
        bool ok = true;
        for (size_t i = 0; i < k.size() && ok; ++i) {
            ok = k[i].is_number();
            float f = ok ? k[i].get<float>() : 0;
            // A number too large for a float becomes infinite in the conversion, so the check runs
            // on the float.
            ok = ok && Finite(f);
            if (i == 0)
                key.t = f;
            else
                key.v[i - 1] = f;
        }
        if (ok) out.push_back(key);
    }
    return out;
}

// Sorts indices rather than the keys, so times and values move together. The sort is stable: keys
// with equal times keep their order, which lets two keys at one time form a jump. Surplus entries
// of the longer list are dropped.
template <typename T>
void SortKeys(std::vector<float>& times, std::vector<T>& values) {
    const size_t n = std::min(times.size(), values.size());
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return times[a] < times[b]; });
    std::vector<float> t;
    std::vector<T> v;
    for (size_t i : order) {
        if (!Finite(times[i])) continue;
        t.push_back(times[i]);
        v.push_back(values[i]);
    }
    times = std::move(t);
    values = std::move(v);
}

// The segment around `time` in sorted key times: index of the first key and the fraction towards
// the next (0 before the first key, the last key with fraction 0 after the end).
std::pair<size_t, float> Segment(const std::vector<float>& times, float time) {
    if (times.size() < 2 || time <= times.front()) return {0, 0.0f};
    if (time >= times.back()) return {times.size() - 1, 0.0f};
    // upper_bound gives the first key later than `time`, so `lo` is the last key at or before it.
    // With times 0, 1, 3 and time 2, hi is 2, lo is 1 and the fraction is (2 - 1) / 2 = 0.5. With
    // times 0, 1, 1, 2 and time 1, lo is 2, the later of the twin keys.
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    size_t lo = hi - 1;
    float span = times[hi] - times[lo];
    return {lo, span > 0 ? (time - times[lo]) / span : 0.0f};
}

// Needs at least one value, because an empty list also gives index 0; Sample checks this before
// calling. A fraction of 0 returns the key itself without mixing.
template <typename T, typename Mix>
T SampleKeys(const std::vector<float>& times, const std::vector<T>& values, float time, Mix mix) {
    auto [i, f] = Segment(times, time);
    if (f <= 0 || i + 1 >= values.size()) return values[i];
    return mix(values[i], values[i + 1], f);
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view path) {
    // The cache key is lower case, so spellings that differ only in case share one clip, named
    // after the path that loaded it first. Failed loads are not cached and are tried and logged
    // again on the next call.
    std::string key = ToLowerAscii(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto text = Resources::LoadText(path);
    if (!text) {
        Debug::LogWarningf("animation clip '{}' not found in the resources", path);
        return nullptr;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // below.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogErrorf("animation clip '{}' is not a valid JSON object", path);
        return nullptr;
    }
    std::string name(path);
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    auto clip = FromJson(j, std::move(name));
    clip->SetResourcePath(std::string(path));
    cache.emplace(std::move(key), clip);
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (auto l = j.find("loop"); l != j.end() && l->is_boolean()) clip->loop = l->get<bool>();
    float lastKey = 0;
    if (auto c = j.find("curves"); c != j.end() && c->is_array()) {
        for (const Json& cj : *c) {
            if (clip->m_curves.size() >= kMaxCurves) {
                Debug::LogWarningf("animation clip '{}': more than {} curves, the rest are ignored",
                                   clip->name, kMaxCurves);
                break;
            }
            if (!cj.is_object()) continue;
            TransformCurve curve;
            if (auto p = cj.find("path"); p != cj.end() && p->is_string()) curve.path = p->get<std::string>();
            if (auto p = cj.find("position"); p != cj.end())
                for (const RawKey& k : ReadKeys(*p, 3, 0)) {
                    curve.positionTimes.push_back(k.t);
                    curve.positions.emplace_back(k.v[0], k.v[1], k.v[2]);
                }
            if (auto p = cj.find("rotation"); p != cj.end())
                for (const RawKey& k : ReadKeys(*p, 4, 3)) {
                    // Four values are a quaternion, normalized since file values may not have unit
                    // length; three are Euler angles.
                    Quaternion q = k.n == 4
                                       ? Quaternion::Normalize(Quaternion(k.v[0], k.v[1], k.v[2], k.v[3]))
                                       : Quaternion::Euler(k.v[0], k.v[1], k.v[2]);
                    curve.rotationTimes.push_back(k.t);
                    curve.rotations.push_back(q);
                }
            if (auto p = cj.find("scale"); p != cj.end())
                for (const RawKey& k : ReadKeys(*p, 3, 0)) {
                    curve.scaleTimes.push_back(k.t);
                    curve.scales.emplace_back(k.v[0], k.v[1], k.v[2]);
                }
            for (const auto* times : {&curve.positionTimes, &curve.rotationTimes, &curve.scaleTimes})
                for (float t : *times) lastKey = std::max(lastKey, t);
            clip->SetCurve(std::move(curve));
        }
    }
    // The latest key over all curves sets the length, and a finite, non-negative "length"
    // overrides it. Keys ending at 1.5 with "length": 2 give 2, so the last pose is held for half
    // a second before a loop restarts.
    clip->length = lastKey;
    if (auto l = j.find("length"); l != j.end() && l->is_number()) {
        float len = l->get<float>();
        if (Finite(len) && len >= 0) clip->length = len;
    }
    return clip;
}

// Drops only the cache's own references; clips still held elsewhere live on, and a later Load
// builds a separate object.
void AnimationClip::ClearCache() {
    Cache().clear();
}

void AnimationClip::SetCurve(TransformCurve curve) {
    SortKeys(curve.positionTimes, curve.positions);
    SortKeys(curve.rotationTimes, curve.rotations);
    SortKeys(curve.scaleTimes, curve.scales);
    // A curve with the same path is replaced in place, so the indices of the other curves, which
    // Sample takes, do not shift.
    for (auto& c : m_curves)
        if (c.path == curve.path) {
            c = std::move(curve);
            return;
        }
    m_curves.push_back(std::move(curve));
}

float AnimationClip::WrapTime(float time) const {
    if (!Finite(time) || length <= 0) return 0;
    if (loop) {
        // fmod keeps the sign of its input, so negative times are moved up by one length: with
        // length 2, time 5 gives 1 and -0.5 gives 1.5. A tiny negative time can round up to
        // exactly `length`, which must become 0 to stay inside the range.
        float t = std::fmod(time, length);
        if (t < 0) t += length;
        return t >= length ? 0 : t;
    }
    return std::clamp(time, 0.0f, length);
}

LocalPose AnimationClip::Sample(size_t index, float time) const {
    LocalPose pose;
    if (index >= m_curves.size()) return pose;
    const TransformCurve& c = m_curves[index];
    if (!c.positions.empty()) {
        pose.position = SampleKeys(c.positionTimes, c.positions, time, [](Vector3 a, Vector3 b, float f) {
            return Vector3::LerpUnclamped(a, b, f);
        });
        pose.channels |= kPosePosition;
    }
    if (!c.rotations.empty()) {
        pose.rotation =
            SampleKeys(c.rotationTimes, c.rotations, time,
                       [](Quaternion a, Quaternion b, float f) { return Quaternion::Slerp(a, b, f); });
        pose.channels |= kPoseRotation;
    }
    if (!c.scales.empty()) {
        pose.scale = SampleKeys(c.scaleTimes, c.scales, time, [](Vector3 a, Vector3 b, float f) {
            return Vector3::LerpUnclamped(a, b, f);
        });
        pose.channels |= kPoseScale;
    }
    return pose;
}

// Channels without keys leave the transform's present value alone, and curves whose path is not
// found are skipped.
void AnimationClip::SampleAnimation(GameObject* root, float time) const {
    if (!root) return;
    const float t = WrapTime(time);
    for (size_t i = 0; i < m_curves.size(); ++i) {
        Transform* tr =
            m_curves[i].path.empty() ? root->transform() : root->transform()->Find(m_curves[i].path);
        if (!tr) continue;
        LocalPose p = Sample(i, t);
        if (p.channels & kPosePosition) tr->SetLocalPosition(p.position);
        if (p.channels & kPoseRotation) tr->SetLocalRotation(p.rotation);
        if (p.channels & kPoseScale) tr->SetLocalScale(p.scale);
    }
}

}  // namespace engine
