// Tweens: a value moved from where it is to an end value over a duration with an easing, optional
// delay, loops (restart or yo-yo, a count or for ever) and a completion callback; and delayed calls.
// Every tween and delayed call has a target object: killing the target's tweens also kills its
// delayed calls, and when the target is destroyed they end quietly. Advanced once a frame after
// LateUpdate, on game time unless SetUpdate(true) asks for real time.
//
//   Tween::Move(t, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tween::DelayedCall(owner, 2.0f, [] { ... });
//   Tween::Kill(owner);
#pragma once

#include <functional>
#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Ease.h"

namespace engine {

class Transform;

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenState;
}

// A handle to a running tween; setters chain and do nothing once it has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenState> s) : m_state(std::move(s)) {}

    TweenHandle& SetEase(Ease ease);
    // count -1 loops for ever; 1 plays once.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUpdate(bool realTime);
    TweenHandle& OnComplete(std::function<void()> fn);
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::shared_ptr<detail::TweenState> m_state;
};

class Tween {
public:
    // A tween of any value with + - and * float: the start value is read with `getter` when the
    // tween begins (after its delay), and each frame `setter` gets start + (end - start) * eased.
    // The default easing is OutQuad.
    template <typename T>
    static TweenHandle To(Object* target, std::function<T()> getter, std::function<void(const T&)> setter,
                          T end, float duration);

    static TweenHandle Move(Transform* t, const Vector3& end, float duration);
    static TweenHandle LocalMove(Transform* t, const Vector3& end, float duration);
    static TweenHandle Scale(Transform* t, const Vector3& end, float duration);
    static TweenHandle Scale(Transform* t, float end, float duration);
    // Local Euler angles interpolated as numbers, so 0 -> 720 turns twice.
    static TweenHandle LocalRotate(Transform* t, const Vector3& endEuler, float duration);
    // Shakes the scale by `punch` and returns to where it was.
    static TweenHandle PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    static TweenHandle Value(Object* target, float from, float to, float duration,
                             std::function<void(float)> setter);

    static TweenHandle DelayedCall(Object* target, float delay, std::function<void()> fn,
                                   bool realTime = false);

    // Ends every tween and delayed call of the target (for a game object, also those of its
    // components); with complete, tweens jump to their end first.
    static int Kill(Object* target, bool complete = false);
    static void KillAll();
    static int ActiveCount();

    // Called by the frame loop.
    static void UpdateAll();

private:
    static TweenHandle Add(std::shared_ptr<detail::TweenState> s);
    static std::shared_ptr<detail::TweenState> NewState(Object* target, float duration,
                                                        std::function<void()> capture,
                                                        std::function<void(float)> apply);
};

template <typename T>
TweenHandle Tween::To(Object* target, std::function<T()> getter, std::function<void(const T&)> setter, T end,
                      float duration) {
    auto start = std::make_shared<T>();
    auto capture = [getter, start] { *start = getter(); };
    auto apply = [setter, start, end](float e) { setter(*start + (end - *start) * e); };
    return Add(NewState(target, duration, capture, apply));
}

}  // namespace engine
