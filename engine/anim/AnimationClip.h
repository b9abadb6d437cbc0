// A clip of transform animation: per transform path below the animated object ("Bone_Root/B_Spine1";
// an empty path is the object itself), key lists of local position, rotation and scale, sampled at
// any time with linear (position, scale) and spherical (rotation) interpolation between keys. A
// looping clip wraps the time into [0, length); a clamped one holds its first and last keys.
//
// Resource form ("player/anim/idle" -> .json): {"length": seconds, "loop": bool, "curves": [{"path",
// "position": [[t, x, y, z], ...], "rotation": [[t, x, y, z, w] or [t, ex, ey, ez] (Euler degrees)],
// "scale": [[t, x, y, z], ...]}]}. Without "length" the last key's time is the length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/resources/Asset.h"

namespace engine {

class GameObject;

// Which parts of a local pose a curve (or a blend of curves) sets.
enum PoseChannel : uint8_t { kPosePosition = 1, kPoseRotation = 2, kPoseScale = 4 };

struct LocalPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation = Quaternion::identity();
    Vector3 scale{1, 1, 1};
    uint8_t channels = 0;
};

struct TransformCurve {
    std::string path;
    std::vector<float> positionTimes, rotationTimes, scaleTimes;
    std::vector<Vector3> positions, scales;
    std::vector<Quaternion> rotations;
};

class AnimationClip : public Asset {
public:
    // Upper bounds on what a clip file may hold, so a broken file cannot exhaust memory.
    static constexpr size_t kMaxCurves = 1024;
    static constexpr size_t kMaxKeysPerCurve = 4096;

    // Cached by path; none (with a log line) when missing or not a clip.
    static std::shared_ptr<AnimationClip> Load(std::string_view path);
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, std::string name);
    static void ClearCache();

    float length = 0;
    bool loop = false;

    const std::vector<TransformCurve>& curves() const { return m_curves; }
    // Adds (or replaces) the curve of `path`; keys are sorted by time and non-finite ones dropped.
    void SetCurve(TransformCurve curve);

    // The clip's time for a play time `time`: wrapped into [0, length) when looping, else clamped.
    float WrapTime(float time) const;
    // The pose of curve `index` at clip time `time` (already wrapped); channels without keys are
    // left out of `channels`.
    LocalPose Sample(size_t index, float time) const;
    // Poses the transforms below `root` as the clip has them at play time `time`.
    void SampleAnimation(GameObject* root, float time) const;

private:
    std::vector<TransformCurve> m_curves;
};

}  // namespace engine
